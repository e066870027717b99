import { apiClient } from './clients.js';

// The endpoints in use, one set for the whole page: the API base URL is the API client's own
// base, the MQTT URL lives beside it (mqttEndpoint.js). A stored server is restored where the
// clients are made (clients.js).
export { getMqttUrl, setMqttUrl } from './mqttEndpoint.js';

export function getApiBaseUrl() {
  return apiClient.defaults.baseURL;
}

export function setApiBaseUrl(url) {
  apiClient.defaults.baseURL = url;
}
