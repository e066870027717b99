import { parseRoomId } from '../api/roomId.js';

// Every path of the page's own screens, built in one place. A room id is encoded, so that no
// value can step into another path.
export const pagePaths = Object.freeze({
  login: '/login',
  rooms: '/rooms',
  room: (roomId) => `/rooms/${encodeURIComponent(String(roomId))}`,
  // The route of the chat screen; the screen reads the parameter with parseRoomId.
  roomRoute: '/rooms/:roomId',
  settings: '/settings',
});

const ROOM_PATH = /^\/rooms\/([^/]+)$/;

// The room whose chat screen the path shows, or null. Exact: a trailing slash or another letter
// case is no room.
export function roomIdFromPath(path) {
  const match = ROOM_PATH.exec(path);
  return match ? parseRoomId(match[1]) : null;
}
