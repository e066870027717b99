// Every access to the browser storage goes through here. A blocked storage (private mode,
// disabled site data, a sandboxed frame) throws on access; the page then behaves as if
// nothing were stored instead of failing to start.

export const STORAGE_KEYS = Object.freeze({
  accessToken: 'accessToken',
  user: 'user',
  serverUrl: 'serverUrl',
  themePreference: 'themePreference',
  expandedRoomIds: 'expandedRoomIds',
});

function storage() {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function readStored(key) {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeStored(key, value) {
  try {
    storage()?.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function removeStored(key) {
  try {
    storage()?.removeItem(key);
  } catch {
    // Nothing stored can be removed from a storage that cannot be reached.
  }
}
