// The page's side of desktop attention: it draws the user to the window when a message comes
// while the window is not in front, and opens the right room when the user comes back. Its
// state lives as long as the page; outside the desktop shell it does nothing at all.
import {
  ANY_SOURCE,
  OWN_WINDOW,
  SHELL_EVENTS,
  flagUnread,
  isDesktopShell,
  listenEvent,
  queryWindowFocused,
  queryWindowVisible,
  requestWindowAttention,
  sendRoomNotification,
} from '../shell/index.js';
import { asText } from '../format/asText.js';
import { isRoomId } from '../api/roomId.js';

let windowFocused = true;
let pendingRoomId = null;
let roomOpener = null;
let focusEventSeen = false;

const ignore = () => {};

export function setRoomOpener(opener) {
  roomOpener = opener;
}

export function openPendingRoom() {
  if (pendingRoomId === null) return;
  const roomId = pendingRoomId;
  pendingRoomId = null;
  roomOpener?.(roomId);
}

// A new session must never open the room the previous one left pending.
export function clearPendingRoom() {
  pendingRoomId = null;
}

// The caller does not wait for this.
export async function notifyDesktop(title, body, roomId) {
  if (!isDesktopShell() || windowFocused) return;
  // The room of the latest message wins.
  pendingRoomId = roomId;
  requestWindowAttention().catch(ignore);
  flagUnread().catch(ignore);
  let visible;
  try {
    visible = await queryWindowVisible();
  } catch {
    return;
  }
  if (visible === false) {
    sendRoomNotification({ title: asText(title), body: asText(body), roomId }).catch(ignore);
  }
}

function onFocusChange(gained) {
  if (typeof gained !== 'boolean') return;
  focusEventSeen = true;
  windowFocused = gained;
  if (gained) openPendingRoom();
}

function onNotificationClicked(roomId) {
  if (!isRoomId(roomId)) return;
  pendingRoomId = roomId;
  openPendingRoom();
}

function startDesktopBridge() {
  queryWindowFocused()
    .then((focused) => {
      // A focus event that came first is newer than this answer.
      if (typeof focused === 'boolean' && !focusEventSeen) windowFocused = focused;
    })
    .catch(ignore);
  listenEvent(SHELL_EVENTS.window_focus, onFocusChange, OWN_WINDOW).catch(ignore);
  listenEvent(SHELL_EVENTS.notification_clicked, onNotificationClicked, ANY_SOURCE).catch(ignore);
}

// Once, when the page's script is loaded; the listeners stay for the page's life.
if (isDesktopShell()) startDesktopBridge();
