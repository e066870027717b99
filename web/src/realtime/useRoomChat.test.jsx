import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { createFakeMqtt } from '../test/fakeMqtt.js';

const fake = vi.hoisted(() => ({ mqtt: null }));
vi.mock('./openConnection.js', () => ({
  openConnection: (url, options) => fake.mqtt.openConnection(url, options),
}));
vi.mock('../api/index.js', () => ({ getMqttUrl: () => 'wss://chat.test/mqtt' }));

const { useRoomChat } = await import('./useRoomChat.js');

const text = (body, extra = {}) =>
  JSON.stringify({ type: 'text', senderUserId: 2, senderDisplayName: 'Bo', body, ...extra });

function mount(props) {
  return renderHook((p) => useRoomChat(p.roomId, p.email, p.token, p.history), {
    initialProps: props,
  });
}

beforeEach(() => {
  fake.mqtt = createFakeMqtt();
  vi.useFakeTimers();
  vi.setSystemTime(new Date('2026-03-01T00:00:00Z'));
});
afterEach(() => {
  vi.useRealTimers();
});

const history = [{ id: 10, roomId: 1, body: 'old', messageType: 'text', file: null }];
const base = { roomId: 1, email: 'a@x.io', token: 'tok', history };

describe('connection', () => {
  test('opens with the shared settings and the chat prefix', () => {
    mount(base);
    const client = fake.mqtt.last();
    expect(client.url).toBe('wss://chat.test/mqtt');
    expect(client.options).toEqual({
      protocolId: 'MQTT',
      protocolVersion: 4,
      username: 'a@x.io',
      password: 'tok',
      clientId: `web-a@x.io-${Date.parse('2026-03-01T00:00:00Z')}`,
      clean: true,
      keepalive: 60,
      connectTimeout: 30000,
      reconnectPeriod: 2000,
      reconnectOnConnackError: true,
      resubscribe: false,
    });
  });

  test('status follows connect and close, and each connect subscribes the room', () => {
    const { result } = mount(base);
    const client = fake.mqtt.last();
    expect(result.current.connected).toBe(false);
    act(() => client.connect());
    expect(result.current.connected).toBe(true);
    act(() => client.close());
    expect(result.current.connected).toBe(false);
    act(() => client.connect());
    expect(result.current.connected).toBe(true);
    expect(client.subscribed).toEqual(['rooms/1/chat', 'rooms/1/chat']);
  });

  test.each([
    ['room', { roomId: 2 }],
    ['e-mail', { email: 'b@x.io' }],
    ['token', { token: 'tok2' }],
  ])('a new %s replaces the connection with a new client id', (_name, change) => {
    const { rerender } = mount(base);
    const first = fake.mqtt.last();
    act(() => first.connect());
    vi.advanceTimersByTime(5);
    rerender({ ...base, ...change });
    expect(first.unsubscribed).toEqual(['rooms/1/chat']);
    expect(first.ended).toBe(true);
    expect(first.endForced).toBe(true);
    const second = fake.mqtt.last();
    expect(second).not.toBe(first);
    expect(second.options.clientId).not.toBe(first.options.clientId);
  });

  test('leaving the screen ends the connection', () => {
    const { unmount } = mount(base);
    const client = fake.mqtt.last();
    unmount();
    expect(client.unsubscribed).toEqual(['rooms/1/chat']);
    expect(client.endForced).toBe(true);
    expect(fake.mqtt.clients).toHaveLength(1);
  });

  test("an ended connection's late events change nothing", () => {
    const { result, rerender } = mount(base);
    const old = fake.mqtt.last();
    rerender({ ...base, roomId: 2, history: [] });
    const current = fake.mqtt.last();
    act(() => current.connect());
    act(() => {
      old.close();
      old.connect();
      old.deliver('rooms/1/chat', text('from the old room'));
    });
    expect(result.current.connected).toBe(true);
    expect(result.current.messages).toEqual([]);
    expect(old.subscribed).toEqual([]);
  });
});

describe('messages', () => {
  test('live messages follow the history; garbage payloads change nothing', () => {
    const { result } = mount(base);
    const client = fake.mqtt.last();
    act(() => {
      client.deliver('rooms/1/chat', text('one'));
      for (const bad of ['null', '42', '[]', '"txt"', 'not json']) {
        client.deliver('rooms/1/chat', bad);
      }
      client.deliver('rooms/1/chat', text('two'));
    });
    expect(result.current.messages.map((m) => [m.id, m.body])).toEqual([
      [10, 'old'],
      [-1, 'one'],
      [-2, 'two'],
    ]);
  });

  test('a new history list drops the live messages', () => {
    const { result, rerender } = mount(base);
    act(() => fake.mqtt.last().deliver('rooms/1/chat', text('early')));
    const loaded = [{ id: 11, body: 'loaded' }];
    rerender({ ...base, history: loaded });
    expect(result.current.messages).toBe(loaded);
  });

  test('local ids go on across a room change and start at -1 on a new mount', () => {
    const { result, rerender, unmount } = mount(base);
    act(() => {
      for (let i = 0; i < 6; i++) fake.mqtt.last().deliver('rooms/1/chat', text(`m${i}`));
    });
    rerender({ ...base, roomId: 2, history: [] });
    act(() => fake.mqtt.last().deliver('rooms/2/chat', text('next room')));
    expect(result.current.messages).toMatchObject([{ id: -7, roomId: 2, body: 'next room' }]);
    unmount();

    const again = mount({ ...base, history: [] });
    act(() => fake.mqtt.last().deliver('rooms/1/chat', text('back')));
    expect(again.result.current.messages).toMatchObject([{ id: -1, roomId: 1 }]);
  });

  test('the list keeps its identity while nothing changes', () => {
    const { result, rerender } = mount(base);
    act(() => fake.mqtt.last().deliver('rooms/1/chat', text('one')));
    const before = result.current.messages;
    rerender({ ...base });
    expect(result.current.messages).toBe(before);
  });
});

test.each([[null], [Number.NaN], [2 ** 53], [-1], ['5']])('room id %j opens no connection', (roomId) => {
  const { result } = mount({ ...base, roomId });
  expect(fake.mqtt.clients).toHaveLength(0);
  act(() => result.current.sendMessage('x'));
  expect(result.current.connected).toBe(false);
});

describe('sendMessage', () => {
  test('publishes the text unchanged on a subscribed connection, with no local copy', () => {
    const { result } = mount(base);
    const client = fake.mqtt.last();
    act(() => client.connect());
    act(() => client.suback());
    act(() => result.current.sendMessage('  hi {"x":1} '));
    expect(client.published).toEqual([
      { topic: 'rooms/1/chat', payload: '  hi {"x":1} ', opts: { qos: 0, retain: false } },
    ]);
    expect(result.current.messages).toBe(history);
  });

  // The server's echo of a text reaches only connections subscribed when it arrives.
  test.each([
    ['before the first connect', []],
    ['after a lost socket', ['connect', 'suback', 'close']],
    ['after a refused subscription', ['connect', 'suback-refused']],
  ])('a text sent %s is held until the room is subscribed again, then sent once', (_, steps) => {
    const { result } = mount(base);
    const client = fake.mqtt.last();
    for (const step of steps) {
      act(() => {
        if (step === 'connect') client.connect();
        else if (step === 'suback') client.suback();
        else if (step === 'suback-refused') client.suback(new Error('refused'));
        else client.close();
      });
    }
    act(() => result.current.sendMessage('held 1'));
    act(() => result.current.sendMessage('held 2'));
    act(() => client.connect());
    expect(client.published).toEqual([]);
    act(() => client.suback());
    expect(client.published.map((p) => p.payload)).toEqual(['held 1', 'held 2']);
    act(() => client.close());
    act(() => client.connect());
    act(() => client.suback());
    expect(client.published.map((p) => p.payload)).toEqual(['held 1', 'held 2']);
  });

  test('a subscription confirmed after its connect was lost sends nothing', () => {
    const { result } = mount(base);
    const client = fake.mqtt.last();
    act(() => client.connect());
    const lateAnswer = client.pendingSubacks.shift();
    act(() => client.close());
    act(() => result.current.sendMessage('held'));
    act(() => lateAnswer(null, []));
    expect(client.published).toEqual([]);
  });

  test('after the screen is left nothing is sent', () => {
    const { result, unmount } = mount(base);
    const send = result.current.sendMessage;
    unmount();
    send('late');
    expect(fake.mqtt.last().published).toEqual([]);
  });

  test('texts held when the room changes are not sent on the next room', () => {
    const { result, rerender } = mount(base);
    const first = fake.mqtt.last();
    act(() => result.current.sendMessage('for room 1'));
    rerender({ ...base, roomId: 2 });
    const second = fake.mqtt.last();
    act(() => second.connect());
    act(() => second.suback());
    expect(first.published).toEqual([]);
    expect(second.published).toEqual([]);
  });
});
