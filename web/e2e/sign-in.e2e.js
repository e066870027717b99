import { beforeEach, describe, expect, test } from 'vitest';
import { ANN, SHARED_ROOM, TWO_ACCOUNTS_SEED } from './support/fixtures.js';
import { pathOf, signIn, storageOf, waitForPath } from './support/page.js';
import { useWorld } from './support/world.js';

const FAILED_TEXT = '로그인에 실패했습니다. 이메일/비밀번호를 확인하세요.';
const UNREACHABLE_TEXT = '서버에 연결할 수 없습니다. 잠시 후 다시 시도하세요.';

// The second server plays the one that the directory names.
const world = useWorld({ servers: 2, seed: TWO_ACCOUNTS_SEED });

let page;
beforeEach(async () => {
  page = await world.newPage();
  await page.goto(world.url('/login'));
});

test('a sign-in stores the session and opens the room list', async () => {
  await signIn(page, ANN);
  await waitForPath(page, '/rooms');
  await page.getByText(SHARED_ROOM.name).waitFor();
  const stored = await storageOf(page);
  expect(stored.accessToken).toMatch(/.+/);
  expect(JSON.parse(stored.user)).toMatchObject({ email: ANN.email, displayName: ANN.displayName });
  expect(stored.serverUrl).toBe(world.servers[0].url);
});

describe('a failed sign-in', () => {
  const failures = [
    ['a wrong password', FAILED_TEXT, async () => ({ password: 'wrong' })],
    ['a server error', UNREACHABLE_TEXT, async () => {
      await world.server.control('faults', { method: 'POST', path: '/api/auth/login', status: 500 });
    }],
    ['no answer', UNREACHABLE_TEXT, async () => {
      await page.route('**/api/auth/login', (route) => route.abort('connectionfailed'));
    }],
    ['an answer without a token', FAILED_TEXT, async () => {
      await world.server.control('faults', {
        method: 'POST', path: '/api/auth/login', status: 200, body: { accessToken: '', user: { id: 1 } },
      });
    }],
  ];

  test.each(failures)('%s shows its error inside the form and leaves the storage alone', async (_, text, arrange) => {
    await page.evaluate(() => {
      localStorage.setItem('themePreference', 'dark');
      localStorage.setItem('expandedRoomIds', '[1]');
    });
    const before = await storageOf(page);
    const overrides = (await arrange()) ?? {};

    await signIn(page, { ...ANN, ...overrides });
    const error = page.locator('form.card p.error');
    await error.waitFor();
    expect(await error.textContent()).toBe(text);
    expect(await error.evaluate((element) => element.nextElementSibling?.textContent)).toBe('로그인');
    expect(pathOf(page)).toBe('/login');
    expect(await page.getByLabel('이메일').inputValue()).toBe(ANN.email);
    expect(await storageOf(page)).toEqual(before);
  });
});

describe('the directory', () => {
  test('routes the sign-in to the named server, and the token goes only there', async () => {
    const [home, named] = world.servers;
    await home.control('directory', { email: ANN.email, serverUrl: named.url });

    await signIn(page, ANN);
    await waitForPath(page, '/rooms');
    await page.getByText(SHARED_ROOM.name).waitFor();
    const { accessToken, serverUrl } = await storageOf(page);
    expect(serverUrl).toBe(named.url);

    // Signing in again while a token is stored: the sign-in request still carries none.
    await page.goto(world.url('/login'));
    await signIn(page, ANN);
    await waitForPath(page, '/rooms');
    await page.getByText(SHARED_ROOM.name).waitFor();

    // Preflights carry no credentials; only the requests themselves count.
    const sent = async (server) =>
      (await server.control('requests')).requests.filter((entry) => entry.method !== 'OPTIONS');
    const homeLog = await sent(home);
    const namedLog = await sent(named);
    expect(homeLog.map((entry) => [entry.method, entry.path, entry.authorization])).toEqual([
      ['GET', '/api/directory/resolve', false],
      ['GET', '/api/directory/resolve', false],
    ]);
    const signIns = namedLog.filter((entry) => entry.path === '/api/auth/login');
    expect(signIns.map((entry) => entry.authorization)).toEqual([false, false]);
    const firstRooms = namedLog.find((entry) => entry.path === '/api/me/rooms');
    expect(firstRooms.token).toBe(accessToken);
  });

  test.each([
    ['404', { status: 404 }],
    ['no serverUrl', { status: 200 }],
    ['a plain-http server elsewhere', { status: 200, serverUrl: 'http://192.0.2.1:9' }],
  ])('answering %s keeps the built-in server', async (_, answer) => {
    await world.server.control('directory', { email: ANN.email, ...answer });
    await signIn(page, ANN);
    await waitForPath(page, '/rooms');
    expect((await storageOf(page)).serverUrl).toBe(world.servers[0].url);
    expect((await world.servers[1].control('requests')).requests).toEqual([]);
  });
});
