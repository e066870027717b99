import { asText } from '../format/asText.js';

// What a chat event shows as toast and desktop notification: always plain text, so a field
// of the wrong kind can neither break the toast nor get a notification refused.
export function previewText(event) {
  if (event.type === 'file') return `📎 ${asText(event.fileName)}`;
  return asText(event.body);
}
