import { SHELL_COMMANDS } from './commands.js';
import { invoke, shellTransport } from './transport.js';

// The shell's self-updater and the program restart.

// Resolves with the offered update (its metadata and the handle that names it to
// installUpdate), or null when no newer version is offered. Anything but an object with a
// version text counts as no update.
export async function checkForUpdate() {
  const answer = await invoke(SHELL_COMMANDS.check_for_update, {});
  if (answer === null || typeof answer !== 'object' || typeof answer.version !== 'string') {
    return null;
  }
  return answer;
}

// Downloads, verifies and installs the update named by `update.handle`. The shell reports the
// download on a progress channel; `onProgress` hears it (by default nobody does). The channel
// is freed whatever the outcome.
export async function installUpdate(update, onProgress = () => {}) {
  const transport = shellTransport();
  if (!transport) throw new Error('not running inside the desktop shell');
  const channel = transport.callback(onProgress);
  try {
    await invoke(SHELL_COMMANDS.install_update, { handle: update.handle, onEvent: channel });
  } finally {
    transport.dropCallback(channel);
  }
}

export function restartApp() {
  return invoke(SHELL_COMMANDS.restart_app, {});
}
