// A profile answer replaces the stored user whole, and the headings, the own-message test and
// the realtime credentials read it; an answer without those fields would break them all.
export function isUserRecord(value) {
  return (
    value !== null &&
    typeof value === 'object' &&
    !Array.isArray(value) &&
    value.id !== undefined &&
    value.id !== null &&
    typeof value.email === 'string' &&
    typeof value.displayName === 'string'
  );
}
