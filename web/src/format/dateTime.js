const LOCALE = 'ko-KR';

// A formatter is costly to make and the message list formats every row, so each is made once,
// at its first use (by then the process has its time zone).
function once(make) {
  let made = null;
  return () => (made ??= make());
}
const timeFormat = once(() => new Intl.DateTimeFormat(LOCALE, { hour: 'numeric', minute: '2-digit' }));
const dayFormat = once(
  () => new Intl.DateTimeFormat(LOCALE, { year: 'numeric', month: 'long', day: 'numeric', weekday: 'short' }),
);

// Timestamps arrive as ISO texts or as epoch milliseconds. Anything else (absent, null,
// garbage) is "no time" rather than 1970 or an exception, so one bad record cannot break
// the whole message list.
export function parseTimestamp(value) {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value;
  if (typeof value !== 'number' && typeof value !== 'string') return null;
  if (typeof value === 'string' && value.trim() === '') return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

export function formatTime(timestamp) {
  const date = parseTimestamp(timestamp);
  if (!date) return '';
  return timeFormat().format(date);
}

export function isSameDay(a, b) {
  return (
    a.getFullYear() === b.getFullYear() &&
    a.getMonth() === b.getMonth() &&
    a.getDate() === b.getDate()
  );
}

export function formatDayLabel(timestamp) {
  const date = parseTimestamp(timestamp);
  if (!date) return '';
  const now = new Date();
  if (isSameDay(date, now)) return '오늘';
  // Built from the calendar fields, so the first of a month points at the last day of the
  // previous one and a daylight-saving change cannot skip or repeat a day.
  const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);
  if (isSameDay(date, yesterday)) return '어제';
  return dayFormat().format(date);
}

export function dayKey(timestamp) {
  const date = parseTimestamp(timestamp);
  if (!date) return '';
  return `${date.getFullYear()}-${date.getMonth()}-${date.getDate()}`;
}
