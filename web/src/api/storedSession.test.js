import { afterEach, describe, expect, test, vi } from 'vitest';
import { loadStoredUser } from './storedSession.js';

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe('loadStoredUser', () => {
  test.each([
    ['absent', undefined, null],
    ['empty', '', null],
    ['not JSON', '{"id":1', null],
    ['JSON null', 'null', null],
    ['a number', '42', null],
    ['a string', '"ann"', null],
    ['a list', '[{"id":1}]', null],
    ['an object, kept whole', '{"id":7,"email":"a@b.c","extra":true}', { id: 7, email: 'a@b.c', extra: true }],
  ])('%s', (_, stored, expected) => {
    if (stored !== undefined) localStorage.setItem('user', stored);
    expect(loadStoredUser()).toEqual(expected);
  });

  test('a blocked storage reads as no user', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('blocked', 'SecurityError');
    });
    expect(loadStoredUser()).toBeNull();
  });
});
