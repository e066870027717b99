import { expect, test } from 'vitest';
import { paths } from './paths.js';

test.each([
  ['a room id in decimal', paths.roomMessages(12), '/api/rooms/12/messages'],
  ['members of a room', paths.roomMembers(3), '/api/me/rooms/3/members'],
  ['a slash cannot leave the segment', paths.file('1/../../me'), '/api/files/1%2F..%2F..%2Fme'],
  ['a query cannot be smuggled in', paths.userAvatar('5?x=1'), '/api/users/5%3Fx%3D1/avatar'],
])('%s', (_, built, expected) => {
  expect(built).toBe(expected);
});
