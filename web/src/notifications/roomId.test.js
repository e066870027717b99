import { expect, test } from 'vitest';
import { roomIdFromPath, roomIdFromTopic } from './roomId.js';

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
])('roomIdFromTopic(%j) is %j', (topic, expected) => {
  expect(roomIdFromTopic(topic)).toBe(expected);
});
