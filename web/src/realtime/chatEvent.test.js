import { describe, expect, test } from 'vitest';
import { parseChatEvent, roomTopic, toMessage } from './chatEvent.js';

const sender = {
  senderUserId: 7,
  senderDisplayName: 'Ann',
  senderAvatarUrl: '/a.png',
  sentAt: '2026-01-02T03:04:05Z',
};

describe('toMessage', () => {
  test.each([
    [
      'text event',
      { type: 'text', ...sender, body: 'hi' },
      { id: -1, roomId: 4, ...sender, messageType: 'text', body: 'hi', file: null },
    ],
    [
      'event without type is text',
      { ...sender, body: 'hi' },
      { id: -1, roomId: 4, ...sender, messageType: 'text', body: 'hi', file: null },
    ],
    [
      'unknown type is text',
      { type: 'sticker', ...sender, body: 'x' },
      { id: -1, roomId: 4, ...sender, messageType: 'text', body: 'x', file: null },
    ],
    [
      'file event',
      {
        type: 'file',
        ...sender,
        body: 'ignored',
        fileId: 90,
        fileName: 'a.pdf',
        fileSize: 1536,
        contentType: 'application/pdf',
        downloadUrl: '/api/files/90',
      },
      {
        id: -1,
        roomId: 4,
        ...sender,
        messageType: 'file',
        body: 'a.pdf',
        file: {
          id: 90,
          roomId: 4,
          fileName: 'a.pdf',
          fileSize: 1536,
          contentType: 'application/pdf',
          downloadUrl: '/api/files/90',
          uploadedAt: sender.sentAt,
        },
      },
    ],
    [
      'missing fields stay absent in a text',
      {},
      { id: -1, roomId: 4, messageType: 'text', file: null },
    ],
    [
      'missing fields stay absent in a file',
      { type: 'file', fileName: 'b' },
      { id: -1, roomId: 4, messageType: 'file', body: 'b', file: { roomId: 4, fileName: 'b' } },
    ],
  ])('%s', (_name, event, expected) => {
    const message = toMessage(4, -1, event);
    // toStrictEqual tells an absent key from one that holds undefined.
    expect(message).toStrictEqual(expected);
  });
});

describe('parseChatEvent', () => {
  const bytes = (text) => new TextEncoder().encode(text);
  test.each([
    ['object', bytes('{"body":"hi"}'), { body: 'hi' }],
    ['UTF-8 text inside', bytes('{"body":"안녕"}'), { body: '안녕' }],
    ['null', bytes('null'), null],
    ['number', bytes('42'), null],
    ['list', bytes('[]'), null],
    ['JSON text', bytes('"hi"'), null],
    ['plain text', bytes('hello'), null],
    ['empty', bytes(''), null],
  ])('%s', (_name, payload, expected) => {
    expect(parseChatEvent(payload)).toStrictEqual(expected);
  });
});

test('room topic', () => {
  expect(roomTopic(12)).toBe('rooms/12/chat');
});
