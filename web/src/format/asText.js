// Fields of live events are whatever the server sent; only strings and numbers are shown,
// so an object in a text field can neither break the list nor turn into markup.
export function asText(value) {
  if (typeof value === 'string') return value;
  if (typeof value === 'number') return String(value);
  return '';
}
