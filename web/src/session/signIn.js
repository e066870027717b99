import { authApi } from '../api/authApi.js';
import { DEFAULT_API_BASE_URL, DEFAULT_MQTT_URL } from '../api/builtinEndpoints.js';
import { directoryApi } from '../api/directoryApi.js';
import { getApiBaseUrl, getMqttUrl, setApiBaseUrl, setMqttUrl } from '../api/endpoints.js';
import { toUser } from '../api/records.js';
import { isUsableServerUrl } from '../api/serverUrl.js';
import { storeSession } from '../api/storedSession.js';
import { toMqttUrl } from '../api/toMqttUrl.js';

// How the screens tell a sign-in that the server refused from one that never reached it.
export { isServerUnreachable } from '../api/failures.js';

function switchServer(baseUrl, mqttUrl) {
  setApiBaseUrl(baseUrl);
  setMqttUrl(mqttUrl);
}

// The directory names the account's server. Whatever goes wrong here, the built-in default
// applies, never the server of an earlier sign-in.
async function chooseServer(email) {
  try {
    const { data } = await directoryApi.resolve(email);
    const serverUrl = data?.serverUrl;
    if (isUsableServerUrl(serverUrl)) {
      switchServer(serverUrl, toMqttUrl(serverUrl));
      return;
    }
  } catch {
    // A failed lookup is not a failed sign-in.
  }
  switchServer(DEFAULT_API_BASE_URL, DEFAULT_MQTT_URL);
}


// Signs in and stores the session; resolves with { token, user }. On any failure nothing is
// stored and the endpoints go back to those in use before, so a session that is still held
// keeps talking to its own server.
export async function signIn(email, password) {
  const before = { api: getApiBaseUrl(), mqtt: getMqttUrl() };
  try {
    await chooseServer(email);
    const { data } = await authApi.login(email, password);
    const token = data?.accessToken;
    const user = toUser(data?.user);
    if (typeof token !== 'string' || token === '' || !user) {
      throw new Error('The sign-in answer carries no token and user');
    }
    storeSession({ token, user, serverUrl: getApiBaseUrl() });
    return { token, user };
  } catch (error) {
    switchServer(before.api, before.mqtt);
    throw error;
  }
}
