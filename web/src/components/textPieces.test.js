import { describe, expect, test } from 'vitest';
import { textBlocks, textPieces } from './textPieces.js';

describe('textPieces', () => {
  test.each([
    ['a short text is one piece', 'abc', 10, ['abc']],
    ['exactly the length is one piece', 'abcdefghij', 10, ['abcdefghij']],
    ['cuts after the last line break in reach', 'abcdefg\nhijkl', 10, ['abcdefg\n', 'hijkl']],
    ['a line break too early gives way to a space', 'ab\ncdef ghijk', 10, ['ab\ncdef ', 'ghijk']],
    ['no break at all: cut at the length', 'abcdefghijklmnop', 10, ['abcdefghij', 'klmnop']],
    ['a surrogate pair stays whole', 'abcdefghi😀jk', 10, ['abcdefghi', '😀jk']],
  ])('%s', (_name, text, length, pieces) => {
    expect(textPieces(text, length)).toEqual(pieces);
  });

  test('a long text of mixed lines joins back to itself in pieces within the length', () => {
    const text = Array.from({ length: 3000 }, (_, i) => `줄 ${i} ${'가나다 '.repeat(i % 40)}😀`).join('\n');
    const pieces = textPieces(text);
    expect(pieces.join('')).toBe(text);
    expect(pieces.length).toBeGreaterThan(1);
    expect(Math.max(...pieces.map((p) => p.length))).toBeLessThanOrEqual(2000);
    expect(Math.min(...pieces.slice(0, -1).map((p) => p.length))).toBeGreaterThan(1000);
  });
});

describe('textBlocks', () => {
  test.each([
    ['a short text is one block of one piece', 'abc', 10, [['abc']]],
    ['a line break ending a piece ends its block', 'abcdefg\nhijkl', 10, [['abcdefg'], ['hijkl']]],
    ['a break after a space stays inside the block', 'ab\ncdef ghijk', 10, [['ab\ncdef ', 'ghijk']]],
    ['a blank line keeps its break', 'abcdef\n\nghijk', 10, [['abcdef\n\n', 'ghijk']]],
    ['the break ending the text stays', 'abcdefgh\nabcdefgh\n', 10, [['abcdefgh'], ['abcdefgh\n']]],
  ])('%s', (_name, text, length, blocks) => {
    expect(textBlocks(text, length)).toEqual(blocks);
  });

  test('a long text of mixed lines, blank ones among them, joins back to itself', () => {
    const text = Array.from({ length: 3000 }, (_, i) => (i % 11 === 5 ? '' : `줄 ${i} ${'가나다 '.repeat(i % 40)}`)).join('\n');
    const blocks = textBlocks(text);
    expect(blocks.map((pieces) => pieces.join('')).join('\n')).toBe(text);
    expect(blocks.length).toBeGreaterThan(1);
    expect(blocks.flat().every((piece) => piece.length <= 2000)).toBe(true);
  });
});
