// Room ids as the page reads them from text: decimal digits only, leading zeros allowed. A
// number too large to hold exactly would name some other room, so it counts as none.
const ROOM_PATH = /^\/rooms\/(\d+)$/;
const ROOM_TOPIC = /^rooms\/(\d+)\/chat$/;

function fromDigits(digits) {
  const id = Number(digits);
  return Number.isSafeInteger(id) ? id : null;
}

// The room whose chat screen the path shows, or null.
export function roomIdFromPath(path) {
  const match = ROOM_PATH.exec(path);
  return match ? fromDigits(match[1]) : null;
}

// The room of a chat topic, or null for any other topic.
export function roomIdFromTopic(topic) {
  const match = ROOM_TOPIC.exec(topic);
  return match ? fromDigits(match[1]) : null;
}

// Whether a value from outside (an event payload) is a usable room id.
export function isRoomId(value) {
  return Number.isSafeInteger(value) && value >= 0;
}
