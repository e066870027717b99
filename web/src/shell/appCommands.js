import { APP_COMMANDS } from './commands.js';
import { NOTIFICATION_BODY_LIMIT, NOTIFICATION_TITLE_LIMIT, capText } from './notificationText.js';
import { invoke } from './transport.js';

// The application's own native commands: they answer null and need no grant.

export function flagUnread() {
  return invoke(APP_COMMANDS.flag_unread, {});
}

// The native side refuses missing or ill-typed arguments, so only strings go out as texts,
// no longer than a notification shows.
export function sendRoomNotification({ title, body, roomId }) {
  return invoke(APP_COMMANDS.send_room_notification, {
    title: typeof title === 'string' ? capText(title, NOTIFICATION_TITLE_LIMIT) : '',
    body: typeof body === 'string' ? capText(body, NOTIFICATION_BODY_LIMIT) : '',
    roomId,
  });
}
