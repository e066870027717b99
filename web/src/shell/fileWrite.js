// Loaded on demand at the first download, so it stays out of the main bundle.
import { SHELL_COMMANDS } from './commands.js';
import { invoke } from './transport.js';

// The bytes travel as the raw body of the request; the path rides in the headers. The shell
// writes only to a path the save dialog has just granted.
export async function writeFileBytes(path, bytes) {
  const body = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  await invoke(SHELL_COMMANDS.write_file_bytes, body, { headers: { path } });
}
