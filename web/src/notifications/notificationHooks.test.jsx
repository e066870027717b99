import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { TOAST_LIFETIME_MS, useToasts } from './useToasts.js';
import { useRoomMarks } from './useRoomMarks.js';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('useToasts', () => {
  test('each toast goes after its own lifetime, or when removed before', () => {
    const { result } = renderHook(() => useToasts());
    act(() => result.current.showToast(3, 'A', 'one'));
    act(() => vi.advanceTimersByTime(1000));
    act(() => result.current.showToast(5, 'B', 'two'));
    act(() => result.current.showToast(7, 'C', 'three'));
    const [first, second, third] = result.current.toasts;
    expect(second.id).toBe(first.id + 1);
    act(() => result.current.removeToast(third.id));
    act(() => vi.advanceTimersByTime(TOAST_LIFETIME_MS - 1000));
    expect(result.current.toasts).toEqual([{ id: second.id, roomId: 5, title: 'B', body: 'two' }]);
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current.toasts).toEqual([]);
  });

  test('leaving clears the timers still running', () => {
    const { result, unmount } = renderHook(() => useToasts());
    act(() => result.current.showToast(3, 'A', 'one'));
    expect(vi.getTimerCount()).toBe(1);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('useRoomMarks', () => {
  const mount = (pathname, owner) =>
    renderHook((props) => useRoomMarks(props.pathname, props.owner), { initialProps: { pathname, owner } });
  const marks = (result) => [...result.current.unreadRoomIds];

  test('the room on screen follows the path, and entering a room clears its mark only', () => {
    const { result, rerender } = mount('/rooms', 1);
    act(() => result.current.markUnread(3));
    act(() => result.current.markUnread(5));
    expect(result.current.isRoomOnScreen(3)).toBe(false);
    rerender({ pathname: '/rooms/3', owner: 1 });
    expect(result.current.isRoomOnScreen(3)).toBe(true);
    expect(marks(result)).toEqual([5]);
  });

  test.each([
    ['the same user with a new record or token keeps the marks', 1, [3]],
    ['the end of the session clears them', null, []],
    ['another user clears them', 2, []],
    ['a user id of another JSON type is another user', '1', []],
  ])('%s', (_, nextOwner, expected) => {
    const { result, rerender } = mount('/rooms', 1);
    act(() => result.current.markUnread(3));
    rerender({ pathname: '/rooms', owner: nextOwner });
    expect(marks(result)).toEqual(expected);
  });
});
