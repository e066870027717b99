// Loaded on demand at the first download, so it stays out of the main bundle.
import { SHELL_COMMANDS } from './commands.js';
import { invoke } from './transport.js';

// Resolves with the chosen path, or null when the user cancels.
export async function pickSavePath(defaultPath) {
  const path = await invoke(SHELL_COMMANDS.pick_save_path, { defaultPath });
  return typeof path === 'string' ? path : null;
}
