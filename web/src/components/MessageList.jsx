import { elementScroll, measureElement, useVirtualizer } from '@tanstack/react-virtual';
import { useLayoutEffect, useMemo, useRef } from 'react';
import { messageEntries } from './messageEntries.js';
import { MessageRow } from './MessageRow.jsx';

// The list's padding above and below and the gap between its children live here, not in the
// stylesheet: the windowed layout adds them up, and must come to exactly what the full list
// would be.
const PADDING_TOP = 8;
const PADDING_BOTTOM = 50;
const GAP = 6;
const LIST_SPACING = Object.freeze({ paddingTop: PADDING_TOP, paddingBottom: PADDING_BOTTOM, gap: GAP });
// A guess for rows not yet measured; measuring corrects it as they come into view.
const ESTIMATED_HEIGHT = 56;
const OVERSCAN = 8;
// How close to the end still counts as "at the bottom".
const NEAR_END = 24;
// A smooth follow in flight is aimed again, not cut short, when rows change size meanwhile.
const SMOOTH_FOLLOW_MS = 600;

// A divider's margins belong to its place in the list, though the box leaves them out.
function measureWithMargins(element, entry, instance) {
  const style = getComputedStyle(element);
  const margins = (parseFloat(style.marginTop) || 0) + (parseFloat(style.marginBottom) || 0);
  return measureElement(element, entry, instance) + margins;
}

const spacerStyle = (height) => ({ height, flexShrink: 0 });

// Only the rows near the visible part are in the document; spacers above and below stand for
// the rest, so the list scrolls as if every row were there. Without a layout (no height to
// window into) every row is rendered.
export function MessageList({ messages, userId }) {
  const list = useRef(null);
  const end = useRef(null);
  const entries = useMemo(() => messageEntries(messages), [messages]);

  // Following: the view stays at the end while the user is there; scrolling up leaves it
  // where it is, scrolling back down to the end follows again. A scroll is reported by its
  // event only with the next frame, and a render can come first: so the position is read
  // again before every decision, and `lastTop` moves with the list's own corrections, which
  // are not the reader's.
  const following = useRef(true);
  const lastTop = useRef(0);
  const smoothSince = useRef(-Infinity);
  const shownList = useRef(null);
  const readPosition = () => {
    const element = list.current;
    const fromEnd = element.scrollHeight - element.scrollTop - element.clientHeight;
    if (fromEnd <= NEAR_END) following.current = true;
    else if (element.scrollTop < lastTop.current) following.current = false;
    lastTop.current = element.scrollTop;
  };
  const scrollTo = (offset, options, instance) => {
    const element = instance.scrollElement;
    if (!element) return;
    const from = element.scrollTop;
    // A correction for a row measured above the view moves the view by that row's change from
    // where it stands now; the virtualizer's own idea of where that is dates from the last
    // scroll event, and writing from it would undo a reader's scroll not yet reported.
    elementScroll(options.adjustments ? from : offset, options, instance);
    lastTop.current += element.scrollTop - from;
  };

  const virtualizer = useVirtualizer({
    count: entries.length,
    getScrollElement: () => list.current,
    scrollToFn: scrollTo,
    getItemKey: (index) => entries[index].key,
    estimateSize: () => ESTIMATED_HEIGHT,
    measureElement: measureWithMargins,
    overscan: OVERSCAN,
    gap: GAP,
    paddingStart: PADDING_TOP,
    // The gap before the end marker, and the padding below it.
    paddingEnd: GAP + PADDING_BOTTOM,
  });
  const windowed = virtualizer.getSize() > 0;
  const shown = windowed
    ? virtualizer.getVirtualItems()
    : entries.map((_, index) => ({ index, start: 0, end: 0 }));
  // Spacers in the flow of the list, each followed by a gap like any child: the one above
  // ends where the first shown entry starts, the one below covers the entries after the last.
  const totalSize = virtualizer.getTotalSize();
  const first = shown[0];
  const final = shown[shown.length - 1];
  const above = windowed && first && first.index > 0 ? first.start - PADDING_TOP - GAP : null;
  const below =
    windowed && final && final.index < entries.length - 1
      ? totalSize - (GAP + PADDING_BOTTOM) - final.end - GAP
      : null;

  useLayoutEffect(() => {
    const element = list.current;
    const before = shownList.current;
    const opened = before === null || before.length === 0 || before[0] !== messages[0];
    shownList.current = messages;
    if (messages.length === 0) return;
    if (!opened) readPosition();
    const newest = messages[messages.length - 1];
    const ownArrival = !opened && newest !== before[before.length - 1] && newest.senderUserId === userId;
    // A room opens at its newest message at once, not by scrolling through its history, and
    // rows measured as they appear keep it there at once too. A reader further up who sent a
    // message himself is taken to it the same way: he expects to see what he sent.
    const jump = opened || (ownArrival && !following.current);
    if (jump) {
      following.current = true;
      element.scrollTop = element.scrollHeight;
      lastTop.current = element.scrollTop;
    }
    if (!following.current) return;
    smoothSince.current = jump ? -Infinity : performance.now();
    end.current?.scrollIntoView?.({ behavior: 'smooth' });
  }, [messages, userId]);

  // Rows measured after they appear change the list's height: keep the end in view.
  useLayoutEffect(() => {
    if (!windowed) return;
    readPosition();
    if (!following.current) return;
    if (performance.now() - smoothSince.current < SMOOTH_FOLLOW_MS) {
      end.current?.scrollIntoView?.({ behavior: 'smooth' });
    } else {
      list.current.scrollTop = list.current.scrollHeight;
      lastTop.current = list.current.scrollTop;
    }
  }, [totalSize, windowed]);

  return (
    <div className="message-list" style={LIST_SPACING} ref={list} onScroll={readPosition}>
      {above !== null && <div style={spacerStyle(above)} />}
      {shown.map(({ index }) => {
        const entry = entries[index];
        const measure = windowed ? virtualizer.measureElement : undefined;
        if (!entry.message) {
          return (
            <div key={entry.key} className="date-divider" ref={measure} data-index={index}>
              {entry.label}
            </div>
          );
        }
        return (
          <MessageRow
            key={entry.key}
            ref={measure}
            index={index}
            message={entry.message}
            mine={entry.message.senderUserId === userId}
          />
        );
      })}
      {below !== null && <div style={spacerStyle(below)} />}
      <div ref={end} />
    </div>
  );
}
