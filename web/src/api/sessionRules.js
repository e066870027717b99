import { pagePaths } from '../routes/pagePaths.js';
import { paths } from './paths.js';
import { readStored, STORAGE_KEYS } from './storage.js';
import { clearStoredSession } from './storedSession.js';

// The password change answers 401 for a wrong current password: that is the server's verdict
// on the form, not on the session.
function isPasswordChange(config) {
  return config?.method?.toLowerCase() === 'put' && config?.url === paths.myPassword();
}

// Routes match without regard to letter case, so "/LOGIN" shows the login screen too and must
// not end the session on a refused sign-in.
export function endsSessionOn(error, currentPath) {
  if (error?.response?.status !== 401) return false;
  if (typeof currentPath === 'string' && currentPath.toLowerCase().startsWith(pagePaths.login)) return false;
  return !isPasswordChange(error.config);
}

// A request marked `withoutToken` never carries the stored token: the sign-in goes to
// whichever server the directory named, and an earlier session's token must not travel there.
export function attachToken(config) {
  if (config.withoutToken) return config;
  const token = readStored(STORAGE_KEYS.accessToken);
  if (token) config.headers.Authorization = `Bearer ${token}`;
  return config;
}

const browserPath = () => globalThis.location?.pathname ?? '';
const loadLoginDocument = () => globalThis.location.assign(pagePaths.login);

// Installs the request rule and the 401 rule on a client. The current path and the way the
// login page is loaded are parameters so that the rules run outside a browser too.
export function installSessionRules(
  client,
  { currentPath = browserPath, loadLogin = loadLoginDocument } = {},
) {
  client.interceptors.request.use(attachToken);
  client.interceptors.response.use(undefined, (error) => {
    if (endsSessionOn(error, currentPath())) {
      clearStoredSession();
      loadLogin();
    }
    return Promise.reject(error);
  });
  return client;
}
