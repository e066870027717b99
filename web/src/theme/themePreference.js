import { readStored, STORAGE_KEYS, writeStored } from '../api/storage.js';

// Storage may be blocked (private modes, policies); the theme then lives for the page only.
export function readThemePreference() {
  return readStored(STORAGE_KEYS.themePreference) ?? 'system';
}

export function writeThemePreference(value) {
  // A refused write still leaves the choice in force on this page.
  writeStored(STORAGE_KEYS.themePreference, value);
}
