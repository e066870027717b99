// The windowed message list of a long room and a very long message, in a real layout.
import { expect, test, vi } from 'vitest';
import { ANN, BOB, CHATTER, LIVE_CHAT_SEED, chatEvent, injectEvent, send, waitForStatus, waitForSubscription } from './support/live.js';
import { waitForPath } from './support/page.js';
import { useWorld } from './support/world.js';

vi.setConfig({ testTimeout: 60_000 });

const world = useWorld({ seed: LIVE_CHAT_SEED });
const POLL = { timeout: 10_000, interval: 100 };
const ROOM_SIZE = 2000;

// A long history over many days, every fifth message ann's own, some of several lines.
function longHistory(count) {
  const start = Date.parse('2026-01-01T09:00:00Z');
  return Array.from({ length: count }, (_, index) => {
    const own = index % 5 === 0;
    const sender = own ? ANN : BOB;
    return {
      id: index + 1,
      roomId: CHATTER.id,
      senderUserId: sender.id,
      senderDisplayName: sender.displayName,
      senderAvatarUrl: null,
      messageType: 'text',
      body: index % 7 === 4 ? `글 ${index + 1}\n둘째 줄\n셋째 줄` : `글 ${index + 1}`,
      sentAt: new Date(start + index * 40 * 60_000).toISOString(),
      file: null,
    };
  });
}

// Ann's page in the room, its history answered with `history` instead of the server's.
async function openWithHistory(history) {
  const { accessToken, user } = await world.server.control('tokens', { email: ANN.email });
  const context = await world.newContext();
  await context.addInitScript(
    ([token, userJson, serverUrl]) => {
      localStorage.setItem('accessToken', token);
      localStorage.setItem('user', userJson);
      localStorage.setItem('serverUrl', serverUrl);
    },
    [accessToken, JSON.stringify(user), world.server.url],
  );
  await context.route(`**/api/rooms/${CHATTER.id}/messages`, (route) =>
    route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(history) }),
  );
  const page = await context.newPage();
  await page.goto(world.url(`/rooms/${CHATTER.id}`));
  await waitForPath(page, `/rooms/${CHATTER.id}`);
  await waitForStatus(page, '연결됨');
  await waitForSubscription(world, `web-${ANN.email}-`, `rooms/${CHATTER.id}/chat`);
  return page;
}

// Where the list stands: how far from its end, and which texts are inside its visible part.
const view = (page) =>
  page.locator('.message-list').evaluate((list) => {
    const box = list.getBoundingClientRect();
    const visible = [...list.querySelectorAll('.bubble')]
      .filter((bubble) => {
        const r = bubble.getBoundingClientRect();
        return r.bottom > box.top && r.top < box.bottom;
      })
      .map((bubble) => bubble.textContent);
    return {
      fromEnd: Math.round(list.scrollHeight - list.scrollTop - list.clientHeight),
      top: list.scrollTop,
      rows: list.querySelectorAll('.bubble-row').length,
      visible,
    };
  });

test('a long room keeps only the rows near the view, opens at the newest and scrolls back to the first', async () => {
  const history = longHistory(ROOM_SIZE);
  const page = await openWithHistory(history);

  await expect.poll(async () => (await view(page)).visible.includes(history.at(-1).body), POLL).toBe(true);
  const opened = await view(page);
  expect(opened.fromEnd).toBeLessThanOrEqual(2);
  expect(opened.rows).toBeLessThan(100);

  // Back to the very top, step by step as a wheel would go, to the first message and its day.
  await page.locator('.message-list').evaluate(async (list) => {
    for (let i = 0; i < 400 && list.scrollTop > 0; i += 1) {
      list.scrollTop = Math.max(0, list.scrollTop - list.clientHeight * 5);
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    }
  });
  await expect.poll(async () => (await view(page)).visible.includes(history[0].body), POLL).toBe(true);
  const children = await page.locator('.message-list').evaluate((list) =>
    [...list.children].slice(0, 3).map((el) => el.className),
  );
  expect(children).toEqual(['date-divider', 'bubble-row mine', 'bubble-row']);
  expect((await view(page)).rows).toBeLessThan(100);
});

test('a live message is followed at the end, and leaves a reader further up where he is', async () => {
  const page = await openWithHistory(longHistory(400));
  await expect.poll(async () => (await view(page)).fromEnd, POLL).toBeLessThanOrEqual(2);

  await injectEvent(world, CHATTER, chatEvent(BOB, '끝에서 받은 글'));
  await expect.poll(async () => (await view(page)).visible.includes('끝에서 받은 글'), POLL).toBe(true);
  await expect.poll(async () => (await view(page)).fromEnd, POLL).toBeLessThanOrEqual(2);

  // Half way up, and a frame for the list to catch up with the scroll.
  await page.locator('.message-list').evaluate(async (list) => {
    list.scrollTop = list.scrollTop / 2;
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  });
  const before = await view(page);
  const heightBefore = await page.locator('.message-list').evaluate((list) => list.scrollHeight);
  await injectEvent(world, CHATTER, chatEvent(BOB, '위에서 받은 글'));
  // The new row is out of view, so not in the document: the list growing shows its arrival.
  await expect
    .poll(() => page.locator('.message-list').evaluate((list) => list.scrollHeight), POLL)
    .toBeGreaterThan(heightBefore);
  const after = await view(page);
  expect(Math.abs(after.top - before.top)).toBeLessThanOrEqual(2);
  expect(after.visible).toEqual(before.visible);
});

test('a reader further up who sends a message himself is taken to it; another\'s arrival after it is followed', async () => {
  const page = await openWithHistory(longHistory(400));
  await expect.poll(async () => (await view(page)).fromEnd, POLL).toBeLessThanOrEqual(2);
  // Far up, where the end's rows are out of the document.
  await page.locator('.message-list').evaluate(async (list) => {
    list.scrollTop = list.scrollTop / 4;
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  });
  expect((await view(page)).fromEnd).toBeGreaterThan(1000);

  await send(page, '내가 보낸 글');
  await expect.poll(async () => (await view(page)).visible.includes('내가 보낸 글'), POLL).toBe(true);
  await expect.poll(async () => (await view(page)).fromEnd, POLL).toBeLessThanOrEqual(2);

  // Back at the end, the view follows the next message of anyone again.
  await injectEvent(world, CHATTER, chatEvent(BOB, '이어서 받은 글'));
  await expect.poll(async () => (await view(page)).visible.includes('이어서 받은 글'), POLL).toBe(true);
  await expect.poll(async () => (await view(page)).fromEnd, POLL).toBeLessThanOrEqual(2);
});

test('a very long message shows, reads and copies as the one text it is', async () => {
  const line = (i) => `${i}번째 줄 ${'가나다라 마바사 '.repeat(i % 30)}`;
  const text = Array.from({ length: 2500 }, (_, i) => line(i)).join('\n') + 'x'.repeat(5000);
  const [message] = longHistory(1);
  const page = await openWithHistory([{ ...message, body: text }]);
  const bubble = page.locator('.message-list .bubble');
  await bubble.waitFor();
  const seen = await bubble.evaluate((element) => {
    const selection = getSelection();
    selection.selectAllChildren(element.firstElementChild);
    return {
      blocks: element.children.length,
      pieces: element.firstElementChild.children.length,
      shown: element.innerText,
      copied: selection.toString(),
    };
  });
  expect(text.length).toBeGreaterThan(100_000);
  expect(seen.blocks).toBe(1);
  expect(seen.pieces).toBeGreaterThan(1);
  expect(seen.shown).toBe(text);
  expect(seen.copied).toBe(text);
});
