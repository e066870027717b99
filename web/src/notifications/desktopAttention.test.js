import { afterEach, describe, expect, test, vi } from 'vitest';
import { installFakeShell } from '../test/fakeShell.js';

const FOCUS = 'kv/window-focus';
const CLICKED = 'notification-clicked';
const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

// Transformed once here, outside any test's time limit.
await import('./desktopAttention.js');

// Each case is a fresh page load: the bridge starts when its module is first evaluated.
async function loadPage({ focused = false, visible = true, shell = true } = {}) {
  vi.resetModules();
  const fake = shell
    ? installFakeShell({
        'kv/window/is_focused': () => focused,
        'kv/window/is_visible': typeof visible === 'function' ? visible : () => visible,
      })
    : null;
  const bridge = await import('./desktopAttention.js');
  await flush();
  const opened = [];
  bridge.setRoomOpener((roomId) => opened.push(roomId));
  const sentSince = () => {
    const start = fake ? fake.calls.length : 0;
    return () => (fake ? fake.calls.slice(start) : []);
  };
  return { fake, bridge, opened, sentSince };
}

afterEach(() => {
  delete globalThis.__KELVO_SHELL__;
});

test('start-up asks for the focus and listens to focus changes and notification clicks', async () => {
  const { fake } = await loadPage();
  expect(fake.commands()).toEqual(['kv/window/is_focused', 'kv/event/listen', 'kv/event/listen']);
  expect(fake.listeners.map((l) => [l.event, l.target])).toEqual([
    [FOCUS, { kind: 'window', label: 'main' }],
    [CLICKED, { kind: 'any' }],
  ]);
});

describe('notifyDesktop', () => {
  test.each([
    ['focused window', { focused: true }, []],
    [
      'unfocused, visible window',
      { visible: true },
      [
        ['kv/window/request_attention', { kind: 'informational' }],
        ['flag_unread', {}],
        ['kv/window/is_visible', {}],
      ],
    ],
    [
      'hidden window',
      { visible: false },
      [
        ['kv/window/request_attention', { kind: 'informational' }],
        ['flag_unread', {}],
        ['kv/window/is_visible', {}],
        ['send_room_notification', { title: 'Ann', body: 'hi', roomId: 4 }],
      ],
    ],
    [
      'visibility query fails',
      {
        visible: () => {
          throw 'window gone';
        },
      },
      [
        ['kv/window/request_attention', { kind: 'informational' }],
        ['flag_unread', {}],
        ['kv/window/is_visible', {}],
      ],
    ],
  ])('%s', async (_name, page, expected) => {
    const { bridge, sentSince } = await loadPage(page);
    const sent = sentSince();
    await bridge.notifyDesktop('Ann', 'hi', 4);
    expect(sent().map((c) => [c.command, c.args])).toEqual(expected);
  });

  test('in a plain browser nothing is sent and no room is kept', async () => {
    const { bridge, opened } = await loadPage({ shell: false });
    await bridge.notifyDesktop('Ann', 'hi', 4);
    bridge.openPendingRoom();
    expect(opened).toEqual([]);
    expect(globalThis.__KELVO_SHELL__).toBeUndefined();
  });

  test('texts that are missing or not text still go out as text', async () => {
    const { fake, bridge } = await loadPage({ visible: false });
    await bridge.notifyDesktop(undefined, null, 4);
    await bridge.notifyDesktop({ html: '<b>' }, 12, 5);
    const sent = fake.calls.filter((c) => c.command === 'send_room_notification');
    expect(sent.map((c) => c.args)).toEqual([
      { title: '', body: '', roomId: 4 },
      { title: '', body: '12', roomId: 5 },
    ]);
  });
});

describe('coming back', () => {
  test('rooms A then B while hidden: two notifications, focus opens B once', async () => {
    const { fake, bridge, opened } = await loadPage({ visible: false });
    await bridge.notifyDesktop('Ann', 'a', 1);
    await bridge.notifyDesktop('Bo', 'b', 2);
    const notified = fake.calls.filter((c) => c.command === 'send_room_notification');
    expect(notified.map((c) => c.args.roomId)).toEqual([1, 2]);
    fake.emit(FOCUS, true);
    fake.emit(FOCUS, false);
    fake.emit(FOCUS, true);
    expect(opened).toEqual([2]);
  });

  test.each([
    ['focus first', [[FOCUS, true], [CLICKED, 9]], [1, 9]],
    ['click first', [[CLICKED, 9], [FOCUS, true]], [9]],
  ])('focus and click: %s ends on the clicked room', async (_name, events, expected) => {
    const { fake, bridge, opened } = await loadPage({ visible: false });
    await bridge.notifyDesktop('Ann', 'a', 1);
    for (const [event, payload] of events) fake.emit(event, payload);
    expect(opened).toEqual(expected);
  });

  test.each([['7'], [-1], [1.5], [2 ** 53], [null], [{ roomId: 7 }], [true]])(
    'a click payload of %j is ignored',
    async (payload) => {
      const { fake, opened } = await loadPage();
      fake.emit(CLICKED, payload);
      expect(opened).toEqual([]);
    },
  );

  test('visible but unfocused: clicking into the window opens the room', async () => {
    const { fake, bridge, opened } = await loadPage({ visible: true });
    await bridge.notifyDesktop('Ann', 'a', 3);
    fake.emit(FOCUS, true);
    expect(opened).toEqual([3]);
  });

  test('a room pending when the session ends is never opened', async () => {
    const { fake, bridge, opened } = await loadPage();
    await bridge.notifyDesktop('Ann', 'a', 3);
    bridge.clearPendingRoom();
    fake.emit(FOCUS, true);
    expect(opened).toEqual([]);
  });

  test('without an opener a pending room is dropped', async () => {
    const { fake, bridge, opened } = await loadPage();
    await bridge.notifyDesktop('Ann', 'a', 3);
    bridge.setRoomOpener(null);
    fake.emit(FOCUS, true);
    bridge.setRoomOpener((id) => opened.push(id));
    bridge.openPendingRoom();
    expect(opened).toEqual([]);
  });
});

describe('focus state', () => {
  test('a focus event tracks the window, and a late start-up answer does not undo it', async () => {
    vi.resetModules();
    let answerFocused;
    const fake = installFakeShell({
      'kv/window/is_focused': () => new Promise((resolve) => (answerFocused = resolve)),
      'kv/window/is_visible': () => true,
    });
    const bridge = await import('./desktopAttention.js');
    await flush();
    fake.emit(FOCUS, false);
    answerFocused(true);
    await flush();
    await bridge.notifyDesktop('Ann', 'a', 3);
    expect(fake.commands()).toContain('flag_unread');
  });

  test('until the start-up answer comes the window counts as focused', async () => {
    vi.resetModules();
    const fake = installFakeShell({ 'kv/window/is_focused': () => new Promise(() => {}) });
    const bridge = await import('./desktopAttention.js');
    await bridge.notifyDesktop('Ann', 'a', 3);
    expect(fake.commands()).not.toContain('flag_unread');
  });
});
