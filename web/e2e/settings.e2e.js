import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { expect, test, vi } from 'vitest';
import { storageOf, waitForPath } from './support/page.js';
import { ANN, AVATAR_PNG, openRoomList, POLL, SCREENS_SEED } from './support/screens.js';
import { useWorld } from './support/world.js';

const world = useWorld({ seed: SCREENS_SEED });

const LIGHT_BG = 'rgb(247, 247, 249)';
const DARK_BG = 'rgb(22, 23, 29)';

async function openSettings(options) {
  const page = await openRoomList(world, ANN, options);
  await page.getByTitle('환경설정').click();
  await waitForPath(page, '/settings');
  return page;
}

const rootTheme = (page) => page.evaluate(() => document.documentElement.getAttribute('data-theme'));
const rootBackground = (page) => page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
const activeButtons = (page) => page.locator('.theme-option.active').allTextContents();

test('"다크" applies at once, is stored, marks its button, and survives a reload and a sign-out', async () => {
  const page = await openSettings({ colorScheme: 'light' });
  expect(await activeButtons(page)).toEqual(['시스템 설정']);
  await page.getByRole('button', { name: '다크' }).click();
  expect(await rootTheme(page)).toBe('dark');
  expect((await storageOf(page)).themePreference).toBe('dark');
  expect(await activeButtons(page)).toEqual(['다크']);
  expect(await rootBackground(page)).toBe(DARK_BG);

  await page.reload();
  await page.locator('.theme-options').waitFor();
  expect(await rootTheme(page)).toBe('dark');
  expect(await activeButtons(page)).toEqual(['다크']);

  await page.getByRole('link', { name: '< 목록' }).click();
  await page.getByRole('button', { name: '로그아웃' }).click();
  await waitForPath(page, '/login');
  expect(await rootTheme(page)).toBe('dark');
  expect(await rootBackground(page)).toBe(DARK_BG);
});

test('"시스템 설정" follows the system colour scheme without a reload', async () => {
  const page = await openSettings({ colorScheme: 'light' });
  await page.getByRole('button', { name: '라이트' }).click();
  await page.getByRole('button', { name: '시스템 설정' }).click();
  expect(await rootTheme(page)).toBeNull();
  expect(await rootBackground(page)).toBe(LIGHT_BG);
  await page.emulateMedia({ colorScheme: 'dark' });
  await vi.waitFor(async () => expect(await rootBackground(page)).toBe(DARK_BG), POLL);
  await page.emulateMedia({ colorScheme: 'light' });
  await vi.waitFor(async () => expect(await rootBackground(page)).toBe(LIGHT_BG), POLL);
});

test('a stored unknown value leaves the system in charge and marks no button', async () => {
  const page = await openSettings({ colorScheme: 'dark' });
  await page.evaluate(() => localStorage.setItem('themePreference', 'sepia'));
  await page.reload();
  await page.locator('.theme-options').waitFor();
  expect(await rootTheme(page)).toBe('sepia');
  expect(await activeButtons(page)).toEqual([]);
  expect(await rootBackground(page)).toBe(DARK_BG);
});

test('a new display name shows in the room list heading', async () => {
  const page = await openSettings();
  const save = page.getByRole('button', { name: '저장' });
  expect(await save.isDisabled()).toBe(true);
  await page.getByLabel('대화명').fill('  안나 킴 ');
  await save.click();
  await page.getByText('대화명이 변경되었습니다.').waitFor();
  expect(await save.isDisabled()).toBe(true);
  await page.getByRole('link', { name: '< 목록' }).click();
  await waitForPath(page, '/rooms');
  // The path changes before the room list has drawn its heading.
  await expect.poll(() => page.locator('h1').textContent(), POLL).toBe('안나 킴님의 대화방');
  expect(JSON.parse((await storageOf(page)).user).displayName).toBe('안나 킴');
});

test('a new picture shows at once and in the room list; a refused one shows its text', async () => {
  const page = await openSettings();
  const input = page.locator('.avatar-row input[type="file"]');
  await input.setInputFiles(AVATAR_PNG);
  const picture = page.locator('.avatar-row img.avatar');
  await picture.waitFor();
  await picture.evaluate((img) => img.decode());
  expect(await picture.evaluate((img) => img.naturalWidth)).toBe(96);
  expect(await page.locator('.avatar-row p.error').count()).toBe(0);

  await input.setInputFiles({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('not a picture') });
  await page.getByText('이미지 업로드에 실패했습니다 (이미지 파일만, 최대 5MB).').waitFor();
  expect(await page.getByRole('button', { name: '사진 변경' }).isEnabled()).toBe(true);

  await page.getByRole('link', { name: '< 목록' }).click();
  await page.locator('.settings-link img.avatar').waitFor();
});

test('a wrong current password is reported and the session stays', async () => {
  const page = await openSettings();
  await page.getByLabel('현재 비밀번호').fill('wrong-pass');
  await page.getByLabel('새 비밀번호', { exact: true }).fill('next-pass');
  await page.getByLabel('새 비밀번호 확인').fill('next-pass');
  await page.getByRole('button', { name: '변경', exact: true }).click();
  await page.getByText('현재 비밀번호가 일치하지 않습니다.').waitFor();
  expect(new URL(page.url()).pathname).toBe('/settings');
  expect((await storageOf(page)).accessToken).toBeTruthy();
  expect(await page.getByLabel('현재 비밀번호').inputValue()).toBe('wrong-pass');

  await page.getByLabel('현재 비밀번호').fill(ANN.password);
  await page.getByRole('button', { name: '변경', exact: true }).click();
  await page.getByText('비밀번호가 변경되었습니다.').waitFor();
  expect(await page.getByLabel('새 비밀번호 확인').inputValue()).toBe('');
});

// The colours that make the screenshots look right are checked in any case.
test.each([
  ['light', { '--card-bg': 'rgb(255, 255, 255)', '--accent': 'rgb(79, 70, 229)', '--bg': LIGHT_BG }],
  ['dark', { '--card-bg': 'rgb(31, 32, 40)', '--accent': 'rgb(129, 140, 248)', '--bg': DARK_BG }],
])('the settings screen in the %s theme', async (theme, colours) => {
  const page = await openSettings({ colorScheme: theme, viewport: { width: 1000, height: 1100 } });
  await page.getByLabel('현재 비밀번호').fill('short');
  await page.getByLabel('새 비밀번호', { exact: true }).fill('abcd');
  await page.getByLabel('새 비밀번호 확인').fill('abce');
  await page.getByRole('button', { name: '변경', exact: true }).click();
  await page.getByText('새 비밀번호가 일치하지 않습니다.').waitFor();
  // A person looks at these: they are written only where KELVO_E2E_SCREENSHOTS names a folder.
  const folder = process.env.KELVO_E2E_SCREENSHOTS;
  if (folder) {
    await mkdir(folder, { recursive: true });
    await page.mouse.move(0, 0);
    await page.screenshot({ path: path.join(folder, `settings-${theme}.png`) });
  }

  const look = await page.evaluate(() => {
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    return {
      section: style('.settings-section').backgroundColor,
      active: style('.theme-option.active').backgroundColor,
      inactive: style('.theme-option:not(.active)').backgroundColor,
      page: getComputedStyle(document.documentElement).backgroundColor,
      error: style('.password-form + .error').color,
    };
  });
  expect(look).toEqual({
    section: colours['--card-bg'],
    active: colours['--accent'],
    inactive: colours['--bg'],
    page: colours['--bg'],
    error: 'rgb(220, 38, 38)',
  });
});
