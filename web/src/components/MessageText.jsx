import { textPieces } from './textPieces.js';

// A message's text in one block; a very long one is split into pieces inside that block.
export function MessageText({ text }) {
  const pieces = textPieces(text);
  if (pieces.length === 1) return <div>{text}</div>;
  return (
    <div>
      {pieces.map((piece, index) => (
        <span key={index}>{piece}</span>
      ))}
    </div>
  );
}
