// A very long text laid out as one text node costs the web view far more than its length:
// pieces of a few thousand characters keep the cost in proportion. Joined, the pieces are the
// text exactly, so what shows and what is copied do not change.
export const PIECE_LENGTH = 2000;

const isHighSurrogate = (code) => code >= 0xd800 && code <= 0xdbff;

// Cuts after a line break where one is near the end of a piece, else after a space, else at the
// piece length (never between the two halves of a surrogate pair).
export function textPieces(text, pieceLength = PIECE_LENGTH) {
  if (text.length <= pieceLength) return [text];
  const pieces = [];
  let start = 0;
  while (text.length - start > pieceLength) {
    const limit = start + pieceLength;
    const lowest = start + pieceLength / 2;
    let cut = text.lastIndexOf('\n', limit - 1) + 1;
    if (cut <= lowest) cut = text.lastIndexOf(' ', limit - 1) + 1;
    if (cut <= lowest) cut = isHighSurrogate(text.charCodeAt(limit - 1)) ? limit - 1 : limit;
    pieces.push(text.slice(start, cut));
    start = cut;
  }
  pieces.push(text.slice(start));
  return pieces;
}

// The pieces gathered into blocks, each block a list of pieces. Where a piece ends in a line
// break after some text, that break becomes the end of its block instead: the lines are the
// same, and reading and copying put a line break at a block's end. A blank line (a break after
// a break) and the text's very end are left inside a block, where they keep their line. Joined
// with line breaks, the blocks are the text exactly.
export function textBlocks(text, pieceLength = PIECE_LENGTH) {
  const pieces = textPieces(text, pieceLength);
  const blocks = [[]];
  pieces.forEach((piece, index) => {
    const endsBlock =
      index < pieces.length - 1 && piece.length > 1 && piece.endsWith('\n') && piece.at(-2) !== '\n';
    blocks.at(-1).push(endsBlock ? piece.slice(0, -1) : piece);
    if (endsBlock) blocks.push([]);
  });
  return blocks;
}
