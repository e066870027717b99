import { act, fireEvent, render, screen } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { SHELL_COMMANDS } from '../shell/commands.js';
import { installFakeShell } from '../test/fakeShell.js';
import { UPDATE_STALL_MS, UpdateBanner } from './UpdateBanner.jsx';

const CHECK = SHELL_COMMANDS.check_for_update;
const INSTALL = SHELL_COMMANDS.install_update;
const RESTART = SHELL_COMMANDS.restart_app;
const FAILED = '업데이트 설치에 실패했습니다.';

const offered = (version = '0.2.0') => ({
  version,
  currentVersion: '0.1.25',
  date: '2026-12-01T10:00:00Z',
  body: 'notes',
  rawJson: {},
  handle: 41,
});
const deferred = () => {
  let resolve;
  let reject;
  const promise = new Promise((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
};
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

// The banner sits first in a column frame, as in the page; "no room" means no element at all.
function renderFrame() {
  const { container } = render(
    <StrictMode>
      <UpdateBanner />
      <div className="app-screen" />
    </StrictMode>,
  );
  return container;
}

afterEach(() => {
  delete globalThis.__KELVO_SHELL__;
});

describe('check', () => {
  test('outside the shell nothing is asked and nothing is shown', async () => {
    const container = renderFrame();
    await settle();
    expect(container.firstChild).toHaveClass('app-screen');
  });

  test.each([
    ['no update', null],
    ['an answer without a version', { handle: 3 }],
    ['a failed check', () => Promise.reject('Command kv/updater/check not supported')],
  ])('%s shows nothing and takes no room', async (_name, answer) => {
    const shell = installFakeShell({ [CHECK]: answer });
    const container = renderFrame();
    await settle();
    expect(container.querySelector('.update-banner')).toBeNull();
    expect(container.firstChild).toHaveClass('app-screen');
    expect(shell.commands()).toEqual([CHECK]);
  });

  test.each(['0.2.0', 'v1.0.0-rc.1+build.7', '2026.12'])('version %s is shown exactly, once per mount', async (version) => {
    const shell = installFakeShell({ [CHECK]: offered(version) });
    const container = renderFrame();
    const button = await screen.findByRole('button', { name: '지금 업데이트' });
    const bar = container.firstChild;
    expect(bar).toHaveClass('update-banner');
    expect(bar.querySelector('span').textContent).toBe(`새 버전 ${version}이(가) 있습니다.`);
    expect(button).toBeEnabled();
    expect(shell.commands()).toEqual([CHECK]);
  });
});

describe('install', () => {
  test('installs with the kept handle on a channel, then restarts; no second install meanwhile', async () => {
    const installing = deferred();
    const shell = installFakeShell({ [CHECK]: offered(), [INSTALL]: () => installing.promise });
    renderFrame();
    fireEvent.click(await screen.findByRole('button', { name: '지금 업데이트' }));

    const button = screen.getByRole('button', { name: '설치 중...' });
    expect(button).toBeDisabled();
    fireEvent.click(button);
    expect(shell.commands()).toEqual([CHECK, INSTALL]);
    const { args } = shell.calls[1];
    expect(args.handle).toBe(41);
    expect(shell.callbacks.has(args.onEvent)).toBe(true);
    // The banner listens to nothing the channel says.
    shell.callbacks.get(args.onEvent)({ kind: 'chunk', length: 10 });

    await act(async () => installing.resolve(null));
    expect(shell.commands()).toEqual([CHECK, INSTALL, RESTART]);
    expect(shell.callbacks.size).toBe(0);
    expect(screen.getByRole('button', { name: '설치 중...' })).toBeDisabled();
  });

  test.each([
    ['the install fails', { [INSTALL]: () => Promise.reject('signature does not verify') }, [CHECK, INSTALL]],
    ['the restart fails', { [RESTART]: () => Promise.reject('restart failed') }, [CHECK, INSTALL, RESTART]],
  ])('when %s the bar holds the failure text alone, for good', async (_name, answers, sent) => {
    const shell = installFakeShell({ [CHECK]: offered(), ...answers });
    const container = renderFrame();
    fireEvent.click(await screen.findByRole('button', { name: '지금 업데이트' }));
    await settle();

    const bar = container.firstChild;
    expect(bar).toHaveClass('update-banner');
    expect(bar.children).toHaveLength(1);
    expect(bar.firstChild.tagName).toBe('SPAN');
    expect(bar.textContent).toBe(FAILED);
    expect(screen.queryByRole('button')).toBeNull();
    expect(shell.commands()).toEqual(sent);
    expect(shell.callbacks.size).toBe(0);
  });

  test('a download that goes silent is given up: the failure text, and the channel is freed', async () => {
    const shell = installFakeShell({ [CHECK]: offered(), [INSTALL]: () => new Promise(() => {}) });
    const container = renderFrame();
    fireEvent.click(await screen.findByRole('button', { name: '지금 업데이트' }));
    const { onEvent } = shell.calls[1].args;
    vi.useFakeTimers();
    try {
      // Each word of progress puts the deadline off.
      for (let i = 0; i < 3; i++) {
        await act(async () => vi.advanceTimersByTime(UPDATE_STALL_MS - 1000));
        shell.callbacks.get(onEvent)({ kind: 'chunk', length: 1 });
      }
      expect(screen.getByRole('button', { name: '설치 중...' })).toBeDisabled();
      await act(async () => vi.advanceTimersByTime(UPDATE_STALL_MS));
    } finally {
      vi.useRealTimers();
    }
    expect(container.firstChild.textContent).toBe(FAILED);
    expect(shell.commands()).toEqual([CHECK, INSTALL]);
    expect(shell.callbacks.size).toBe(0);
  });
});
