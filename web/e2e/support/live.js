// Steps of the live chat and notification tests: two users, each in a browser context of
// their own, and the broker's view of them.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { vi } from 'vitest';
import { waitForPath } from './page.js';

export const LIVE_CHAT_SEED = fileURLToPath(new URL('../fixtures/live-chat.json', import.meta.url));
const seed = JSON.parse(readFileSync(LIVE_CHAT_SEED, 'utf8'));
export const [ANN, BOB] = seed.users;
export const [GENERAL, CHATTER, LATER] = seed.rooms;

// A page of `user` showing `path`, signed in the way a restart after a sign-in is: with the
// session already in the browser storage (the sign-in screen has tests of its own).
export async function openAs(world, user, path = '/rooms') {
  const { accessToken, user: record } = await world.server.control('tokens', { email: user.email });
  const context = await world.newContext();
  await context.addInitScript(
    ([token, userJson, serverUrl]) => {
      if (localStorage.getItem('accessToken') !== null) return;
      localStorage.setItem('accessToken', token);
      localStorage.setItem('user', userJson);
      localStorage.setItem('serverUrl', serverUrl);
    },
    [accessToken, JSON.stringify(record), world.server.url],
  );
  const page = await context.newPage();
  await page.goto(world.url(path));
  await waitForPath(page, path);
  return page;
}

// Opens a room's chat screen and waits until its chat connection is up and subscribed, so
// that whatever is sent next reaches it.
export async function openRoom(world, user, room) {
  const page = await openAs(world, user, `/rooms/${room.id}`);
  await waitForStatus(page, '연결됨');
  await waitForSubscription(world, `web-${user.email}-`, `rooms/${room.id}/chat`);
  return page;
}

export function waitForSubscription(world, clientIdPrefix, topic) {
  return waitForLog(
    world,
    (e) =>
      e.type === 'subscribe' &&
      e.clientId.startsWith(clientIdPrefix) &&
      e.subscriptions.some((s) => s.topic === topic && s.qos === 0),
  );
}

export async function waitForStatus(page, text, timeout = 10_000) {
  await page.locator('.chat-status', { hasText: text }).waitFor({ timeout });
}

export function bubbles(page, text) {
  return page.locator('.message-list .bubble').getByText(text, { exact: true });
}

export async function send(page, text) {
  const box = page.locator('.composer textarea');
  await box.fill(text);
  await box.press('Enter');
}

export async function mqttLog(world) {
  return (await world.server.control('mqtt/log')).events;
}

// Waits until the broker's log holds an event that `match` accepts; answers it.
export async function waitForLog(world, match, timeout = 10_000) {
  return vi.waitFor(
    async () => {
      const found = (await mqttLog(world)).find(match);
      if (!found) throw new Error('no such broker event yet');
      return found;
    },
    { timeout, interval: 100 },
  );
}

// The chat event the server would publish for a text of `user`.
export function chatEvent(user, body) {
  return {
    type: 'text',
    senderUserId: user.id,
    senderDisplayName: user.displayName,
    senderAvatarUrl: null,
    body,
    sentAt: new Date().toISOString(),
  };
}

// The room list of `user`, once the notification connection has subscribed `rooms`.
export async function openRoomList(world, user, rooms) {
  const page = await openAs(world, user, '/rooms');
  for (const room of rooms) {
    await waitForSubscription(world, `notify-${user.email}-`, `rooms/${room.id}/chat`);
  }
  return page;
}

// Publishes a chat event on a room's topic as the server would, without storing anything.
export function injectEvent(world, room, event) {
  return world.server.control('mqtt/inject', {
    topic: `rooms/${room.id}/chat`,
    payload: JSON.stringify(event),
  });
}

export function toasts(page) {
  return page.locator('.toast-stack > .toast');
}

// The titles and bodies of the toasts on screen, in order.
export function toastTexts(page) {
  return toasts(page).evaluateAll((list) =>
    list.map((t) => [t.querySelector('.toast-title').textContent, t.querySelector('.toast-body').textContent]),
  );
}

export function unreadDot(page, room) {
  return page.locator('.room-row', { hasText: room.name }).locator('.unread-dot');
}
