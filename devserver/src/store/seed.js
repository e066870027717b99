// Builds a Store from a seed object (the fixture format described in docs/devserver.md).
// Rooms and messages name people by e-mail, so seeds stay readable and need no id bookkeeping.
import { readFileSync } from 'node:fs';
import { Store } from './store.js';

export function loadSeedFile(path) {
  return JSON.parse(readFileSync(path, 'utf8'));
}

export function decodeContent(item, what) {
  if (typeof item.base64 === 'string') return Buffer.from(item.base64, 'base64');
  if (typeof item.text === 'string') return Buffer.from(item.text, 'utf8');
  throw new Error(`${what} needs "text" or "base64"`);
}

export function sentAtOf(item, now) {
  if (typeof item.sentAt === 'string') {
    const time = Date.parse(item.sentAt);
    if (Number.isNaN(time)) throw new Error(`unreadable sentAt ${item.sentAt}`);
    return time;
  }
  if (typeof item.minutesAgo === 'number') return now - item.minutesAgo * 60_000;
  return now;
}

export function userIdOf(store, email) {
  const user = store.userByEmail(email);
  if (!user) throw new Error(`no account ${email}`);
  return user.id;
}

export function addSeedUser(store, item) {
  return store.addUser({
    id: item.id,
    email: item.email,
    password: item.password,
    displayName: item.displayName,
    avatar: item.avatar
      ? { bytes: decodeContent(item.avatar, `avatar of ${item.email}`), contentType: item.avatar.contentType ?? 'image/png' }
      : null,
  });
}

export function addSeedMessage(store, roomId, item, now) {
  const senderId = userIdOf(store, item.from);
  const sentAt = sentAtOf(item, now);
  if (item.file) {
    return store.addFile(roomId, senderId, {
      fileName: item.file.name,
      contentType: item.file.contentType ?? 'application/octet-stream',
      bytes: decodeContent(item.file, `file ${item.file.name}`),
    }, sentAt).message;
  }
  if (typeof item.body !== 'string' || item.body === '') throw new Error('a text message needs a body');
  return store.addTextMessage(roomId, senderId, item.body, sentAt);
}

export function addSeedRoom(store, item, now) {
  const room = store.addRoom({
    id: item.id,
    name: item.name,
    description: item.description,
    memberIds: (item.members ?? []).map((email) => userIdOf(store, email)),
  });
  for (const message of item.messages ?? []) addSeedMessage(store, room.id, message, now);
  return room;
}

export function storeFromSeed(seed, now = Date.now()) {
  if (typeof seed !== 'object' || seed === null) throw new Error('a seed is a JSON object');
  const store = new Store();
  for (const user of seed.users ?? []) addSeedUser(store, user);
  for (const room of seed.rooms ?? []) addSeedRoom(store, room, now);
  return store;
}
