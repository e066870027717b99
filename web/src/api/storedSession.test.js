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
    ['a user, kept whole', '{"id":7,"email":"a@b.c","displayName":"A","extra":true}', { id: 7, email: 'a@b.c', displayName: 'A', extra: true }],
    // A stored user the screens cannot read would blank the window at every start.
    ['a numeric display name', '{"id":7,"email":"a@b.c","displayName":42}', null],
    ['no display name', '{"id":7,"email":"a@b.c"}', null],
    ['an object for an id', '{"id":{},"email":"a@b.c","displayName":"A"}', null],
    ['a picture key of the wrong type, dropped', '{"id":"u7","email":"a@b.c","displayName":"A","avatarUrl":{}}', { id: 'u7', email: 'a@b.c', displayName: 'A' }],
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
