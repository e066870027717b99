// Server records with fields of the wrong type, as a faulty or hostile server would send them:
// the screens still draw, and nothing keeps the window empty across a restart.
import { expect, test, vi } from 'vitest';
import { ANN, GENERAL, LIVE_CHAT_SEED, bubbles, chatEvent, openAs, waitForStatus } from './support/live.js';
import { signIn, storageOf, waitForPath } from './support/page.js';
import { useWorld } from './support/world.js';

vi.setConfig({ testTimeout: 60_000 });

const world = useWorld({ seed: LIVE_CHAT_SEED });

test('a room list with a null item, an object for a name and a list for a description still shows', async () => {
  await world.server.control('faults', {
    method: 'GET',
    path: '/api/me/rooms',
    status: 200,
    body: [null, { id: 1, name: { ko: '일반' } }, { id: 2, name: '잡담', description: ['x'] }, 7],
  });
  const page = await openAs(world, ANN, '/rooms');
  await page.locator('.room-name', { hasText: '잡담' }).waitFor();
  expect(await page.locator('.room-list > li').count()).toBe(2);
  expect(await page.locator('.room-desc').count()).toBe(0);
});

test('a history with a null item and live events with wrong types still show the room', async () => {
  await world.server.control('faults', {
    method: 'GET',
    path: `/api/rooms/${GENERAL.id}/messages`,
    status: 200,
    body: [null, { id: 1, senderUserId: 2, senderDisplayName: { n: 1 }, messageType: 'text', body: '기록', sentAt: [] }],
  });
  const page = await openAs(world, ANN, `/rooms/${GENERAL.id}`);
  await bubbles(page, '기록').waitFor();
  await waitForStatus(page, '연결됨');
  await world.server.control('mqtt/inject', {
    topic: `rooms/${GENERAL.id}/chat`,
    payload: JSON.stringify({ type: 'text', senderUserId: 2, senderDisplayName: ['밥'], body: { x: 1 } }),
  });
  await world.server.control('mqtt/inject', {
    topic: `rooms/${GENERAL.id}/chat`,
    payload: JSON.stringify(chatEvent({ id: 2, displayName: '밥' }, '그 뒤')),
  });
  await bubbles(page, '그 뒤').waitFor();
  expect(await page.locator('.message-list .bubble-row').count()).toBe(3);
});

test('a sign-in answer with a numeric display name is a failed sign-in, and nothing is stored', async () => {
  await world.server.control('faults', {
    method: 'POST',
    path: '/api/auth/login',
    status: 200,
    body: { accessToken: 'tok', user: { id: 1, email: ANN.email, displayName: 42 } },
  });
  const context = await world.newContext();
  const page = await context.newPage();
  await page.goto(world.url('/login'));
  await signIn(page, ANN);
  await page.getByText('로그인에 실패했습니다. 이메일/비밀번호를 확인하세요.').waitFor();
  expect(await storageOf(page)).toEqual({});
  await page.reload();
  await waitForPath(page, '/login');
  await page.getByRole('button', { name: '로그인' }).waitFor();
});

test('a stored user with a numeric display name starts at the login screen, not an empty window', async () => {
  const context = await world.newContext();
  await context.addInitScript(() => {
    if (localStorage.getItem('user') !== null) return;
    localStorage.setItem('accessToken', 'tok');
    localStorage.setItem('user', JSON.stringify({ id: 1, email: 'ann@kelvo.test', displayName: 42 }));
  });
  const page = await context.newPage();
  await page.goto(world.url('/settings'));
  await waitForPath(page, '/login');
  await page.getByRole('button', { name: '로그인' }).waitFor();
});
