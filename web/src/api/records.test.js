import { describe, expect, test } from 'vitest';
import { listOf, toChatEvent, toMember, toHistoryMessage, toRoom, toUser } from './records.js';

describe('records from the server', () => {
  test.each([
    ['a room', toRoom, { id: 3, name: '방', description: '설명', extra: [1] }, { id: 3, name: '방', description: '설명', extra: [1] }],
    ['a room name that is an object', toRoom, { id: 3, name: { ko: '방' } }, { id: 3 }],
    ['a room description that is a number', toRoom, { id: 3, name: '방', description: 5 }, { id: 3, name: '방' }],
    ['a room id that is text', toRoom, { id: '3', name: '방' }, null],
    ['a room id beyond exact numbers', toRoom, { id: 2 ** 53, name: '방' }, null],
    ['a member', toMember, { userId: 'u1', displayName: '가' }, { userId: 'u1', displayName: '가' }],
    ['a member name that is a list', toMember, { userId: 1, displayName: ['가'] }, { userId: 1 }],
    ['a member without id', toMember, { displayName: '가' }, null],
    ['a user with a null picture', toUser, { id: 1, email: 'a@b.c', displayName: 'A', avatarUrl: null }, { id: 1, email: 'a@b.c', displayName: 'A', avatarUrl: null }],
    ['a user with a numeric display name', toUser, { id: 1, email: 'a@b.c', displayName: 7 }, null],
    ['a user with a boolean id', toUser, { id: true, email: 'a@b.c', displayName: 'A' }, null],
  ])('%s', (_, toRecord, value, expected) => {
    expect(toRecord(value)).toEqual(expected);
  });

  test('a history message keeps what the list reads, drops wrong types, and checks its file', () => {
    expect(
      toHistoryMessage({
        id: 10,
        roomId: 1,
        senderUserId: { id: 2 },
        senderDisplayName: 42,
        senderAvatarUrl: ['x'],
        messageType: 'file',
        body: 'a.txt',
        sentAt: { at: 1 },
        file: { id: 4, fileName: null, fileSize: '12', downloadUrl: '/api/files/4' },
      }),
    ).toEqual({
      id: 10,
      roomId: 1,
      messageType: 'file',
      body: 'a.txt',
      file: { id: 4, downloadUrl: '/api/files/4' },
    });
    expect(toHistoryMessage({ id: 11, body: 'x', file: 'nope' })).toEqual({ id: 11, body: 'x', file: null });
    expect(toHistoryMessage({ id: 12, file: null })).toEqual({ id: 12, file: null });
  });

  test('a live event drops its fields of the wrong type', () => {
    expect(
      toChatEvent({ type: 7, senderUserId: 2, senderDisplayName: { x: 1 }, body: null, fileId: 'f', fileSize: -1 }),
    ).toEqual({ senderUserId: 2, fileId: 'f' });
    expect(toChatEvent([])).toBeNull();
  });

  test.each([
    ['null items and non-objects are left out', [null, 1, 'x', [], { id: 3, name: 'a' }], [{ id: 3, name: 'a' }]],
    ['an answer that is no list is an empty one', { id: 3 }, []],
    ['no answer', null, []],
  ])('a list: %s', (_, value, expected) => {
    expect(listOf(toRoom, value)).toEqual(expected);
  });
});
