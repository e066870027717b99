import { act, render, screen } from '@testing-library/react';
import { MemoryRouter, useLocation, useNavigate } from 'react-router';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { createFakeMqtt } from '../test/fakeMqtt.js';
import { installFakeShell } from '../test/fakeShell.js';

const fake = vi.hoisted(() => ({ mqtt: null, myRooms: null }));
vi.mock('../realtime/openConnection.js', () => ({
  openConnection: (url, options) => fake.mqtt.openConnection(url, options),
}));
vi.mock('../api/index.js', () => ({
  getMqttUrl: () => 'wss://chat.test/mqtt',
  roomsApi: { myRooms: () => fake.myRooms() },
}));

// Each mount is a fresh page load, so the desktop bridge starts with the shell (or without).
// The modules are transformed once here, outside any test's time limit.
await import('./NotificationsProvider.jsx');
let NotificationsProvider;
let useNotifications;
let AuthContext;
async function loadPage(shellAnswers) {
  vi.resetModules();
  const shell = shellAnswers ? installFakeShell(shellAnswers) : null;
  ({ NotificationsProvider, useNotifications } = await import('./NotificationsProvider.jsx'));
  ({ AuthContext } = await import('../session/AuthContext.js'));
  await act(async () => {});
  return shell;
}

const ann = { id: 1, email: 'ann@x.io', displayName: 'Ann' };
const event = (fields) => JSON.stringify({ type: 'text', senderUserId: 2, senderDisplayName: 'Bo', body: 'hi', ...fields });

const BACKGROUND = { 'kv/window/is_focused': () => false, 'kv/window/is_visible': () => false };

let navigateTo;
function Probe() {
  const { unreadRoomIds } = useNotifications();
  const location = useLocation();
  navigateTo = useNavigate();
  return (
    <>
      <output data-testid="path">{location.pathname}</output>
      <output data-testid="unread">{[...unreadRoomIds].join(',')}</output>
    </>
  );
}

function session(user, token = 'tok') {
  return { user, token, login: vi.fn(), logout: vi.fn(), updateUser: vi.fn() };
}

function tree(value, path) {
  return (
    <MemoryRouter initialEntries={[path]}>
      <AuthContext.Provider value={value}>
        <NotificationsProvider>
          <Probe />
        </NotificationsProvider>
      </AuthContext.Provider>
    </MemoryRouter>
  );
}

async function mount({ user = ann, token = 'tok', path = '/rooms', shell } = {}) {
  const fakeShell = await loadPage(shell);
  const view = render(tree(session(user, token), path));
  const client = fake.mqtt.last();
  if (client) await act(async () => client.connect());
  return {
    ...view,
    client,
    shell: fakeShell,
    resession: (nextUser, nextToken = token) => view.rerender(tree(session(nextUser, nextToken), path)),
  };
}

const unread = () => screen.getByTestId('unread').textContent;
const path = () => screen.getByTestId('path').textContent;
const toastTexts = () =>
  [...document.querySelectorAll('.toast-stack > .toast')].map((t) => [
    t.querySelector('.toast-title').textContent,
    t.querySelector('.toast-body').textContent,
  ]);

beforeEach(() => {
  fake.mqtt = createFakeMqtt();
  fake.myRooms = vi.fn(async () => ({ data: [{ id: 3, name: 'a' }, { id: 5, name: 'b' }] }));
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
});
afterEach(() => {
  vi.useRealTimers();
  delete globalThis.__KELVO_SHELL__;
});

describe('the notification connection', () => {
  test('opens with the notify prefix and subscribes every room on every connect', async () => {
    const { client } = await mount();
    expect(client.url).toBe('wss://chat.test/mqtt');
    expect(client.options).toMatchObject({
      username: 'ann@x.io',
      password: 'tok',
      clientId: `notify-ann@x.io-${Date.now()}`,
      reconnectPeriod: 3000,
      protocolVersion: 4,
      clean: true,
    });
    expect(client.subscribed).toEqual(['rooms/3/chat', 'rooms/5/chat']);

    fake.myRooms.mockResolvedValueOnce({ data: [{ id: 3 }, { id: 5 }, { id: 8 }] });
    await act(async () => {
      client.close();
      client.connect();
    });
    expect(fake.myRooms).toHaveBeenCalledTimes(2);
    expect(client.subscribed.slice(2)).toEqual(['rooms/3/chat', 'rooms/5/chat', 'rooms/8/chat']);
  });

  test('a failed room list subscribes nothing; the next connect asks again', async () => {
    fake.myRooms.mockRejectedValueOnce(new Error('down'));
    const { client } = await mount();
    expect(client.subscribed).toEqual([]);
    await act(async () => client.connect());
    expect(client.subscribed).toEqual(['rooms/3/chat', 'rooms/5/chat']);
  });

  test('a new user record replaces the connection and keeps the unread marks', async () => {
    const { client, resession } = await mount();
    act(() => client.deliver('rooms/3/chat', event()));
    vi.advanceTimersByTime(1);
    act(() => resession({ ...ann, displayName: 'Annie' }));
    expect(client.endForced).toBe(true);
    const next = fake.mqtt.last();
    expect(next).not.toBe(client);
    expect(next.options.clientId).not.toBe(client.options.clientId);
    expect(unread()).toBe('3');
  });

  test("a room list that answers after the connection was replaced is not used", async () => {
    let answer;
    fake.myRooms.mockImplementationOnce(() => new Promise((resolve) => (answer = resolve)));
    const { client, resession } = await mount();
    act(() => resession(ann, 'tok2'));
    await act(async () => answer({ data: [{ id: 9 }] }));
    expect(client.subscribed).toEqual([]);
    act(() => client.deliver('rooms/9/chat', event()));
    expect(toastTexts()).toEqual([]);
  });

  test('signing out ends it, empties the marks and opens nothing', async () => {
    const { client, resession } = await mount();
    act(() => client.deliver('rooms/3/chat', event()));
    act(() => resession(null, null));
    expect(client.endForced).toBe(true);
    expect(fake.mqtt.clients).toHaveLength(1);
    expect(unread()).toBe('');
  });

  test('only room ids of the room list make topics', async () => {
    fake.myRooms.mockResolvedValueOnce({
      data: [{ id: 3 }, null, { id: '+' }, { id: '4/chat/#' }, { id: -1 }, { id: 1.5 }, { id: '6' },
        { id: Number.MAX_SAFE_INTEGER + 2 }, {}, { id: 7 }],
    });
    const { client } = await mount();
    expect(client.subscribed).toEqual(['rooms/3/chat', 'rooms/7/chat']);

    fake.myRooms.mockResolvedValueOnce({ data: { id: 3 } });
    await act(async () => {
      client.close();
      client.connect();
    });
    expect(client.subscribed).toEqual(['rooms/3/chat', 'rooms/7/chat']);
  });

  test('a user without a token opens nothing', async () => {
    await mount({ token: null });
    expect(fake.mqtt.clients).toHaveLength(0);
  });
});

describe('messages', () => {
  test("another room's message gives a mark and a toast for 5,000 ms", async () => {
    const { client } = await mount();
    act(() => client.deliver('rooms/3/chat', event()));
    expect(unread()).toBe('3');
    expect(toastTexts()).toEqual([['Bo', 'hi']]);
    act(() => vi.advanceTimersByTime(4999));
    expect(toastTexts()).toHaveLength(1);
    act(() => vi.advanceTimersByTime(1));
    expect(toastTexts()).toEqual([]);
    expect(unread()).toBe('3');
  });

  test('toasts stack and each goes 5,000 ms after its own arrival', async () => {
    const { client } = await mount();
    for (const body of ['one', 'two', 'three']) {
      act(() => client.deliver('rooms/3/chat', event({ body })));
      act(() => vi.advanceTimersByTime(300));
    }
    expect(toastTexts().map(([, b]) => b)).toEqual(['one', 'two', 'three']);
    act(() => vi.advanceTimersByTime(5000 - 900));
    expect(toastTexts().map(([, b]) => b)).toEqual(['two', 'three']);
    act(() => vi.advanceTimersByTime(600));
    expect(toastTexts()).toEqual([]);
  });

  test.each([
    ['file', { type: 'file', fileName: 'a.pdf', body: undefined }, 'Bo', '📎 a.pdf'],
    ['text without body', { body: undefined }, 'Bo', ''],
    ['markup stays text', { senderDisplayName: '<b>Bo</b>', body: '<img src=x>' }, '<b>Bo</b>', '<img src=x>'],
    ['fields of the wrong type count as missing', { senderDisplayName: { x: 1 }, body: 42 }, '', ''],
    ['a file name of the wrong type', { type: 'file', fileName: ['a'] }, 'Bo', '📎 '],
  ])('preview: %s', async (_name, fields, title, body) => {
    const { client } = await mount();
    act(() => client.deliver('rooms/3/chat', event(fields)));
    expect(toastTexts()).toEqual([[title, body]]);
    expect(document.querySelector('.toast b, .toast img')).toBeNull();
  });

  test.each([
    ['own message', 'rooms/3/chat', event({ senderUserId: 1 })],
    ['topic with letters', 'rooms/3a/chat', event()],
    ['topic without room', 'rooms//chat', event()],
    ['longer topic', 'rooms/3/chat/x', event()],
    ['null', 'rooms/3/chat', 'null'],
    ['number', 'rooms/3/chat', '42'],
    ['list', 'rooms/3/chat', '[]'],
    ['not JSON', 'rooms/3/chat', 'hello'],
  ])('dropped: %s', async (_name, topic, payload) => {
    const { client, shell } = await mount({ shell: BACKGROUND });
    const before = shell.calls.length;
    act(() => client.deliver(topic, payload));
    expect(toastTexts()).toEqual([]);
    expect(unread()).toBe('');
    expect(shell.calls.slice(before)).toEqual([]);
  });

  test('an id of another JSON type is not the own id', async () => {
    const { client } = await mount();
    act(() => client.deliver('rooms/3/chat', event({ senderUserId: '1' })));
    expect(toastTexts()).toHaveLength(1);
  });

  test('the room on screen gives no toast and no mark', async () => {
    const { client } = await mount({ path: '/rooms/3' });
    act(() => client.deliver('rooms/3/chat', event()));
    expect(toastTexts()).toEqual([]);
    expect(unread()).toBe('');
  });

  test('a room path with a trailing slash is not that room on screen', async () => {
    const { client } = await mount({ path: '/rooms/3/' });
    act(() => client.deliver('rooms/3/chat', event()));
    expect(toastTexts()).toHaveLength(1);
  });

  test('entering a room clears its mark only', async () => {
    const { client } = await mount();
    act(() => {
      client.deliver('rooms/3/chat', event());
      client.deliver('rooms/5/chat', event());
    });
    expect(unread()).toBe('3,5');
    act(() => navigateTo('/rooms/3'));
    expect(unread()).toBe('5');
  });
});

describe('toast click', () => {
  test('in the shell: removes the toast, shows and focuses the window, opens the room', async () => {
    const { client, shell } = await mount({ shell: {} });
    act(() => client.deliver('rooms/5/chat', event()));
    const before = shell.calls.length;
    act(() => screen.getByText('hi').click());
    expect(toastTexts()).toEqual([]);
    expect(shell.calls.slice(before).map((c) => c.command)).toEqual([
      'kv/window/show',
      'kv/window/set_focus',
    ]);
    expect(path()).toBe('/rooms/5');
    expect(unread()).toBe('');
  });

  test('in a browser: opens the room and sends nothing', async () => {
    const { client } = await mount();
    act(() => client.deliver('rooms/5/chat', event()));
    act(() => screen.getByText('hi').click());
    expect(path()).toBe('/rooms/5');
    expect(globalThis.__KELVO_SHELL__).toBeUndefined();
  });
});

describe('desktop steps', () => {
  test('the room on screen while the window is hidden notifies the desktop only', async () => {
    const { client, shell } = await mount({ path: '/rooms/3', shell: BACKGROUND });
    await act(async () => client.deliver('rooms/3/chat', event()));
    expect(shell.commands().slice(3)).toEqual([
      'kv/window/request_attention',
      'flag_unread',
      'kv/window/is_visible',
      'send_room_notification',
    ]);
    expect(shell.calls.at(-1).args).toEqual({ title: 'Bo', body: 'hi', roomId: 3 });
    expect(toastTexts()).toEqual([]);
    expect(unread()).toBe('');
  });

  test('another room while the window has the focus: toast and mark, no desktop step', async () => {
    const { client, shell } = await mount({ shell: { 'kv/window/is_focused': () => true } });
    await act(async () => client.deliver('rooms/5/chat', event()));
    expect(shell.commands().slice(3)).toEqual([]);
    expect(toastTexts()).toHaveLength(1);
  });

  test('a desktop notification click opens its room through the provider', async () => {
    const { client, shell } = await mount({ shell: BACKGROUND });
    await act(async () => client.deliver('rooms/5/chat', event()));
    act(() => shell.emit('notification-clicked', 5));
    expect(path()).toBe('/rooms/5');
    expect(unread()).toBe('');
  });

  test("another user signing in over a held session gets none of the first user's marks or pending room", async () => {
    const { client, shell, resession } = await mount({ shell: BACKGROUND });
    await act(async () => client.deliver('rooms/5/chat', event()));
    expect(unread()).toBe('5');
    act(() => resession({ id: 2, email: 'bo@x.io', displayName: 'Bo' }, 'tok-bo'));
    expect(unread()).toBe('');
    act(() => shell.emit('kv/window-focus', true));
    expect(path()).toBe('/rooms');
  });

  test('signing out forgets the pending room', async () => {
    const { client, shell, resession } = await mount({ shell: BACKGROUND });
    await act(async () => client.deliver('rooms/5/chat', event()));
    act(() => resession(null, null));
    act(() => shell.emit('kv/window-focus', true));
    expect(path()).toBe('/rooms');
  });
});

test('useNotifications outside its provider is a developer error', async () => {
  await loadPage();
  function Outside() {
    useNotifications();
    return null;
  }
  vi.spyOn(console, 'error').mockImplementation(() => {});
  expect(() => render(<Outside />)).toThrow('useNotifications must be used within NotificationsProvider');
});
