import { test, expect } from 'vitest';
import { formatFileSize } from './fileSize.js';

test.each([
  [0, '0 B'],
  [1023, '1023 B'],
  [1024, '1.0 KB'],
  [1536, '1.5 KB'],
  [1_048_575, '1024.0 KB'],
  [1_048_576, '1.0 MB'],
  [5 * 1024 ** 3, '5120.0 MB'],
])('formatFileSize(%d) is %s', (size, text) => {
  expect(formatFileSize(size)).toBe(text);
});

test.each([undefined, null, NaN, Infinity, -1, '1024'])('formatFileSize(%s) shows no size', (size) => {
  expect(formatFileSize(size)).toBe('');
});
