import { Fragment, useEffect, useMemo, useState } from 'react';
import { afterNextPaint } from '../schedule/afterNextPaint.js';
import { textBlocks } from './textPieces.js';

// How many of a long text's blocks are settled in per turn of the event loop once the text is
// on the screen: each costs a few milliseconds of layout, and input must get its turn between.
const BLOCKS_PER_TURN = 4;

const pieceSpans = (pieces) => pieces.map((piece, index) => <span key={index}>{piece}</span>);

// The blocks before `deferredUntil` are not laid out until they come near the view: the first
// paint of a very long text then costs what its visible part costs. Right after that paint they
// are settled in from the end up (the view opens at the end), so that the layout ends up as the
// text laid out in full, and nothing moves later when the reader scrolls up.
function useDeferredBlocks(blocks) {
  const [deferred, setDeferred] = useState({ blocks, until: blocks.length });
  const until = deferred.blocks === blocks ? deferred.until : blocks.length;
  if (deferred.blocks !== blocks) setDeferred({ blocks, until });

  useEffect(() => {
    if (until === 0) return undefined;
    const settleMore = (now) =>
      now.blocks === blocks ? { blocks, until: Math.max(0, now.until - BLOCKS_PER_TURN) } : now;
    return afterNextPaint(() => setDeferred(settleMore));
  }, [blocks, until]);

  return until;
}

// A message's text in one block; a very long one is split into pieces inside that block, and
// into blocks of its own where a line break allows (textBlocks).
export function MessageText({ text }) {
  const blocks = useMemo(() => textBlocks(text), [text]);
  const deferredUntil = useDeferredBlocks(blocks);
  if (blocks.length === 1) {
    const [pieces] = blocks;
    return <div>{pieces.length === 1 ? text : pieceSpans(pieces)}</div>;
  }
  return (
    <div>
      {blocks.map((pieces, index) => {
        const content = pieces.length === 1 ? pieces[0] : pieceSpans(pieces);
        // The last stays in the line of the text: a selection to the text's end then ends in
        // it, not after a block, which would add a line break to what is copied.
        if (index === blocks.length - 1) return <Fragment key={index}>{content}</Fragment>;
        if (index >= deferredUntil) return <div key={index}>{content}</div>;
        // Its lines, as a guess at its height until it is laid out; no width of its own.
        const lines = 1 + pieces.reduce((count, piece) => count + piece.split('\n').length - 1, 0);
        const style = { containIntrinsicSize: `auto 0px auto ${lines * 1.5}em` };
        return (
          <div key={index} className="deferred-text" style={style}>
            {content}
          </div>
        );
      })}
    </div>
  );
}
