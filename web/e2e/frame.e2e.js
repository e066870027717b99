import { describe, expect, test } from 'vitest';
import { ANN, SHARED_ROOM, TWO_ACCOUNTS_SEED } from './support/fixtures.js';
import { pathOf, signIn, waitForPath } from './support/page.js';
import { useWorld } from './support/world.js';

const world = useWorld({ seed: TWO_ACCOUNTS_SEED });

async function signedInPage() {
  const page = await world.newPage();
  await page.goto(world.url('/login'));
  await signIn(page, ANN);
  await page.getByText(SHARED_ROOM.name).waitFor();
  return page;
}

describe('redirects', () => {
  test.each([
    ['/', '/login'],
    ['/nope', '/login'],
    ['/rooms/abc', '/login'],
    ['/rooms/7', '/login'],
  ])('without a session, %s ends on %s, replacing the history entry', async (start, end) => {
    const direct = await world.newPage();
    await direct.goto(world.url(end));
    await direct.getByRole('button', { name: '로그인' }).waitFor();
    const entriesOfOneLoad = await direct.evaluate(() => history.length);

    const page = await world.newPage();
    await page.goto(world.url(start));
    await waitForPath(page, end);
    await page.getByRole('button', { name: '로그인' }).waitFor();
    expect(await page.evaluate(() => history.length)).toBe(entriesOfOneLoad);
  });

  test.each([
    ['/', '/rooms'],
    ['/nope', '/rooms'],
    ['/rooms/abc', '/rooms'],
    ['/rooms/1x', '/rooms'],
  ])('with a session, %s ends on %s', async (start, end) => {
    const page = await signedInPage();
    await page.goto(world.url(start));
    await waitForPath(page, end);
    expect(pathOf(page)).toBe(end);
  });
});

describe('the stored theme before the first paint', () => {
  const DARK_BG = 'rgb(22, 23, 29)';
  const LIGHT_BG = 'rgb(247, 247, 249)';

  test.each([
    ['dark stored, light system', 'dark', 'light', DARK_BG],
    ['light stored, dark system', 'light', 'dark', LIGHT_BG],
    ['an unknown value leaves the system in charge', 'sepia', 'dark', DARK_BG],
  ])('%s', async (_, stored, colorScheme, background) => {
    const page = await world.newPage({ colorScheme });
    await page.goto(world.url('/login'));
    await page.evaluate((value) => localStorage.setItem('themePreference', value), stored);

    // Hold the script bundle: whatever the root shows now comes from the document and the
    // stylesheet alone.
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route('**/assets/*.js', async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(world.url('/login'), { waitUntil: 'commit' });
    await page.waitForFunction(
      () => getComputedStyle(document.documentElement).backgroundColor !== 'rgba(0, 0, 0, 0)',
      undefined,
      { timeout: 10_000 },
    );
    const seen = await page.evaluate(() => ({
      background: getComputedStyle(document.documentElement).backgroundColor,
      rendered: document.getElementById('root')?.childElementCount ?? -1,
    }));
    release();
    expect(seen).toEqual({ background, rendered: 0 });
    await page.getByRole('button', { name: '로그인' }).waitFor();
  });
});

test('an offered update takes its own height and the screen area the rest of the window', async () => {
  const page = await world.newPage({ viewport: { width: 480, height: 480 } });
  await page.goto(world.url('/login'));
  await page.getByRole('button', { name: '로그인' }).waitFor();
  // The banner as the updater draws it, above the screen area.
  const box = await page.evaluate(() => {
    const banner = document.createElement('div');
    banner.className = 'update-banner';
    banner.innerHTML = '<span>새 버전</span><button>설치</button>';
    document.getElementById('root').prepend(banner);
    const screen = document.querySelector('.app-screen').getBoundingClientRect();
    return {
      bannerBottom: banner.getBoundingClientRect().bottom,
      screenTop: screen.top,
      screenBottom: screen.bottom,
      windowHeight: innerHeight,
      documentHeight: document.documentElement.scrollHeight,
    };
  });
  expect(box.bannerBottom).toBeGreaterThan(0);
  expect(box.screenTop).toBe(box.bannerBottom);
  expect(box.screenBottom).toBe(box.windowHeight);
  expect(box.documentHeight).toBe(box.windowHeight);
});

test('in a plain browser no update is looked for and the banner never shows', async () => {
  const page = await world.newPage();
  const asked = [];
  page.on('request', (request) => asked.push(new URL(request.url()).pathname));
  await page.goto(world.url('/login'));
  await signIn(page, ANN);
  await page.getByText(SHARED_ROOM.name).waitFor();
  // Let any check that the page might have started after its mount run its course.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));

  expect(await page.locator('.update-banner').count()).toBe(0);
  expect(await page.evaluate(() => document.getElementById('root').firstElementChild.className)).toBe('app-screen');
  expect(asked.filter((path) => path.includes('update'))).toEqual([]);
});
