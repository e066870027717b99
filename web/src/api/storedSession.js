import { readStored, removeStored, STORAGE_KEYS, writeStored } from './storage.js';

// The signed-in session as the browser storage keeps it across restarts of the program.

function isPlainObject(value) {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// Only a JSON object is a user; anything else (a number, a list, "null", broken text) would
// let the guard pass with a value the screens cannot read.
export function loadStoredUser() {
  const text = readStored(STORAGE_KEYS.user);
  if (!text) return null;
  try {
    const user = JSON.parse(text);
    return isPlainObject(user) ? user : null;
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
