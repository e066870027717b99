import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

// Two accounts, a shared room and a room of bob's alone.
export const TWO_ACCOUNTS_SEED = fileURLToPath(new URL('../fixtures/two-accounts.json', import.meta.url));

const twoAccounts = JSON.parse(readFileSync(TWO_ACCOUNTS_SEED, 'utf8'));
export const ANN = twoAccounts.users[0];
export const BOB = twoAccounts.users[1];
export const SHARED_ROOM = twoAccounts.rooms[0];
export const BOBS_ROOM = twoAccounts.rooms[1];
