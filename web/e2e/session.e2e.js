import { beforeEach, expect, test } from 'vitest';
import { ANN, SHARED_ROOM, TWO_ACCOUNTS_SEED } from './support/fixtures.js';
import { signIn, storageOf, waitForPath } from './support/page.js';
import { useWorld } from './support/world.js';

const world = useWorld({ seed: TWO_ACCOUNTS_SEED });

let page;
beforeEach(async () => {
  page = await world.newPage();
  await page.goto(world.url('/login'));
  await signIn(page, ANN);
  await waitForPath(page, '/rooms');
  await page.getByText(SHARED_ROOM.name).waitFor();
});

test('the session survives a reload', async () => {
  const before = await storageOf(page);
  await page.reload();
  await page.getByText(SHARED_ROOM.name).waitFor();
  expect(new URL(page.url()).pathname).toBe('/rooms');
  expect(await storageOf(page)).toEqual(before);
});

test('a revoked token ends the session at /login and keeps the settings of this machine', async () => {
  await page.evaluate(() => {
    localStorage.setItem('themePreference', 'dark');
    localStorage.setItem('expandedRoomIds', '[1]');
  });
  await world.server.control('revoke', { email: ANN.email });

  await page.reload();
  await waitForPath(page, '/login');
  await page.getByRole('button', { name: '로그인' }).waitFor();
  expect(await storageOf(page)).toEqual({ themePreference: 'dark', expandedRoomIds: '[1]' });
});
