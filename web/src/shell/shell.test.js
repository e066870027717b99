import { afterEach, describe, expect, test } from 'vitest';
import { installFakeShell } from '../test/fakeShell.js';
import { SHELL_COMMANDS, APP_COMMANDS, SHELL_EVENTS } from './commands.js';
import { invoke, isDesktopShell } from './transport.js';
import { listenEvent, unlistenEvent, OWN_WINDOW } from './events.js';
import { sendRoomNotification } from './appCommands.js';
import { capText } from './notificationText.js';
import { pickSavePath } from './saveDialog.js';
import { writeFileBytes } from './fileWrite.js';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

const bridgeDoc = readFileSync(resolve(import.meta.dirname, '../../../docs/bridge.md'), 'utf8');

afterEach(() => {
  delete globalThis.__KELVO_SHELL__;
});

describe('presence', () => {
  test('a plain browser has no shell and sends nothing', async () => {
    expect(isDesktopShell()).toBe(false);
    await expect(invoke(SHELL_COMMANDS.show_window)).rejects.toThrow();
  });

  test('a transport that throws still gives a rejected promise', async () => {
    globalThis.__KELVO_SHELL__ = {
      invoke() {
        throw new Error('boom');
      },
    };
    expect(isDesktopShell()).toBe(true);
    await expect(invoke(SHELL_COMMANDS.show_window)).rejects.toThrow('boom');
  });
});

// The catalogue is the contract the shell grants against; every identifier in it must be the
// one the bridge document names for that page operation.
test('catalogue matches the bridge document', () => {
  for (const [operation, identifier] of Object.entries(SHELL_COMMANDS)) {
    expect(bridgeDoc).toContain(`| \`${operation}\` | \`${identifier}\` |`);
  }
  for (const command of Object.values(APP_COMMANDS)) {
    expect(bridgeDoc).toContain(`| \`${command}\` |`);
  }
  for (const event of Object.values(SHELL_EVENTS)) {
    expect(bridgeDoc).toContain(`| \`${event}\` |`);
  }
});

describe('events', () => {
  test('a listener gets the payload and unlistening frees its callback', async () => {
    const shell = installFakeShell();
    const got = [];
    const id = await listenEvent(SHELL_EVENTS.window_focus, (p) => got.push(p), OWN_WINDOW);
    expect(shell.calls[0].args).toMatchObject({
      event: 'kv/window-focus',
      target: { kind: 'window', label: 'main' },
    });
    shell.emit('kv/window-focus', false);
    shell.emit('other', true);
    expect(got).toEqual([false]);

    await unlistenEvent(SHELL_EVENTS.window_focus, id);
    expect(shell.callbacks.size).toBe(0);
  });

  test('a refused listen frees its callback', async () => {
    const shell = installFakeShell({
      [SHELL_COMMANDS.listen_event]: () => {
        throw 'not allowed';
      },
    });
    await expect(listenEvent('notification-clicked', () => {})).rejects.toBe('not allowed');
    expect(shell.callbacks.size).toBe(0);
  });
});

describe('commands', () => {
  test.each([
    ['texts kept', { title: 'Ann', body: 'hi', roomId: 3 }, { title: 'Ann', body: 'hi', roomId: 3 }],
    ['missing texts become empty', { roomId: 3 }, { title: '', body: '', roomId: 3 }],
    ['non-text becomes empty', { title: null, body: 5, roomId: 3 }, { title: '', body: '', roomId: 3 }],
    ['texts at their limits stay whole', { title: 'T'.repeat(128), body: '가'.repeat(1024), roomId: 3 },
      { title: 'T'.repeat(128), body: '가'.repeat(1024), roomId: 3 }],
    // Megabytes of text would only cost the message bus, which drops a connection over its limit.
    ['longer texts are cut to their limits', { title: 'T'.repeat(5000), body: 'b'.repeat(3 * 1024 * 1024), roomId: 3 },
      { title: 'T'.repeat(128), body: 'b'.repeat(1024), roomId: 3 }],
    ['a character of two UTF-16 units counts once and is never split',
      { title: `${'x'.repeat(127)}😀😀`, body: '😀'.repeat(1025), roomId: 3 },
      { title: `${'x'.repeat(127)}😀`, body: '😀'.repeat(1024), roomId: 3 }],
  ])('send_room_notification: %s', async (_name, input, sent) => {
    const shell = installFakeShell();
    await sendRoomNotification(input);
    expect(shell.calls).toEqual([
      { command: 'send_room_notification', args: sent, options: {} },
    ]);
  });

  test.each([
    ['a chosen path', '/home/u/a.txt', '/home/u/a.txt'],
    ['cancel', null, null],
    ['no answer', undefined, null],
  ])('save dialog: %s', async (_name, answer, expected) => {
    const shell = installFakeShell({ [SHELL_COMMANDS.pick_save_path]: () => answer });
    expect(await pickSavePath('a.txt')).toBe(expected);
    expect(shell.calls[0]).toMatchObject({
      command: 'kv/dialog/save',
      args: { defaultPath: 'a.txt' },
    });
  });

  test('file write sends the raw bytes with the path in the headers', async () => {
    const shell = installFakeShell();
    await writeFileBytes('/tmp/a.bin', new Uint8Array([1, 2, 3]).buffer);
    const [call] = shell.calls;
    expect(call.command).toBe('kv/fs/write_file');
    expect(call.args).toBeInstanceOf(Uint8Array);
    expect([...call.args]).toEqual([1, 2, 3]);
    expect(call.options).toEqual({ headers: { path: '/tmp/a.bin' } });
  });
});

describe('capText', () => {
  test.each([
    ['short text', 'abc', 5, 'abc'],
    ['cut between characters', 'abcdef', 4, 'abcd'],
    ['a pair of surrogates right at the cut is dropped whole', 'ab😀c', 3, 'ab😀'],
    ['a pair of surrogates just past the cut is dropped whole', 'abc😀', 3, 'abc'],
    ['a lone surrogate counts as one character', 'a\uD800bc', 2, 'a\uD800'],
    ['limit zero', 'abc', 0, ''],
  ])('%s', (_, text, limit, expected) => {
    expect(capText(text, limit)).toBe(expected);
  });
});
