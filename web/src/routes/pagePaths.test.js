import { describe, expect, test } from 'vitest';
import { roomIdFromTopic } from '../realtime/chatEvent.js';
import { isRoomId, parseRoomId } from '../api/roomId.js';
import { pagePaths, roomIdFromPath } from './pagePaths.js';

describe('parseRoomId', () => {
  test.each([
    ['7', 7],
    ['007', 7],
    ['0', 0],
    [String(Number.MAX_SAFE_INTEGER), Number.MAX_SAFE_INTEGER],
    ['00000000000000000000012', 12],
    // One past the largest exact number, and 16 or more digits beyond it, would name rooms
    // that differ from the digits.
    ['9007199254740992', null],
    ['9007199254740993', null],
    ['12345678901234567', null],
    ['99999999999999999999', null],
    ['', null],
    ['7a', null],
    ['-7', null],
    ['+7', null],
    ['7.5', null],
    ['1e3', null],
    [' 7', null],
    ['٣', null],
    [undefined, null],
    [7, null],
  ])('parseRoomId(%j) is %j', (text, expected) => {
    expect(parseRoomId(text)).toBe(expected);
  });

  test.each([
    [0, true],
    [7, true],
    [Number.MAX_SAFE_INTEGER, true],
    [Number.MAX_SAFE_INTEGER + 1, false],
    [-1, false],
    [1.5, false],
    ['7', false],
    [null, false],
    [{}, false],
  ])('isRoomId(%j) is %j', (value, expected) => {
    expect(isRoomId(value)).toBe(expected);
  });
});

test.each([
  ['/rooms/7', 7],
  ['/rooms/007', 7],
  ['/rooms/0', 0],
  ['/rooms/123456', 123456],
  ['/rooms/7/', null],
  ['/rooms/', null],
  ['/rooms', null],
  ['/rooms/7a', null],
  ['/rooms/-7', null],
  ['/rooms/7.5', null],
  ['/rooms/ 7', null],
  ['/ROOMS/7', null],
  ['/x/rooms/7', null],
  ['/rooms/7/settings', null],
  ['/rooms/99999999999999999999', null],
  ['/rooms/9007199254740993', null],
  ['', null],
])('roomIdFromPath(%j) is %j', (path, expected) => {
  expect(roomIdFromPath(path)).toBe(expected);
});

test.each([
  ['rooms/3/chat', 3],
  ['rooms/03/chat', 3],
  ['rooms/3a/chat', null],
  ['rooms//chat', null],
  ['rooms/+/chat', null],
  ['rooms/3/chat/x', null],
  ['/rooms/3/chat', null],
  ['rooms/3/other', null],
  ['rooms/9007199254740993/chat', null],
])('roomIdFromTopic(%j) is %j', (topic, expected) => {
  expect(roomIdFromTopic(topic)).toBe(expected);
});

test.each([
  [7, '/rooms/7'],
  ['../settings', '/rooms/..%2Fsettings'],
  ['7?x=1#y', '/rooms/7%3Fx%3D1%23y'],
])('the room path of %j is %j', (roomId, expected) => {
  expect(pagePaths.room(roomId)).toBe(expected);
});
