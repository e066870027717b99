import { isRoomId } from './roomId.js';

// The server's records as they enter the page: sign-in and profile answers, the stored user,
// room lists, member lists, histories and live chat events. A field the page reads that has
// the wrong type counts as missing; a record without the id it is known by, or that is no
// JSON object at all (a null list item, say), is no record. Fields the page does not read are
// kept as they came, so a user record is still stored whole.

function isObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// User, message and file ids: one JSON type per kind, a text or a number, never anything else.
function isId(value) {
  return typeof value === 'string' || Number.isFinite(value);
}
const isText = (value) => typeof value === 'string';
const isTextOrNull = (value) => value === null || typeof value === 'string';
const isTimestamp = (value) => typeof value === 'string' || Number.isFinite(value);
const isSize = (value) => Number.isFinite(value) && value >= 0;

// A copy without the fields that fail their check; fields that are absent stay absent.
function withoutWrongTypes(record, checks) {
  const copy = { ...record };
  for (const [field, check] of Object.entries(checks)) {
    if (Object.hasOwn(copy, field) && !check(copy[field])) delete copy[field];
  }
  return copy;
}

// The headings, the own-message test and the realtime credentials all read these three, so a
// user without them is no user.
export function toUser(value) {
  if (!isObject(value) || !isId(value.id) || !isText(value.email) || !isText(value.displayName)) {
    return null;
  }
  return withoutWrongTypes(value, { avatarUrl: isTextOrNull });
}

export function toRoom(value) {
  if (!isObject(value) || !isRoomId(value.id)) return null;
  return withoutWrongTypes(value, { name: isText, description: isText });
}

export function toMember(value) {
  if (!isObject(value) || !isId(value.userId)) return null;
  return withoutWrongTypes(value, { displayName: isText });
}

const FILE_FIELDS = {
  roomId: isRoomId,
  fileName: isText,
  fileSize: isSize,
  contentType: isText,
  downloadUrl: isText,
  uploadedAt: isTimestamp,
};

function toFileInfo(value) {
  if (!isObject(value) || !isId(value.id)) return null;
  return withoutWrongTypes(value, FILE_FIELDS);
}

export function toHistoryMessage(value) {
  if (!isObject(value) || !isId(value.id)) return null;
  const message = withoutWrongTypes(value, {
    roomId: isRoomId,
    senderUserId: isId,
    senderDisplayName: isText,
    senderAvatarUrl: isTextOrNull,
    messageType: isText,
    body: isText,
    sentAt: isTimestamp,
  });
  if (Object.hasOwn(message, 'file')) message.file = toFileInfo(message.file);
  return message;
}

// A live event names no id of its own (the page makes one), so any JSON object is an event.
export function toChatEvent(value) {
  if (!isObject(value)) return null;
  return withoutWrongTypes(value, {
    type: isText,
    senderUserId: isId,
    senderDisplayName: isText,
    senderAvatarUrl: isTextOrNull,
    body: isText,
    sentAt: isTimestamp,
    fileId: isId,
    fileName: isText,
    fileSize: isSize,
    contentType: isText,
    downloadUrl: isText,
  });
}

// The records of a list answer that are records; an answer that is no list is an empty one.
export function listOf(toRecord, value) {
  if (!Array.isArray(value)) return [];
  return value.map(toRecord).filter((record) => record !== null);
}
