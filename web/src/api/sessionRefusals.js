// The API layer's one word about the session to the rest of the page: a request was refused
// because the session is no longer good. Whether that ends the session, and where the page
// goes then, is for the page's routes to decide (routes/sessionEnd.js).
const listeners = new Set();

// Answers the function that stops listening.
export function onSessionRefused(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function announceSessionRefused(error) {
  for (const listener of [...listeners]) listener(error);
}
