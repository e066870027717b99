// The chat connection with a real MQTT client against an in-memory broker: what the client's
// reconnect, resubscribe and offline queue do with the options the page gives it.
import { act, renderHook } from '@testing-library/react';
import { MqttClient } from 'mqtt';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import { createScriptedBroker } from '../test/scriptedBroker.js';

const fake = vi.hoisted(() => ({ broker: null, clients: [] }));
vi.mock('./openConnection.js', () => ({
  openConnection: (_url, options) => {
    // The page's timer choice needs a browser worker; jsdom has none.
    const client = new MqttClient(fake.broker.streamBuilder, {
      ...options,
      timerVariant: 'native',
    });
    fake.clients.push(client);
    return client;
  },
}));
vi.mock('../api/index.js', () => ({ getMqttUrl: () => 'wss://chat.test/mqtt' }));

const { useRoomChat } = await import('./useRoomChat.js');

const history = [];
const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const advance = (ms) => act(() => vi.advanceTimersByTimeAsync(ms));

beforeEach(() => {
  fake.broker = createScriptedBroker();
  fake.clients = [];
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
});
afterEach(() => {
  for (const client of fake.clients) client.end(true);
  vi.useRealTimers();
});

test('reconnects every 2,000 ms, subscribes once per connect, sends held texts once subscribed', async () => {
  const broker = fake.broker;
  const { result, unmount } = renderHook(() => useRoomChat(5, 'a@x.io', 'tok', history));
  await settle();
  expect(result.current.connected).toBe(true);
  expect(broker.kinds()).toEqual(['connect', 'subscribe']);
  expect(broker.packets[0]).toMatchObject({
    protocolId: 'MQTT',
    protocolVersion: 4,
    clean: true,
    keepalive: 60,
    username: 'a@x.io',
  });
  expect(broker.packets[1].subscriptions).toEqual([{ topic: 'rooms/5/chat', qos: 0 }]);

  broker.dropSocket();
  await settle();
  expect(result.current.connected).toBe(false);
  act(() => result.current.sendMessage('while down'));

  await advance(1999);
  expect(broker.kinds()).toHaveLength(2);
  await advance(1);
  expect(result.current.connected).toBe(true);
  await settle();
  // The text waits for the SUBACK of this connect, so the server's echo reaches its sender.
  const afterReconnect = broker.packets.slice(2);
  expect(afterReconnect.map((p) => p.cmd)).toEqual(['connect', 'subscribe', 'publish']);
  expect(afterReconnect[1].subscriptions).toEqual([{ topic: 'rooms/5/chat', qos: 0 }]);
  expect(afterReconnect[2]).toMatchObject({ topic: 'rooms/5/chat', qos: 0, retain: false });
  expect(afterReconnect[2].payload.toString()).toBe('while down');
  expect(broker.packets[2].clientId).toBe(broker.packets[0].clientId);

  unmount();
});

test('refused connects are retried at the same period until accepted', async () => {
  const broker = fake.broker;
  broker.refuse(true);
  const { result, unmount } = renderHook(() => useRoomChat(5, 'a@x.io', 'old', history));
  await settle();
  expect(result.current.connected).toBe(false);
  await advance(2000);
  await advance(2000);
  expect(broker.kinds()).toEqual(['connect', 'connect', 'connect']);

  broker.refuse(false);
  await advance(2000);
  expect(result.current.connected).toBe(true);
  expect(broker.kinds().slice(3)).toEqual(['connect', 'subscribe']);
  unmount();
});

test('a live event from the broker is appended once', async () => {
  const { result, unmount } = renderHook(() => useRoomChat(5, 'a@x.io', 'tok', history));
  await settle();
  fake.broker.deliver('rooms/5/chat', JSON.stringify({ body: 'hi', senderUserId: 1 }));
  await settle();
  expect(result.current.messages).toMatchObject([{ id: -1, roomId: 5, body: 'hi' }]);
  unmount();
});
