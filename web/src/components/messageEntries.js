import { dayKey, formatDayLabel } from '../format/dateTime.js';

// A message's day, read once per record: a live message rebuilds the entry list, and reading
// every timestamp again each time would grow with the room.
const dayOfMessage = new WeakMap();
function dayOf(message) {
  let day = dayOfMessage.get(message);
  if (day === undefined) {
    day = dayKey(message.sentAt);
    dayOfMessage.set(message, day);
  }
  return day;
}

// The list's entries in order: a day divider before the first message of each local day (a
// message without a readable time announces none), then the message's row.
export function messageEntries(messages) {
  const entries = [];
  let previousDay = null;
  messages.forEach((message, index) => {
    const day = dayOf(message);
    if (index === 0 || day !== previousDay) {
      const label = formatDayLabel(message.sentAt);
      if (label) entries.push({ key: `day:${message.id}`, label });
    }
    entries.push({ key: message.id, message });
    previousDay = day;
  });
  return entries;
}
