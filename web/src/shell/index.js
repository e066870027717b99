// The page's only road to the native side.
export { isDesktopShell } from './transport.js';
export { APP_COMMANDS, SHELL_COMMANDS, SHELL_EVENTS } from './commands.js';
export {
  queryWindowFocused,
  queryWindowVisible,
  requestWindowAttention,
  showWindow,
  focusWindow,
} from './window.js';
export { listenEvent, unlistenEvent, ANY_SOURCE, OWN_WINDOW } from './events.js';
export { flagUnread, sendRoomNotification } from './appCommands.js';
export { loadSaveDialog, loadFileWrite } from './downloads.js';
export { checkForUpdate, installUpdate, restartApp } from './updater.js';
