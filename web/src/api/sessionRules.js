import { paths } from './paths.js';
import { announceSessionRefused } from './sessionRefusals.js';
import { readStored, STORAGE_KEYS } from './storage.js';

// The password change answers 401 for a wrong current password: that is the server's verdict
// on the form, not on the session.
function isPasswordChange(config) {
  return config?.method?.toLowerCase() === 'put' && config?.url === paths.myPassword();
}

export function refusesSession(error) {
  return error?.response?.status === 401 && !isPasswordChange(error.config);
}

// A request marked `withoutToken` never carries the stored token: the sign-in goes to
// whichever server the directory named, and an earlier session's token must not travel there.
export function attachToken(config) {
  if (config.withoutToken) return config;
  const token = readStored(STORAGE_KEYS.accessToken);
  if (token) config.headers.Authorization = `Bearer ${token}`;
  return config;
}

// Installs the request rule and the 401 rule on a client. A refused session is announced
// before the caller hears of the failure, which it does in every case.
export function installSessionRules(client, { announce = announceSessionRefused } = {}) {
  client.interceptors.request.use(attachToken);
  client.interceptors.response.use(undefined, (error) => {
    if (refusesSession(error)) announce(error);
    return Promise.reject(error);
  });
  return client;
}
