// Sessions kept in a file of the server's data folder, so that a demo user who quits and
// starts the server again is still signed in. Everything else starts again from the seed.
// The file is written whole on each change (a handful of tokens), through a rename, so a
// crash leaves the old file or the new one, never half of either.
import { mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';

export const kSessionsFile = 'sessions.json';

function isEntry(value) {
  return Array.isArray(value) && value.length === 2 && typeof value[0] === 'string'
    && typeof value[1] === 'object' && value[1] !== null
    && Number.isSafeInteger(value[1].userId) && typeof value[1].revoked === 'boolean';
}

// The kept entries, or none when there is no file yet. A file this server did not write
// (unreadable, or not its shape) is set aside with a warning rather than stopping the demo.
export function readSessions(dataDir, warn = (text) => process.stderr.write(`${text}\n`)) {
  let text;
  try {
    text = readFileSync(path.join(dataDir, kSessionsFile), 'utf8');
  } catch (error) {
    if (error.code === 'ENOENT') return [];
    warn(`devserver: cannot read the kept sessions (${error.message}); starting without them`);
    return [];
  }
  try {
    const entries = JSON.parse(text);
    if (Array.isArray(entries) && entries.every(isEntry)) return entries;
  } catch {
    // reported below
  }
  warn(`devserver: ${path.join(dataDir, kSessionsFile)} is not a sessions file; starting without it`);
  return [];
}

export function writeSessions(dataDir, tokens) {
  mkdirSync(dataDir, { recursive: true });
  const file = path.join(dataDir, kSessionsFile);
  const entries = [...tokens].map(([token, { userId, revoked }]) => [token, { userId, revoked }]);
  writeFileSync(`${file}.new`, JSON.stringify(entries), { mode: 0o600 });
  renameSync(`${file}.new`, file);
}

// Keeps the store's sessions in the file from now on: with `restore`, it first takes the kept
// sessions of the users it knows; without, the file is emptied at once.
export function keepSessions(store, dataDir, { restore = true } = {}) {
  if (restore) {
    for (const [token, { userId, revoked }] of readSessions(dataDir)) {
      if (store.users.has(userId)) store.tokens.set(token, { userId, revoked });
    }
  }
  store.onTokensChanged = () => writeSessions(dataDir, store.tokens);
  if (!restore) store.onTokensChanged();
}
