// The live chat channel between two users in two browser contexts, against the development
// server's broker.
import { expect, test, vi } from 'vitest';
import {
  ANN,
  BOB,
  GENERAL,
  LIVE_CHAT_SEED,
  bubbles,
  chatEvent,
  mqttLog,
  openRoom,
  send,
  waitForLog,
  waitForStatus,
} from './support/live.js';
import { useWorld } from './support/world.js';

// Two users' pages per test; a busy machine needs more than the default time.
vi.setConfig({ testTimeout: 90_000 });

const world = useWorld({ seed: LIVE_CHAT_SEED });

// A later message that both have seen proves that anything sent before it has arrived too.
async function barrier(from, pages, text) {
  await send(from, text);
  for (const page of pages) await bubbles(page, text).waitFor();
}

test('a text appears exactly once for both, and only when the server answers it', async () => {
  const ann = await openRoom(world, ANN, GENERAL);
  const bob = await openRoom(world, BOB, GENERAL);

  await send(ann, '안녕, 밥!');
  await bubbles(ann, '안녕, 밥!').waitFor();
  await bubbles(bob, '안녕, 밥!').waitFor();
  await barrier(bob, [ann, bob], '장벽 1');
  expect(await bubbles(ann, '안녕, 밥!').count()).toBe(1);
  expect(await bubbles(bob, '안녕, 밥!').count()).toBe(1);
  expect(await ann.locator('.bubble-row.mine').getByText('안녕, 밥!').count()).toBe(1);

  const published = (await mqttLog(world)).filter((e) => e.type === 'publish');
  expect(published.map((e) => [e.username, e.topic, e.payload, e.outcome])).toEqual([
    [ANN.email, 'rooms/1/chat', '안녕, 밥!', 'accepted'],
    [BOB.email, 'rooms/1/chat', '장벽 1', 'accepted'],
  ]);
});

test('with the echo suppressed the sender never sees his own text', async () => {
  const ann = await openRoom(world, ANN, GENERAL);
  const bob = await openRoom(world, BOB, GENERAL);
  await world.server.control('mqtt/echo', { suppress: true });

  await send(ann, '메아리 없음');
  await bubbles(bob, '메아리 없음').waitFor();
  await barrier(bob, [ann], '밥의 장벽');
  expect(await bubbles(ann, '메아리 없음').count()).toBe(0);
});

test('a cut socket shows connecting, then connected with one SUBSCRIBE for that connect', async () => {
  const ann = await openRoom(world, ANN, GENERAL);
  const bob = await openRoom(world, BOB, GENERAL);
  const clientId = (await waitForLog(world, (e) => e.type === 'connect' && e.clientId.startsWith('web-ann')))
    .clientId;
  await world.server.control('mqtt/log/clear', {});

  await world.server.control('mqtt/close', { clientId });
  await waitForStatus(ann, '연결 중...');
  await waitForStatus(ann, '연결됨');
  await waitForLog(world, (e) => e.type === 'subscribe' && e.clientId === clientId);
  await barrier(bob, [ann], '다시 연결됨');

  const ofAnn = (await mqttLog(world)).filter((e) => e.clientId === clientId);
  expect(ofAnn.map((e) => e.type)).toEqual(['connect', 'subscribe']);
  expect(ofAnn[0].returnCode).toBe(0);
  expect(ofAnn[1].subscriptions).toEqual([{ topic: 'rooms/1/chat', qos: 0 }]);
});

test('a text sent while the broker refuses connects arrives after the reconnect, for its sender too', async () => {
  const ann = await openRoom(world, ANN, GENERAL);
  const bob = await openRoom(world, BOB, GENERAL);
  await world.server.control('mqtt/refuse', { ms: 60_000 });
  const { closed } = await world.server.control('mqtt/close', { clientIdPrefix: 'web-ann' });
  await waitForStatus(ann, '연결 중...');
  const refused = await waitForLog(
    world,
    (e) => e.type === 'connect' && e.clientId === closed[0] && e.returnCode !== 0,
  );
  const refusedAt = refused.seq;

  await send(ann, '기다렸다 보냄');
  await world.server.control('mqtt/refuse', { ms: 0 });
  await waitForStatus(ann, '연결됨');
  await bubbles(bob, '기다렸다 보냄').waitFor();
  await bubbles(ann, '기다렸다 보냄').waitFor();
  await waitForLog(world, (e) => e.type === 'subscribe' && e.clientId === closed[0] && e.seq > refusedAt);
  await barrier(bob, [ann, bob], '장벽 2');
  expect(await bubbles(bob, '기다렸다 보냄').count()).toBe(1);
  expect(await bubbles(ann, '기다렸다 보냄').count()).toBe(1);

  // The held text goes out once that connect's SUBSCRIBE is answered, and only once.
  const ofAnn = (await mqttLog(world)).filter((e) => e.clientId === closed[0]);
  const accepted = ofAnn.findLastIndex((e) => e.type === 'connect' && e.returnCode === 0);
  expect(ofAnn.slice(accepted).map((e) => [e.type, e.payload])).toEqual([
    ['connect', undefined],
    ['subscribe', undefined],
    ['publish', '기다렸다 보냄'],
  ]);
});

test('payloads that are not chat events change nothing', async () => {
  const ann = await openRoom(world, ANN, GENERAL);
  await bubbles(ann, GENERAL.messages[0].body).waitFor();
  const rows = ann.locator('.message-list .bubble-row');
  const before = await rows.count();

  for (const payload of ['그냥 글', 42, null, [], '{"body":']) {
    await world.server.control('mqtt/inject', { topic: 'rooms/1/chat', payload });
  }
  await world.server.control('mqtt/inject', {
    topic: 'rooms/1/chat',
    payloadBase64: Buffer.from([0xff, 0xfe, 0x00]).toString('base64'),
  });
  await world.server.control('mqtt/inject', {
    topic: 'rooms/1/chat',
    payload: JSON.stringify(chatEvent(BOB, '진짜 이벤트')),
  });
  await bubbles(ann, '진짜 이벤트').waitFor();
  expect(await rows.count()).toBe(before + 1);
  await waitForStatus(ann, '연결됨');
});
