import { DEFAULT_MQTT_URL } from './builtinEndpoints.js';
import { apiClient } from './clients.js';
import { readStored, STORAGE_KEYS } from './storage.js';
import { toMqttUrl } from './toMqttUrl.js';

// The endpoints in use, one set for the whole page. An MQTT connection reads the URL when it
// opens and keeps it.
let mqttUrl = DEFAULT_MQTT_URL;

export function getApiBaseUrl() {
  return apiClient.defaults.baseURL;
}

export function setApiBaseUrl(url) {
  apiClient.defaults.baseURL = url;
}

export function getMqttUrl() {
  return mqttUrl;
}

export function setMqttUrl(url) {
  mqttUrl = url;
}

// A signed-in session keeps the server it signed in on across full loads of the page.
export function restoreStoredServer() {
  const serverUrl = readStored(STORAGE_KEYS.serverUrl);
  if (serverUrl) {
    setApiBaseUrl(serverUrl);
    setMqttUrl(toMqttUrl(serverUrl));
  }
}

restoreStoredServer();
