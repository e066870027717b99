import { toUser } from './records.js';
import { readStored, removeStored, STORAGE_KEYS, writeStored } from './storage.js';

// The signed-in session as the browser storage keeps it across restarts of the program.

// Only a user record is a user; anything else (a number, a list, "null", broken text, an
// object without a text display name) would let the guard pass with a value the screens cannot
// read, and would do so again at every start.
export function loadStoredUser() {
  const text = readStored(STORAGE_KEYS.user);
  if (!text) return null;
  try {
    return toUser(JSON.parse(text));
  } catch {
    return null;
  }
}

export function loadStoredToken() {
  return readStored(STORAGE_KEYS.accessToken) || null;
}

export function storeSession({ token, user, serverUrl }) {
  writeStored(STORAGE_KEYS.accessToken, token);
  writeStored(STORAGE_KEYS.user, JSON.stringify(user));
  writeStored(STORAGE_KEYS.serverUrl, serverUrl);
}

export function storeUser(user) {
  writeStored(STORAGE_KEYS.user, JSON.stringify(user));
}

// The theme and the expanded rooms are the user's settings of this machine, not the session's.
export function clearStoredSession() {
  removeStored(STORAGE_KEYS.accessToken);
  removeStored(STORAGE_KEYS.user);
  removeStored(STORAGE_KEYS.serverUrl);
}
