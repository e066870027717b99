import { afterEach, expect, test, vi } from 'vitest';
import { loadExpandedRoomIds, saveExpandedRoomIds } from './expandedRoomIds.js';

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

test.each([
  ['absent', undefined, []],
  ['a list', '[3,1]', [3, 1]],
  ['not JSON', '[3', []],
  ['not a list', '{"3":true}', []],
])('stored %s', (_, stored, ids) => {
  if (stored !== undefined) localStorage.setItem('expandedRoomIds', stored);
  expect([...loadExpandedRoomIds()]).toEqual(ids);
});

test('written in the order of the set, under the key the sign-out leaves alone', () => {
  saveExpandedRoomIds(new Set([5, 2]));
  expect(localStorage.getItem('expandedRoomIds')).toBe('[5,2]');
});

test('a blocked storage reads as nothing unfolded and refuses writes without failing', () => {
  vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
    throw new DOMException('blocked', 'SecurityError');
  });
  vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
    throw new DOMException('blocked', 'SecurityError');
  });
  expect([...loadExpandedRoomIds()]).toEqual([]);
  expect(() => saveExpandedRoomIds(new Set([1]))).not.toThrow();
});
