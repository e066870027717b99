import { Fragment, useEffect, useRef } from 'react';
import { dayKey, formatDayLabel } from '../format/dateTime.js';
import { MessageRow } from './MessageRow.jsx';

export function MessageList({ messages, userId }) {
  const end = useRef(null);

  // Every new list (history or a live message) scrolls to the end, even when the user had
  // scrolled up.
  useEffect(() => {
    end.current?.scrollIntoView?.({ behavior: 'smooth' });
  }, [messages]);

  return (
    <div className="message-list">
      {messages.map((message, index) => {
        const startsDay = index === 0 || dayKey(message.sentAt) !== dayKey(messages[index - 1].sentAt);
        // A message without a readable time has no day to announce.
        const label = startsDay ? formatDayLabel(message.sentAt) : '';
        return (
          <Fragment key={message.id}>
            {label && <div className="date-divider">{label}</div>}
            <MessageRow message={message} mine={message.senderUserId === userId} />
          </Fragment>
        );
      })}
      <div ref={end} />
    </div>
  );
}
