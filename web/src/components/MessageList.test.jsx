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
