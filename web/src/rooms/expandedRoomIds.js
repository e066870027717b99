const KEY = 'expandedRoomIds';

// Unfolded rooms outlive restarts and sign-outs. A value that is missing, unreadable or not
// an array means nothing is unfolded; it is overwritten at the next toggle.
export function loadExpandedRoomIds() {
  try {
    const parsed = JSON.parse(window.localStorage.getItem(KEY));
    return Array.isArray(parsed) ? new Set(parsed) : new Set();
  } catch {
    return new Set();
  }
}

export function saveExpandedRoomIds(ids) {
  try {
    window.localStorage.setItem(KEY, JSON.stringify([...ids]));
  } catch {
    // Blocked storage: the row still unfolds for this visit.
  }
}
