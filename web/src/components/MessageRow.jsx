import { memo } from 'react';
import { asText } from '../format/asText.js';
import { formatTime } from '../format/dateTime.js';
import { Avatar } from './Avatar.jsx';
import { FileBubble } from './FileBubble.jsx';
import { MessageText } from './MessageText.jsx';

// Memoised: a message record never changes once shown, so a new message renders only its own
// row. `ref` and `index` let the windowed list measure the row.
export const MessageRow = memo(function MessageRow({ message, mine, ref, index }) {
  // The stylesheet styles each level of an own row through its own "mine" class.
  const withMine = (className) => (mine ? `${className} mine` : className);
  const isFile = message.messageType === 'file' && message.file;
  const senderName = asText(message.senderDisplayName);
  return (
    <div className={withMine('bubble-row')} ref={ref} data-index={index}>
      {!mine && (
        <Avatar
          userId={message.senderUserId}
          avatarUrl={message.senderAvatarUrl}
          displayName={senderName}
          size={32}
        />
      )}
      <div className={withMine('bubble-group')}>
        {!mine && <div className="sender">{senderName}</div>}
        <div className={withMine('bubble-with-time')}>
          <div className={withMine('bubble')}>
            {isFile ? <FileBubble file={message.file} /> : <MessageText text={asText(message.body)} />}
          </div>
          <span className="message-time">{formatTime(message.sentAt)}</span>
        </div>
      </div>
    </div>
  );
});
