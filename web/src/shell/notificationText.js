// A desktop notification shows a line or two of title and a few lines of body; longer texts
// only cost the message bus. The native side caps as well.
export const NOTIFICATION_TITLE_LIMIT = 128;
export const NOTIFICATION_BODY_LIMIT = 1024;

// At most `limit` characters (code points), cut between characters, so a pair of surrogates
// that makes one character is kept or dropped whole.
export function capText(text, limit) {
  // A text never has more characters than UTF-16 units.
  if (text.length <= limit) return text;
  let characters = 0;
  let end = 0;
  for (const character of text) {
    if (characters === limit) break;
    characters += 1;
    end += character.length;
  }
  return text.slice(0, end);
}
