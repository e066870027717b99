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
