import { render, waitFor } from '@testing-library/react';
import { expect, test } from 'vitest';
import { MessageText } from './MessageText.jsx';

// What reading the element gives: a block ends its line, as it does on the screen and in a copy.
const readBack = (element) =>
  [...element.childNodes].map((node) => node.textContent + (node.nodeName === 'DIV' ? '\n' : '')).join('');

test.each([
  ['a short text', '안녕하세요\n반가워요'],
  ['a long text of one line', '가나다 '.repeat(3000)],
  ['a long text of many lines, blank ones among them', Array.from({ length: 3000 }, (_, i) => (i % 7 ? `줄 ${i} 가나다라` : '')).join('\n')],
])('%s reads back as itself once its blocks have settled in', async (_name, text) => {
  const { container } = render(<MessageText text={text} />);
  const element = container.firstElementChild;
  await waitFor(() => expect(element.querySelectorAll('.deferred-text')).toHaveLength(0));
  expect(readBack(element)).toBe(text);
});

test('a long text of many lines is laid out from its end first', () => {
  const text = Array.from({ length: 3000 }, (_, i) => `줄 ${i} 가나다라`).join('\n');
  const { container } = render(<MessageText text={text} />);
  const blocks = [...container.firstElementChild.children];
  expect(blocks.length).toBeGreaterThan(2);
  // Until the first paint only the view decides what is laid out.
  expect(blocks.every((block) => block.classList.contains('deferred-text'))).toBe(true);
});
