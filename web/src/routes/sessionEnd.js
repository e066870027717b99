import { onSessionRefused } from '../api/sessionRefusals.js';
import { clearStoredSession } from '../api/storedSession.js';
import { pagePaths } from './pagePaths.js';

// Routes match without regard to letter case, so "/LOGIN" shows the login screen too, where a
// refused sign-in must not end the session.
export function isOnLoginScreen(path) {
  return typeof path === 'string' && path.toLowerCase().startsWith(pagePaths.login);
}

const browserPath = () => globalThis.location?.pathname ?? '';
// A full load, not a route change: nothing of the screens' state survives it.
export const loadLoginDocument = () => globalThis.location.assign(pagePaths.login);

// A refused session ends it anywhere but on the login screen: the stored session goes and the
// login page is loaded as a new document, so nothing of the ended session's state survives.
// The current path and the way the login page is loaded are parameters so that this runs
// outside a browser too. Answers the function that stops it.
export function endSessionWhenRefused({ currentPath = browserPath, loadLogin = loadLoginDocument } = {}) {
  return onSessionRefused(() => {
    if (isOnLoginScreen(currentPath())) return;
    clearStoredSession();
    loadLogin();
  });
}
