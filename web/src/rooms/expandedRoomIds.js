import { readStored, STORAGE_KEYS, writeStored } from '../api/storage.js';

// Unfolded rooms outlive restarts and sign-outs. A value that is missing, unreadable or not
// an array means nothing is unfolded; it is overwritten at the next toggle.
export function loadExpandedRoomIds() {
  try {
    const parsed = JSON.parse(readStored(STORAGE_KEYS.expandedRoomIds));
    return Array.isArray(parsed) ? new Set(parsed) : new Set();
  } catch {
    return new Set();
  }
}

// Blocked storage: the row still unfolds for this visit.
export function saveExpandedRoomIds(ids) {
  writeStored(STORAGE_KEYS.expandedRoomIds, JSON.stringify([...ids]));
}
