// The first code point, not the first UTF-16 unit, so an emoji or a rare Hangul syllable
// outside the basic plane is shown whole rather than as half a surrogate pair.
export function avatarLetter(displayName) {
  if (typeof displayName !== 'string' || displayName === '') return '';
  const [first] = displayName;
  return first.toUpperCase();
}
