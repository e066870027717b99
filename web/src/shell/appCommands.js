import { APP_COMMANDS } from './commands.js';
import { invoke } from './transport.js';

// The application's own native commands: they answer null and need no grant.

export function flagUnread() {
  return invoke(APP_COMMANDS.flag_unread, {});
}

// The native side refuses missing or ill-typed arguments, so only strings go out as texts.
export function sendRoomNotification({ title, body, roomId }) {
  return invoke(APP_COMMANDS.send_room_notification, {
    title: typeof title === 'string' ? title : '',
    body: typeof body === 'string' ? body : '',
    roomId,
  });
}
