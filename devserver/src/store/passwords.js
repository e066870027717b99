// Passwords are kept as salted scrypt hashes even in memory, so a request log or a heap dump
// never shows them. The cost is low because accounts are re-created on every test reset.
import { randomBytes, scryptSync, timingSafeEqual } from 'node:crypto';

const kCost = { N: 1024, r: 8, p: 1 };
const kKeyLength = 32;

export function hashPassword(password) {
  const salt = randomBytes(16);
  return { salt, hash: scryptSync(String(password), salt, kKeyLength, kCost) };
}

export function passwordMatches(stored, candidate) {
  if (typeof candidate !== 'string') return false;
  const hash = scryptSync(candidate, stored.salt, kKeyLength, kCost);
  return timingSafeEqual(hash, stored.hash);
}
