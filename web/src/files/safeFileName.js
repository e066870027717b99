// A file name from the server is only a suggestion for the save dialog and the browser's
// download: it must not climb out of the chosen folder, name a device or carry characters
// that a file system refuses.
const FALLBACK = 'download';
const CONTROL = /[\p{Cc}\u202A-\u202E\u2066-\u2069]/gu;
const RESERVED = /[<>:"/\\|?*]/g;
const DEVICE = /^(con|prn|aux|nul|com[0-9]|lpt[0-9])$/i;

export function safeFileName(name) {
  if (typeof name !== 'string') return FALLBACK;
  const lastComponent = name.split(/[/\\]/).pop();
  let cleaned = lastComponent.replace(CONTROL, '').replace(RESERVED, '_');
  cleaned = cleaned.replace(/[. ]+$/u, '');
  // A leading dot would save a hidden file, which the user would not find where he saved it.
  cleaned = cleaned.replace(/^\.+/u, '');
  if (cleaned === '') return FALLBACK;
  const stem = cleaned.split('.')[0].trimEnd();
  if (DEVICE.test(stem)) cleaned = `_${cleaned}`;
  return cleaned;
}
