import { expect, test } from 'vitest';
import { waitForPath } from './support/page.js';
import { ANN, BOB, composer, openRoom, openRoomList, POLL, ROOMS, SCREENS_SEED, sendText } from './support/screens.js';
import { useWorld } from './support/world.js';

const world = useWorld({ seed: SCREENS_SEED });

// Two browser contexts signing in and chatting take their time on a busy machine.
const TWO_USERS = { timeout: 90_000 };

const rowWithText = (page, text) => page.locator('.bubble-row', { hasText: text });
const dividers = (page) => page.locator('.date-divider').allTextContents();
// The long form for a date, as the page's own locale data spells it.
const longDate = (page, y, m, d) =>
  page.evaluate(
    ([year, month, day]) =>
      new Date(year, month, day).toLocaleDateString('ko-KR', { year: 'numeric', month: 'long', day: 'numeric', weekday: 'short' }),
    [y, m, d],
  );

test('two users chat: a divider per local day, own rows on the right, others with picture and name', TWO_USERS, async () => {
  const ann = await openRoomList(world, ANN);
  const bob = await openRoomList(world, BOB);
  await openRoom(ann, '프런트엔드');
  await openRoom(bob, '프런트엔드');

  // 23:59:30 and 00:00:10 local time: one minute apart, two days.
  const history = [await longDate(ann, 2026, 0, 5), await longDate(ann, 2026, 0, 6)];
  await expect.poll(() => dividers(ann), POLL).toEqual(history);
  expect(await ann.locator('.message-list').evaluate((list) => [...list.children].map((el) => el.className))).toEqual([
    'date-divider', 'bubble-row', 'date-divider', 'bubble-row mine', 'bubble-row', '',
  ]);

  await sendText(ann, '안녕 밥');
  await rowWithText(bob, '안녕 밥').waitFor();
  await sendText(bob, '반가워요');
  await rowWithText(ann, '반가워요').waitFor();
  await expect.poll(() => dividers(ann), POLL).toEqual([...history, '오늘']);

  const own = rowWithText(ann, '안녕 밥');
  expect(await own.getAttribute('class')).toBe('bubble-row mine');
  expect(await own.locator('.avatar, .sender').count()).toBe(0);
  const bobsRow = rowWithText(ann, '반가워요');
  expect(await bobsRow.locator('.sender').textContent()).toBe('밥');
  const picture = bobsRow.locator('img.avatar');
  await picture.evaluate((img) => img.decode());
  expect(await picture.evaluate((img) => img.naturalWidth)).toBe(96);
  const annOnBobsScreen = rowWithText(bob, '안녕 밥');
  expect(await annOnBobsScreen.getAttribute('class')).toBe('bubble-row');
  expect(await annOnBobsScreen.locator('.avatar-fallback').textContent()).toBe('안');
  expect(await ann.getByText('안녕 밥', { exact: true }).count()).toBe(1);
  // Own bubbles stand at the right edge, others' at the left.
  const listBox = await ann.locator('.message-list').boundingBox();
  const ownBox = await own.locator('.bubble').boundingBox();
  const otherBox = await bobsRow.locator('.bubble').boundingBox();
  expect(listBox.x + listBox.width - (ownBox.x + ownBox.width)).toBeLessThan(60);
  expect(otherBox.x - listBox.x).toBeLessThan(60);
});

test('the composer: Enter sends, Shift+Enter breaks the line, blanks stay, the field grows to 120 px', async () => {
  const ann = await openRoomList(world, ANN);
  await openRoom(ann, '잡담');
  const field = composer(ann);
  const height = () => field.evaluate((el) => el.getBoundingClientRect().height);
  const oneLine = await height();

  await field.fill('   ');
  await field.press('Enter');
  expect(await field.inputValue()).toBe('   ');

  await field.fill('');
  await field.pressSequentially('첫 줄');
  await field.press('Shift+Enter');
  await field.pressSequentially('둘째 줄');
  expect(await field.inputValue()).toBe('첫 줄\n둘째 줄');
  expect(await height()).toBeGreaterThan(oneLine);
  for (let line = 0; line < 10; line += 1) await field.press('Shift+Enter');
  expect(await height()).toBe(120);
  expect(await field.evaluate((el) => el.scrollHeight)).toBeGreaterThan(120);

  await field.press('Enter');
  expect(await field.inputValue()).toBe('');
  const bubble = ann.locator('.bubble-row.mine .bubble');
  await bubble.waitFor();
  // Trimmed, the inner line break kept and shown.
  expect(await bubble.innerText()).toBe('첫 줄\n둘째 줄');
  expect(await height()).toBe(oneLine);
  const { events } = await world.server.control('mqtt/log');
  expect(events.filter((event) => event.type === 'publish').map((event) => event.payload)).toEqual(['첫 줄\n둘째 줄']);
});

test('a history answer delayed past a room change never shows', TWO_USERS, async () => {
  const ann = await openRoomList(world, ANN);
  const bob = await openRoomList(world, BOB);
  await openRoom(bob, '잡담');
  const slowHistory = `/api/rooms/${ROOMS['프런트엔드']}/messages`;
  await world.server.control('faults', { method: 'GET', path: slowHistory, delayMs: 2000, count: 1 });
  const lateAnswer = ann.waitForResponse((response) => new URL(response.url()).pathname === slowHistory);
  await openRoom(ann, '프런트엔드');

  // A toast for another room moves the same screen to that room.
  await sendText(bob, '잡담방으로 와요');
  await ann.locator('.toast', { hasText: '잡담방으로 와요' }).click();
  await waitForPath(ann, `/rooms/${ROOMS['잡담']}`);
  await rowWithText(ann, '잡담방으로 와요').waitFor();
  expect(await ann.getByText('자정 전').count()).toBe(0);

  const response = await lateAnswer;
  await response.finished();
  // The page's handlers run in the next turns of its event loop; let them run, then look.
  await ann.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  expect(await ann.getByText('자정 전').count()).toBe(0);
  expect(await ann.locator('.bubble-row').count()).toBe(1);
});
