// Room ids as the page reads them from text (a path, a topic): decimal digits only, leading
// zeros allowed. A number beyond what a JSON number holds exactly would name some other room,
// so it counts as none.
const DIGITS = /^[0-9]+$/;
const LARGEST = BigInt(Number.MAX_SAFE_INTEGER);

export function parseRoomId(text) {
  if (typeof text !== 'string' || !DIGITS.test(text)) return null;
  if (BigInt(text) > LARGEST) return null;
  return Number(text);
}

// Whether a value from outside (a server answer, an event payload) is a usable room id.
export function isRoomId(value) {
  return Number.isSafeInteger(value) && value >= 0;
}
