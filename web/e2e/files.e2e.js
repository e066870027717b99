import { readFile } from 'node:fs/promises';
import { expect, test } from 'vitest';
import { signIn, waitForPath } from './support/page.js';
import { ANN, BOB, openRoom, openRoomList, POLL, requestsTo, ROOMS, SCREENS_SEED, TIME_ZONE } from './support/screens.js';
import { useWorld } from './support/world.js';

const world = useWorld({ seed: SCREENS_SEED });

// Two browser contexts signing in and chatting take their time on a busy machine.
const TWO_USERS = { timeout: 90_000 };

const fileInput = (page) => page.locator('.composer input[type="file"]');
const attach = (page) => page.getByTitle('파일 첨부');
const UPLOAD_ERROR = '파일 업로드에 실패했습니다 (최대 20MB).';
// Every byte value, so a text decoding or a truncation anywhere on the way shows.
const allBytes = Buffer.from(Array.from({ length: 4096 }, (_, index) => (index * 7) % 256));

test('an upload shows the busy button, then the file bubble for both users', TWO_USERS, async () => {
  const ann = await openRoomList(world, ANN);
  const bob = await openRoomList(world, BOB);
  await openRoom(ann, '운영');
  await openRoom(bob, '운영');
  await world.server.control('faults', { method: 'POST', path: `/api/rooms/${ROOMS['운영']}/files`, delayMs: 1000, count: 1 });

  await fileInput(ann).setInputFiles({ name: '배포 계획.bin', mimeType: 'application/octet-stream', buffer: allBytes.subarray(0, 1536) });
  expect(await attach(ann).textContent()).toBe('...');
  expect(await attach(ann).isDisabled()).toBe(true);
  for (const page of [ann, bob]) {
    const bubble = page.locator('.file-bubble', { hasText: '배포 계획.bin' });
    await bubble.waitFor();
    expect(await bubble.locator('.file-size').textContent()).toBe('1.5 KB');
  }
  // The bubble may come over the live connection before the upload's own answer.
  await expect.poll(() => attach(ann).textContent(), POLL).toBe('📎');
  expect(await ann.locator('.bubble-row.mine .file-bubble').count()).toBe(1);
  expect(await ann.getByText(UPLOAD_ERROR).count()).toBe(0);
});

test('a file above the limit shows the error above the composer until the next upload', async () => {
  const ann = await openRoomList(world, ANN);
  await openRoom(ann, '운영');
  await world.server.control('limits', { fileBytes: 1000 });
  await fileInput(ann).setInputFiles({ name: 'big.bin', mimeType: 'application/octet-stream', buffer: allBytes.subarray(0, 2000) });
  const error = ann.locator('p.error', { hasText: UPLOAD_ERROR });
  await error.waitFor();
  expect(await error.evaluate((el) => el.nextElementSibling.className)).toBe('composer');
  expect((await requestsTo(world.server, 'POST', `/api/rooms/${ROOMS['운영']}/files`)).map((r) => r.status)).toEqual([413]);

  await fileInput(ann).setInputFiles({ name: 'small.bin', mimeType: 'application/octet-stream', buffer: allBytes.subarray(0, 10) });
  await ann.locator('.file-bubble', { hasText: 'small.bin' }).waitFor();
  expect(await error.count()).toBe(0);
});

test('the same file chosen twice is uploaded twice', async () => {
  const ann = await openRoomList(world, ANN);
  await openRoom(ann, '운영');
  const file = { name: 'twice.txt', mimeType: 'text/plain', buffer: Buffer.from('again') };
  await fileInput(ann).setInputFiles(file);
  await ann.locator('.file-bubble', { hasText: 'twice.txt' }).waitFor();
  await fileInput(ann).setInputFiles(file);
  await ann.locator('.file-bubble', { hasText: 'twice.txt' }).nth(1).waitFor();
});

test('a browser download has the safe name and exactly the uploaded bytes', TWO_USERS, async () => {
  const ann = await openRoomList(world, ANN);
  const bob = await openRoomList(world, BOB);
  await openRoom(ann, '운영');
  await openRoom(bob, '운영');
  await fileInput(ann).setInputFiles({ name: '회의:자료?.bin', mimeType: 'application/octet-stream', buffer: allBytes });
  const bubble = bob.locator('.file-bubble', { hasText: '회의:자료?.bin' });
  await bubble.waitFor();

  const [download] = await Promise.all([bob.waitForEvent('download'), bubble.click()]);
  expect(download.suggestedFilename()).toBe('회의_자료_.bin');
  const saved = await readFile(await download.path());
  expect(saved.equals(allBytes)).toBe(true);
  expect(await download.failure()).toBeNull();
});

test('a seeded name with path parts downloads under its last component', async () => {
  const ann = await openRoomList(world, ANN);
  await openRoom(ann, '프런트엔드');
  const bubble = ann.locator('.file-bubble', { hasText: '../../보고서: 최종?.txt' });
  await bubble.waitFor();
  const [download] = await Promise.all([ann.waitForEvent('download'), bubble.click()]);
  expect(download.suggestedFilename()).toBe('보고서_ 최종_.txt');
  expect(await readFile(await download.path(), 'utf8')).toBe('회의록\n1. 배포\n');
});

// Stands in for the desktop shell's presence object: records every command, answers the
// save dialog with the next of `answers` and keeps the bytes of each file write.
function fakeShell(answers) {
  const calls = [];
  const replies = [...answers];
  window.__shellCalls = calls;
  window.__KELVO_SHELL__ = Object.freeze({
    invoke(command, args, options) {
      const bytes = args instanceof Uint8Array ? Array.from(args) : null;
      calls.push({ command, args: bytes ? null : args, bytes, headers: options?.headers ?? null });
      if (command === 'kv/dialog/save') return Promise.resolve(replies.shift() ?? null);
      if (command === 'kv/window/is_focused' || command === 'kv/window/is_visible') return Promise.resolve(true);
      if (command === 'kv/event/listen') return Promise.resolve(calls.length);
      return Promise.resolve(null);
    },
    callback() {
      return 1;
    },
    dropCallback() {},
  });
}

test('inside the shell a download loads the two chunks once, asks for a path and writes the bytes there', async () => {
  const context = await world.newContext({ timezoneId: TIME_ZONE });
  await context.addInitScript(fakeShell, ['/home/ann/보고서_ 최종_.txt', null]);
  const page = await context.newPage();
  const chunks = [];
  page.on('request', (request) => {
    const name = new URL(request.url()).pathname.split('/').pop();
    if (/^(saveDialog|fileWrite)-.*\.js$/.test(name)) chunks.push(name.split('-')[0]);
  });
  await page.goto(world.url('/login'));
  await signIn(page, ANN);
  await waitForPath(page, '/rooms');
  await openRoom(page, '프런트엔드');
  expect(chunks).toEqual([]);

  const bubble = page.locator('.file-bubble', { hasText: '../../보고서: 최종?.txt' });
  const shellCalls = () => page.evaluate(() => window.__shellCalls.filter((call) => /dialog|fs/.test(call.command)));
  await bubble.click();
  await expect.poll(shellCalls, POLL).toHaveLength(2);
  const [dialog, write] = await shellCalls();
  expect(dialog).toMatchObject({ command: 'kv/dialog/save', args: { defaultPath: '보고서_ 최종_.txt' } });
  expect(write.command).toBe('kv/fs/write_file');
  expect(write.headers).toEqual({ path: '/home/ann/보고서_ 최종_.txt' });
  expect(Buffer.from(write.bytes).toString('utf8')).toBe('회의록\n1. 배포\n');
  expect(chunks.sort()).toEqual(['fileWrite', 'saveDialog']);

  // Cancelled the second time: the file is fetched again but nothing is written, and the
  // chunks are not loaded again.
  await bubble.click();
  await expect.poll(shellCalls, POLL).toHaveLength(3);
  expect((await shellCalls())[2].command).toBe('kv/dialog/save');
  expect(await requestsTo(world.server, 'GET', '/api/files/1')).toHaveLength(2);
  expect(chunks).toHaveLength(2);
});
