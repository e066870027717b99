import { expect, test } from 'vitest';
import { storageOf, waitForPath } from './support/page.js';
import { ANN, BOB, CY, openRoomList, POLL, requestsTo, ROOMS, SCREENS_SEED } from './support/screens.js';
import { useWorld } from './support/world.js';

const world = useWorld({ seed: SCREENS_SEED });

const row = (page, name) => page.locator('.room-list > li', { has: page.locator('.room-name', { hasText: name }) });

test('rows stand in server order, with descriptions only where present', async () => {
  const page = await openRoomList(world, ANN);
  await expect.poll(() => page.locator('.room-name').allTextContents(), POLL).toEqual(['프런트엔드', '잡담', '운영']);
  expect(await page.locator('.room-desc').allTextContents()).toEqual(['화면 이야기']);
  expect(await page.locator('h1').textContent()).toBe('안나님의 대화방');
  expect(await page.locator('.room-row-main').first().getAttribute('href')).toBe(`/rooms/${ROOMS['프런트엔드']}`);
});

test('unfolding loads the members once, and the row comes back unfolded after a reload', async () => {
  const page = await openRoomList(world, ANN);
  const membersPath = `/api/me/rooms/${ROOMS['프런트엔드']}/members`;
  const toggle = row(page, '프런트엔드').getByTitle('참여 회원 보기');
  await toggle.click();
  const members = row(page, '프런트엔드').locator('.room-members li');
  await expect.poll(() => members.allTextContents(), POLL).toEqual(['안나', '밥']);
  await toggle.click();
  await members.first().waitFor({ state: 'detached' });
  await toggle.click();
  expect(await members.allTextContents()).toEqual(['안나', '밥']);
  expect(await requestsTo(world.server, 'GET', membersPath)).toHaveLength(1);
  expect(await page.url()).toMatch(/\/rooms$/);
  expect((await storageOf(page)).expandedRoomIds).toBe(`[${ROOMS['프런트엔드']}]`);

  await page.reload();
  await expect.poll(() => members.allTextContents(), POLL).toEqual(['안나', '밥']);
  expect(await toggle.getAttribute('aria-expanded')).toBe('true');
  expect(await requestsTo(world.server, 'GET', membersPath)).toHaveLength(2);
});

test('a row unfolded while its members load shows the loading line, never "no members"', async () => {
  const page = await openRoomList(world, ANN);
  const membersPath = `/api/me/rooms/${ROOMS['운영']}/members`;
  await world.server.control('faults', { method: 'GET', path: membersPath, delayMs: 1500, count: 1 });
  await row(page, '운영').getByTitle('참여 회원 보기').click();
  const items = row(page, '운영').locator('.room-members li');
  expect(await items.allTextContents()).toEqual(['불러오는 중...']);
  await expect.poll(() => items.allTextContents(), POLL).toEqual(['안나', '밥']);
});

test('a user without rooms shows the empty text', async () => {
  const page = await openRoomList(world, CY);
  await page.getByText('참여 중인 대화방이 없습니다.').waitFor();
  expect(await page.locator('.room-row').count()).toBe(0);
});

test('a failed room list says so, and trying again shows the rooms', async () => {
  // Every room list fails until the retry: the notification connection asks for it too.
  await world.server.control('faults', { method: 'GET', path: '/api/me/rooms', status: 500 });
  const page = await openRoomList(world, ANN);
  const failure = page.getByRole('alert');
  await failure.getByText('대화방 목록을 불러오지 못했습니다.').waitFor();
  expect(await page.getByText('참여 중인 대화방이 없습니다.').count()).toBe(0);
  expect(await page.locator('.room-row').count()).toBe(0);
  await world.server.control('faults/clear', {});
  await failure.getByRole('button', { name: '다시 시도' }).click();
  await row(page, '운영').waitFor();
  expect(await page.getByRole('alert').count()).toBe(0);
});

test('the header avatar is fetched by user id once and leads to the settings', async () => {
  const page = await openRoomList(world, BOB);
  const picture = page.locator('.settings-link img.avatar');
  await picture.waitFor();
  await picture.evaluate((img) => img.decode());
  expect(await picture.evaluate((img) => img.naturalWidth)).toBe(96);
  expect(await picture.getAttribute('alt')).toBe('밥');
  const { requests } = await world.server.control('requests');
  const avatarRequests = requests.filter((request) => request.path.endsWith('/avatar'));
  // The picture's address from the server is a cache key only; the page asks by user id.
  expect(avatarRequests.map((request) => `${request.path}${request.query}`)).toEqual(['/api/users/2/avatar']);
  await page.getByTitle('환경설정').click();
  await waitForPath(page, '/settings');
});

test('without a picture the header shows the first letter', async () => {
  const page = await openRoomList(world, ANN);
  expect(await page.locator('.settings-link .avatar-fallback').textContent()).toBe('안');
});

test('sign-out clears the session and keeps the theme and the unfolded rooms', async () => {
  const page = await openRoomList(world, ANN);
  await page.evaluate(() => localStorage.setItem('themePreference', 'dark'));
  await row(page, '잡담').getByTitle('참여 회원 보기').click();
  await page.getByRole('button', { name: '로그아웃' }).click();
  await waitForPath(page, '/login');
  const storage = await storageOf(page);
  expect(storage.accessToken).toBeUndefined();
  expect(storage.user).toBeUndefined();
  expect(storage.serverUrl).toBeUndefined();
  expect(storage.themePreference).toBe('dark');
  expect(storage.expandedRoomIds).toBe(`[${ROOMS['잡담']}]`);
  await page.goBack();
  await waitForPath(page, '/login');
});
