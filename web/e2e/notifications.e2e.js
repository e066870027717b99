// Notifications of one user about another user's messages, in two browser contexts against
// the development server. A plain browser: the desktop steps never run here.
import { expect, test, vi } from 'vitest';
import {
  ANN,
  BOB,
  CHATTER,
  GENERAL,
  LATER,
  LIVE_CHAT_SEED,
  bubbles,
  chatEvent,
  injectEvent,
  mqttLog,
  openRoom,
  openRoomList,
  send,
  toastTexts,
  toasts,
  unreadDot,
  waitForLog,
  waitForSubscription,
} from './support/live.js';
import { waitForPath } from './support/page.js';
import { useWorld } from './support/world.js';

vi.setConfig({ testTimeout: 90_000 });

const world = useWorld({ seed: LIVE_CHAT_SEED });

// Records, in the page's own clock, every change of the number of toasts on screen.
function watchToastCount(page) {
  return page.evaluate(() => {
    window.__toastCounts = [];
    const record = () => {
      const n = document.querySelectorAll('.toast-stack > .toast').length;
      if (window.__toastCounts.at(-1)?.n !== n) window.__toastCounts.push({ n, t: performance.now() });
    };
    record();
    new MutationObserver(record).observe(document.body, { childList: true, subtree: true });
  });
}

// What a page would send to the desktop shell, had it one: the shell's internal message
// channel, trapped, with the presence object left absent as in any browser.
async function trapShellChannel(page) {
  await page.context().addInitScript(() => {
    window.__shellAttempts = [];
    window.webkit = {
      messageHandlers: {
        kvbridge: {
          postMessage(message) {
            window.__shellAttempts.push(message);
            return Promise.resolve('null');
          },
        },
      },
    };
  });
  await page.reload();
}

test("another room's message: a toast with sender and text for 5 s, and an unread mark", async () => {
  const ann = await openRoomList(world, ANN, [GENERAL, CHATTER]);
  const bob = await openRoom(world, BOB, GENERAL);
  await watchToastCount(ann);

  await send(bob, '점심 뭐 먹어요?');
  await toasts(ann).first().waitFor();
  expect(await toastTexts(ann)).toEqual([[BOB.displayName, '점심 뭐 먹어요?']]);
  await unreadDot(ann, GENERAL).waitFor();
  expect(await unreadDot(ann, CHATTER).count()).toBe(0);

  await toasts(ann).first().waitFor({ state: 'detached', timeout: 15_000 });
  const counts = await ann.evaluate(() => window.__toastCounts);
  const shown = counts.find((c) => c.n === 1).t;
  const gone = counts.findLast((c) => c.n === 0).t;
  expect(gone - shown).toBeGreaterThanOrEqual(4500);
  expect(gone - shown).toBeLessThan(10_000);
  expect(await unreadDot(ann, GENERAL).count()).toBe(1);
});

test('a toast click opens its room and clears the mark; no shell call is attempted', async () => {
  const ann = await openRoomList(world, ANN, [GENERAL, CHATTER]);
  await trapShellChannel(ann);
  for (const room of [GENERAL, CHATTER]) {
    await waitForSubscription(world, `notify-${ANN.email}-`, `rooms/${room.id}/chat`);
  }
  const bob = await openRoom(world, BOB, CHATTER);

  await send(bob, '이쪽으로 와요');
  await unreadDot(ann, CHATTER).waitFor();
  await toasts(ann).getByText('이쪽으로 와요').click();
  await waitForPath(ann, `/rooms/${CHATTER.id}`);
  await bubbles(ann, '이쪽으로 와요').waitFor();
  expect(await toasts(ann).count()).toBe(0);

  await ann.getByRole('link', { name: '< 목록' }).click();
  await waitForPath(ann, '/rooms');
  await ann.locator('.room-row', { hasText: CHATTER.name }).waitFor();
  expect(await unreadDot(ann, CHATTER).count()).toBe(0);

  expect(await ann.evaluate(() => [typeof window.__KELVO_SHELL__, window.__shellAttempts])).toEqual([
    'undefined',
    [],
  ]);
});

test('the room on screen and own messages give no toast', async () => {
  const ann = await openRoom(world, ANN, GENERAL);
  await waitForSubscription(world, `notify-${ANN.email}-`, `rooms/${CHATTER.id}/chat`);
  const bob = await openRoom(world, BOB, GENERAL);

  await send(bob, '여기 있어요');
  await bubbles(ann, '여기 있어요').waitFor();
  await send(ann, '내가 썼어요');
  await bubbles(ann, '내가 썼어요').waitFor();
  await injectEvent(world, CHATTER, chatEvent(ANN, '다른 곳의 내 글'));
  // The notification connection hears the room events in order; the last one shows that the
  // ones before it were handled.
  await injectEvent(world, CHATTER, chatEvent(BOB, '장벽'));
  await toasts(ann).getByText('장벽').waitFor();
  expect(await toastTexts(ann)).toEqual([[BOB.displayName, '장벽']]);
});

test('a file message previews a paper clip and the file name', async () => {
  const ann = await openRoomList(world, ANN, [GENERAL, CHATTER]);
  const { accessToken } = await world.server.control('tokens', { email: BOB.email });
  const form = new FormData();
  form.append('file', new Blob(['회의 내용'], { type: 'text/plain' }), '메모.txt');
  const answer = await fetch(`${world.server.url}/api/rooms/${GENERAL.id}/files`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${accessToken}` },
    body: form,
  });
  expect(answer.status).toBe(201);

  await toasts(ann).first().waitFor();
  expect(await toastTexts(ann)).toEqual([[BOB.displayName, '📎 메모.txt']]);
});

test('a display-name change replaces the notification client and keeps the marks', async () => {
  const ann = await openRoomList(world, ANN, [GENERAL, CHATTER]);
  const first = (await waitForLog(world, (e) => e.type === 'connect' && e.clientId.startsWith('notify-ann')))
    .clientId;
  await injectEvent(world, GENERAL, chatEvent(BOB, '표시해 줘'));
  await unreadDot(ann, GENERAL).waitFor();

  await ann.locator('a.settings-link').click();
  await waitForPath(ann, '/settings');
  await ann.getByLabel('대화명').fill('안나 킴');
  await ann.getByRole('button', { name: '저장' }).click();
  await ann.getByText('대화명이 변경되었습니다.').waitFor();
  const second = await waitForLog(
    world,
    (e) => e.type === 'connect' && e.clientId.startsWith('notify-ann') && e.clientId !== first,
  );
  expect(second.returnCode).toBe(0);
  await waitForLog(world, (e) => e.type === 'subscribe' && e.clientId === second.clientId);

  await ann.getByRole('link', { name: '< 목록' }).click();
  await waitForPath(ann, '/rooms');
  await unreadDot(ann, GENERAL).waitFor();
  // The old connection is gone: the broker has only the new one for her notifications.
  await vi.waitFor(async () => {
    const { clients } = await world.server.control('mqtt/clients');
    expect(clients.filter((c) => c.clientId.startsWith('notify-ann')).map((c) => c.clientId)).toEqual([
      second.clientId,
    ]);
  });
});

test('a cut notification socket reconnects and subscribes a room added meanwhile', async () => {
  const ann = await openRoomList(world, ANN, [GENERAL, CHATTER]);
  await world.server.control(`rooms/${LATER.id}/members`, { email: ANN.email });
  const { closed } = await world.server.control('mqtt/close', { clientIdPrefix: 'notify-ann' });
  expect(closed).toHaveLength(1);
  await waitForSubscription(world, closed[0], `rooms/${LATER.id}/chat`);

  const bob = await openRoom(world, BOB, LATER);
  await send(bob, '새 방에 어서 와요');
  await toasts(ann).getByText('새 방에 어서 와요').waitFor();
  const log = await mqttLog(world);
  expect(log.filter((e) => e.type === 'connect' && e.clientId === closed[0]).length).toBe(2);
});
