// The machine's Node.js is 20; Vitest's reporter calls Map.groupBy (Node 21+) when it prints
// a failure. Without this, a failing test crashes the reporter instead of being shown.
if (typeof Map.groupBy !== 'function') {
  Map.groupBy = (items, keyOf) => {
    const groups = new Map();
    let index = 0;
    for (const item of items) {
      const key = keyOf(item, index++);
      if (!groups.has(key)) groups.set(key, []);
      groups.get(key).push(item);
    }
    return groups;
  };
}
