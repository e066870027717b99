import { render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import { RoomRow } from '../components/RoomRow.jsx';
import { useMyRooms } from '../rooms/useMyRooms.js';
import { fakeAdapter } from '../test/fakeAdapter.js';
import { apiClient } from './clients.js';
import { roomsApi } from './roomsApi.js';

// What the server sends, as the screens' requests receive it.
const answers = {
  '/api/me/rooms': [null, { id: 1, name: { ko: '방' } }, { id: 2, name: '둘', description: ['x'] }, 'x'],
  '/api/me/rooms/2/members': [null, { userId: 5, displayName: { x: 1 } }, { userId: 6, displayName: '여섯' }],
  '/api/rooms/2/messages': [null, { id: 1, body: { text: 'x' }, senderDisplayName: 7, sentAt: [] }],
};

beforeEach(() => {
  apiClient.defaults.adapter = fakeAdapter((config) => ({ data: answers[config.url] })).adapter;
});
afterEach(() => {
  delete apiClient.defaults.adapter;
  localStorage.clear();
});

test('each list answer holds only records, with fields of the wrong type missing', async () => {
  expect((await roomsApi.myRooms()).data).toEqual([{ id: 1 }, { id: 2, name: '둘' }]);
  expect((await roomsApi.members(2)).data).toEqual([{ userId: 5 }, { userId: 6, displayName: '여섯' }]);
  expect((await roomsApi.history(2)).data).toEqual([{ id: 1 }]);
});

function RoomList() {
  const { rooms } = useMyRooms();
  return (
    <ul>
      {rooms.map((room) => (
        <RoomRow key={room.id} room={room} unread={false} />
      ))}
    </ul>
  );
}

test('a room name that is an object and a null room leave the list drawable', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  localStorage.setItem('expandedRoomIds', '[2]');
  render(
    <MemoryRouter>
      <RoomList />
    </MemoryRouter>,
  );
  expect(await screen.findByText('여섯')).toBeInTheDocument();
  expect(screen.getByText('둘')).toBeInTheDocument();
  expect(document.querySelectorAll('.room-name')).toHaveLength(2);
});
