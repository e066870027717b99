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
// download on a progress channel; `onProgress` hears it (by default nobody does). With
// `stallMs`, the call gives up (rejects) once the channel has been silent that long, whatever
// the shell still does. The channel is freed whatever the outcome.
export async function installUpdate(update, onProgress = () => {}, { stallMs = 0 } = {}) {
  const transport = shellTransport();
  if (!transport) throw new Error('not running inside the desktop shell');
  let timer = null;
  let giveUp = () => {};
  const stalled = new Promise((_resolve, reject) => {
    giveUp = () => reject(new Error(`the update download said nothing for ${stallMs} ms`));
  });
  const watch = () => {
    if (stallMs <= 0) return;
    clearTimeout(timer);
    timer = setTimeout(giveUp, stallMs);
  };
  const channel = transport.callback((message) => {
    watch();
    onProgress(message);
  });
  watch();
  try {
    await Promise.race([
      invoke(SHELL_COMMANDS.install_update, { handle: update.handle, onEvent: channel }),
      stalled,
    ]);
  } finally {
    clearTimeout(timer);
    transport.dropCallback(channel);
  }
}

export function restartApp() {
  return invoke(SHELL_COMMANDS.restart_app, {});
}
