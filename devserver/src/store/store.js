// The server's whole state, in memory: accounts, tokens, rooms with their members, history,
// uploaded files and pictures. Every id is a JSON integer counted from 1 per kind.
import { randomBytes } from 'node:crypto';
import { hashPassword, passwordMatches } from './passwords.js';

const emailKey = (email) => String(email).toLowerCase();

export class Store {
  constructor() {
    this.users = new Map();
    this.usersByEmail = new Map();
    this.tokens = new Map();
    this.rooms = new Map();
    this.messages = new Map(); // room id -> messages, oldest first
    this.files = new Map();
    this.next = { user: 1, room: 1, message: 1, file: 1 };
    this.onTokensChanged = () => {};
  }

  // --- accounts ---

  addUser({ id, email, password, displayName, avatar = null }) {
    if (typeof email !== 'string' || email === '') throw new Error('account needs an email');
    if (typeof password !== 'string' || password === '') throw new Error(`account ${email} needs a password`);
    if (this.usersByEmail.has(emailKey(email))) throw new Error(`account ${email} exists already`);
    const userId = this.#takeId('user', id, this.users);
    const user = {
      id: userId,
      email,
      displayName: typeof displayName === 'string' && displayName !== '' ? displayName : email,
      password: hashPassword(password),
      avatar: null,
    };
    this.users.set(userId, user);
    this.usersByEmail.set(emailKey(email), userId);
    if (avatar) this.setAvatar(userId, avatar);
    return user;
  }

  userByEmail(email) {
    const id = this.usersByEmail.get(emailKey(email));
    return id === undefined ? null : this.users.get(id);
  }

  checkPassword(user, password) {
    return passwordMatches(user.password, password);
  }

  setPassword(user, password) {
    user.password = hashPassword(password);
  }

  setAvatar(userId, { bytes, contentType }) {
    const user = this.users.get(userId);
    const version = (user.avatar?.version ?? 0) + 1;
    user.avatar = { bytes, contentType, version };
  }

  publicUser(user) {
    return {
      id: user.id,
      email: user.email,
      displayName: user.displayName,
      avatarUrl: this.avatarUrl(user),
    };
  }

  // The value changes with every new picture, so the page's picture cache, keyed by it,
  // fetches the new one.
  avatarUrl(user) {
    return user.avatar ? `/api/users/${user.id}/avatar?v=${user.avatar.version}` : null;
  }

  // --- tokens ---

  issueToken(userId) {
    const token = randomBytes(32).toString('base64url');
    this.tokens.set(token, { userId, revoked: false });
    this.onTokensChanged();
    return token;
  }

  userByToken(token) {
    const entry = typeof token === 'string' ? this.tokens.get(token) : undefined;
    if (!entry || entry.revoked) return null;
    return this.users.get(entry.userId) ?? null;
  }

  revokeToken(token) {
    const entry = this.tokens.get(token);
    if (!entry || entry.revoked) return 0;
    entry.revoked = true;
    this.onTokensChanged();
    return 1;
  }

  revokeUserTokens(userId) {
    let count = 0;
    for (const entry of this.tokens.values()) {
      if (entry.userId === userId && !entry.revoked) {
        entry.revoked = true;
        count += 1;
      }
    }
    if (count > 0) this.onTokensChanged();
    return count;
  }

  // --- rooms ---

  addRoom({ id, name, description, memberIds = [] }) {
    if (typeof name !== 'string' || name === '') throw new Error('room needs a name');
    const roomId = this.#takeId('room', id, this.rooms);
    const room = { id: roomId, name, description, memberIds: new Set() };
    this.rooms.set(roomId, room);
    this.messages.set(roomId, []);
    for (const userId of memberIds) this.addMember(roomId, userId);
    return room;
  }

  addMember(roomId, userId) {
    if (!this.users.has(userId)) throw new Error(`no user ${userId}`);
    this.rooms.get(roomId).memberIds.add(userId);
  }

  isMember(roomId, userId) {
    return this.rooms.get(roomId)?.memberIds.has(userId) ?? false;
  }

  roomsOf(userId) {
    return [...this.rooms.values()]
      .filter((room) => room.memberIds.has(userId))
      .sort((a, b) => a.id - b.id);
  }

  publicRoom(room) {
    const json = { id: room.id, name: room.name };
    if (typeof room.description === 'string') json.description = room.description;
    return json;
  }

  members(roomId) {
    return [...this.rooms.get(roomId).memberIds].map((userId) => {
      const user = this.users.get(userId);
      return { userId, displayName: user.displayName };
    });
  }

  // --- history ---

  addTextMessage(roomId, senderUserId, body, sentAt = Date.now()) {
    return this.#addMessage({ roomId, senderUserId, messageType: 'text', body, sentAt, fileId: null });
  }

  addFile(roomId, senderUserId, { fileName, contentType, bytes }, sentAt = Date.now()) {
    const file = {
      id: this.next.file++,
      roomId,
      fileName,
      contentType,
      bytes,
      uploadedAt: sentAt,
    };
    this.files.set(file.id, file);
    const message = this.#addMessage({
      roomId, senderUserId, messageType: 'file', body: fileName, sentAt, fileId: file.id,
    });
    return { file, message };
  }

  history(roomId) {
    return this.messages.get(roomId) ?? [];
  }

  // Sender names and pictures are read at answer time, so a renamed user shows his new name
  // in old messages too.
  publicMessage(message) {
    const sender = this.users.get(message.senderUserId);
    return {
      id: message.id,
      roomId: message.roomId,
      senderUserId: message.senderUserId,
      senderDisplayName: sender?.displayName ?? '',
      senderAvatarUrl: sender ? this.avatarUrl(sender) : null,
      messageType: message.messageType,
      body: message.body,
      sentAt: new Date(message.sentAt).toISOString(),
      file: message.fileId === null ? null : this.publicFile(this.files.get(message.fileId)),
    };
  }

  publicFile(file) {
    return {
      id: file.id,
      roomId: file.roomId,
      fileName: file.fileName,
      fileSize: file.bytes.length,
      contentType: file.contentType,
      downloadUrl: `/api/files/${file.id}`,
      uploadedAt: new Date(file.uploadedAt).toISOString(),
    };
  }

  #addMessage(fields) {
    const message = { id: this.next.message++, ...fields };
    const list = this.messages.get(fields.roomId);
    list.push(message);
    // History is answered oldest first; seeded messages may arrive in any order.
    if (list.length > 1 && list.at(-2).sentAt > message.sentAt) list.sort((a, b) => a.sentAt - b.sentAt || a.id - b.id);
    return message;
  }

  #takeId(kind, requested, taken) {
    if (requested === undefined || requested === null) {
      while (taken.has(this.next[kind])) this.next[kind] += 1;
      return this.next[kind]++;
    }
    if (!Number.isSafeInteger(requested) || requested < 1) throw new Error(`${kind} id must be a positive integer`);
    if (taken.has(requested)) throw new Error(`${kind} id ${requested} is taken`);
    this.next[kind] = Math.max(this.next[kind], requested + 1);
    return requested;
  }
}
