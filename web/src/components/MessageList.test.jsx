import { render } from '@testing-library/react';
import { beforeEach, expect, test, vi } from 'vitest';
import { formatTime } from '../format/dateTime.js';
import { MessageList } from './MessageList.jsx';

// Each row formats its time once per render, so the formatter's calls count row renders.
vi.mock('../format/dateTime.js', async (importOriginal) => {
  const original = await importOriginal();
  return { ...original, formatTime: vi.fn(original.formatTime) };
});
vi.mock('../api/profileApi.js', () => ({ profileApi: { avatarBlob: vi.fn(() => new Promise(() => {})) } }));

const message = (id) => ({
  id,
  senderUserId: id % 2 ? 1 : 2,
  senderDisplayName: '밥',
  messageType: 'text',
  body: `글 ${id}`,
  sentAt: '2026-03-10T10:00:00+09:00',
  file: null,
});

beforeEach(() => {
  Element.prototype.scrollIntoView = vi.fn();
});

test('a live message renders its own row only', () => {
  const history = Array.from({ length: 50 }, (_, i) => message(i + 1));
  const { rerender } = render(<MessageList messages={history} userId={1} />);
  expect(document.querySelectorAll('.bubble-row')).toHaveLength(50);

  formatTime.mockClear();
  rerender(<MessageList messages={[...history, message(51)]} userId={1} />);
  expect(document.querySelectorAll('.bubble-row')).toHaveLength(51);
  expect(formatTime.mock.calls).toEqual([['2026-03-10T10:00:00+09:00']]);
});

// A layout jsdom lacks: the list's heights, and a scroll position that moves without its
// scroll event, as a reader's scroll does until the next frame.
function withLayout(list, { height, viewport }) {
  let top = 0;
  Object.defineProperties(list, {
    scrollHeight: { configurable: true, get: () => height },
    clientHeight: { configurable: true, get: () => viewport },
    scrollTop: {
      configurable: true,
      get: () => top,
      set: (value) => {
        top = Math.max(0, Math.min(value, height - viewport));
      },
    },
  });
  return { top: () => top, scrollBy: (delta) => (top += delta) };
}

test('a reader whose scroll up is not reported yet is left there by the next message, and taken down by his own', () => {
  const history = Array.from({ length: 50 }, (_, i) => message(i + 1));
  const { container, rerender } = render(<MessageList messages={[]} userId={1} />);
  const view = withLayout(container.querySelector('.message-list'), { height: 5000, viewport: 500 });
  rerender(<MessageList messages={history} userId={1} />);
  expect(view.top()).toBe(4500);

  view.scrollBy(-2500);
  Element.prototype.scrollIntoView.mockClear();
  const another = [...history, message(52)];
  rerender(<MessageList messages={another} userId={1} />);
  expect(Element.prototype.scrollIntoView).not.toHaveBeenCalled();
  expect(view.top()).toBe(2000);

  rerender(<MessageList messages={[...another, message(53)]} userId={1} />);
  expect(view.top()).toBe(4500);
});
