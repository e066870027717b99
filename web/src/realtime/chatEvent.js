import { toChatEvent } from '../api/records.js';
import { parseRoomId } from '../api/roomId.js';

// The room topic and the server's chat events on it.

export function roomTopic(roomId) {
  return `rooms/${roomId}/chat`;
}

const ROOM_TOPIC = /^rooms\/([^/]+)\/chat$/;

// The room of a chat topic, or null for any other topic.
export function roomIdFromTopic(topic) {
  const match = ROOM_TOPIC.exec(topic);
  return match ? parseRoomId(match[1]) : null;
}

const decoder = new TextDecoder('utf-8');

// The payload as a plain JSON object, or null for anything else (not UTF-8 JSON, or JSON that is
// null, a number, a text or a list); its fields of the wrong type count as missing.
export function parseChatEvent(payload) {
  let value;
  try {
    const text = typeof payload === 'string' ? payload : decoder.decode(payload);
    value = JSON.parse(text);
  } catch {
    return null;
  }
  return toChatEvent(value);
}

// Copies the named fields the event has; a field it lacks stays absent rather than defaulted.
function copyPresent(target, source, pairs) {
  for (const [to, from] of pairs) {
    if (Object.hasOwn(source, from)) target[to] = source[from];
  }
  return target;
}

const SENDER_FIELDS = [
  ['senderUserId', 'senderUserId'],
  ['senderDisplayName', 'senderDisplayName'],
  ['senderAvatarUrl', 'senderAvatarUrl'],
  ['sentAt', 'sentAt'],
];

export function toMessage(roomId, localId, event) {
  const message = copyPresent({ id: localId, roomId }, event, SENDER_FIELDS);
  if (event.type === 'file') {
    message.messageType = 'file';
    copyPresent(message, event, [['body', 'fileName']]);
    message.file = copyPresent({}, event, [['id', 'fileId']]);
    message.file.roomId = roomId;
    copyPresent(message.file, event, [
      ['fileName', 'fileName'],
      ['fileSize', 'fileSize'],
      ['contentType', 'contentType'],
      ['downloadUrl', 'downloadUrl'],
      ['uploadedAt', 'sentAt'],
    ]);
    return message;
  }
  message.messageType = 'text';
  copyPresent(message, event, [['body', 'body']]);
  message.file = null;
  return message;
}
