// Steps and data shared by the tests of the room list, chat room and settings screens.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { signIn, waitForPath } from './page.js';

// Three accounts: ann and bob share three rooms (the first with history across a local
// midnight and a file), bob has a picture and a room of his own, cy has no room at all.
export const SCREENS_SEED = fileURLToPath(new URL('../fixtures/screens.json', import.meta.url));
export const AVATAR_PNG = fileURLToPath(new URL('../fixtures/avatar.png', import.meta.url));

const seed = JSON.parse(readFileSync(SCREENS_SEED, 'utf8'));
export const [ANN, BOB, CY] = seed.users;
// Room ids are counted from 1 in seed order.
export const ROOMS = Object.fromEntries(seed.rooms.map((room, index) => [room.name, index + 1]));

// Times of the history are fixed, so the day dividers are pinned through the page's zone.
export const TIME_ZONE = 'Asia/Seoul';

// For expect.poll: a shared machine can be slow to render a first list.
export const POLL = { timeout: 10_000, interval: 100 };

export async function openRoomList(world, account, options = {}) {
  const page = await world.newPage({ timezoneId: TIME_ZONE, ...options });
  await page.goto(world.url('/login'));
  await signIn(page, account);
  await waitForPath(page, '/rooms');
  return page;
}

export async function openRoom(page, roomName) {
  await page.locator('.room-name', { hasText: roomName }).click();
  await waitForPath(page, `/rooms/${ROOMS[roomName]}`);
  await page.locator('.chat-status', { hasText: '연결됨' }).waitFor();
}

export const composer = (page) => page.getByPlaceholder('메시지 입력 (Shift+Enter로 줄바꿈)');

export async function sendText(page, text) {
  await composer(page).fill(text);
  await composer(page).press('Enter');
}

// The development server's log of REST requests, filtered by method and exact path.
export async function requestsTo(server, method, path) {
  const { requests } = await server.control('requests');
  return requests.filter((request) => request.method === method && request.path === path);
}
