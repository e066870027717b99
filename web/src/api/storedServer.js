import { setMqttUrl } from './mqttEndpoint.js';
import { readStored, STORAGE_KEYS } from './storage.js';
import { toMqttUrl } from './toMqttUrl.js';

// A signed-in session keeps the server it signed in on across full loads of the page: the
// stored server becomes the API client's base and the MQTT URL. Without one the built-in
// defaults stay.
export function restoreStoredServer(client) {
  const serverUrl = readStored(STORAGE_KEYS.serverUrl);
  if (serverUrl) {
    client.defaults.baseURL = serverUrl;
    setMqttUrl(toMqttUrl(serverUrl));
  }
}
