import { afterEach, describe, expect, test, vi } from 'vitest';
import { dayKey, formatDayLabel, formatTime, isSameDay, parseTimestamp } from './dateTime.js';

// A zone with daylight saving and a large offset, so local and UTC dates differ.
process.env.TZ = 'America/New_York';

const longDate = (y, m, d) =>
  new Date(y, m, d).toLocaleDateString('ko-KR', {
    year: 'numeric',
    month: 'long',
    day: 'numeric',
    weekday: 'short',
  });

describe('formatDayLabel', () => {
  afterEach(() => vi.useRealTimers());

  test.each([
    ['same local day', '2026-03-01T12:00:00-05:00', '2026-03-01T00:00:00-05:00', '오늘'],
    ['late the same local day', '2026-03-01T12:00:00-05:00', '2026-03-02T04:59:00Z', '오늘'],
    ['previous local day', '2026-03-10T09:00:00-04:00', '2026-03-09T23:59:00-04:00', '어제'],
    ['first of a month labels the last of the previous "yesterday"', '2026-03-01T08:00:00-05:00', '2026-02-28T10:00:00-05:00', '어제'],
    ['first of a year', '2026-01-01T08:00:00-05:00', '2025-12-31T22:00:00-05:00', '어제'],
    ['day after a clock change', '2026-03-09T08:00:00-04:00', '2026-03-08T01:00:00-05:00', '어제'],
    ['two days back', '2026-03-01T08:00:00-05:00', '2026-02-27T10:00:00-05:00', longDate(2026, 1, 27)],
    ['UTC date is yesterday, local date is two days back', '2026-03-02T08:00:00-05:00', '2026-03-01T03:00:00Z', longDate(2026, 1, 28)],
    ['epoch milliseconds', '2026-03-01T08:00:00-05:00', Date.parse('2026-03-01T07:00:00-05:00'), '오늘'],
    ['absent', '2026-03-01T08:00:00-05:00', undefined, ''],
    ['null', '2026-03-01T08:00:00-05:00', null, ''],
    ['unparsable', '2026-03-01T08:00:00-05:00', 'not a time', ''],
  ])('%s', (_, now, timestamp, label) => {
    vi.useFakeTimers({ now: new Date(now), toFake: ['Date'] });
    expect(formatDayLabel(timestamp)).toBe(label);
  });
});

describe('dayKey', () => {
  test.each([
    ['counts months from 0 without leading zeros', '2026-01-05T10:00:00-05:00', '2026-0-5'],
    ['uses the local date, not UTC', '2026-03-01T03:00:00Z', '2026-1-28'],
    ['last day of a year', '2025-12-31T23:59:59-05:00', '2025-11-31'],
    ['absent', undefined, ''],
    ['unparsable', 'yesterday-ish', ''],
  ])('%s', (_, timestamp, key) => {
    expect(dayKey(timestamp)).toBe(key);
  });

  test('a message a minute after local midnight gets another key', () => {
    expect(dayKey('2026-03-01T23:59:30-05:00')).not.toBe(dayKey('2026-03-02T00:00:30-05:00'));
  });
});

describe('formatTime', () => {
  test.each([undefined, null, '', 'garbage', {}, true])('formats %o as an empty text', (value) => {
    expect(formatTime(value)).toBe('');
  });

  test('formats a valid time in local time', () => {
    const text = formatTime('2026-03-01T20:05:00Z');
    expect(text).toBe(new Date(2026, 2, 1, 15, 5).toLocaleTimeString('ko-KR', { hour: 'numeric', minute: '2-digit' }));
  });
});

test('isSameDay compares local calendar dates', () => {
  expect(isSameDay(new Date(2026, 2, 1, 0, 0), new Date(2026, 2, 1, 23, 59))).toBe(true);
  expect(isSameDay(new Date(2026, 2, 1), new Date(2026, 3, 1))).toBe(false);
  expect(isSameDay(new Date(2026, 2, 1), new Date(2027, 2, 1))).toBe(false);
});

test('parseTimestamp refuses values that are not times', () => {
  expect(parseTimestamp(null)).toBeNull();
  expect(parseTimestamp(0)).toEqual(new Date(0));
});
