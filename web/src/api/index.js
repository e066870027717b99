// Server access: the page's only road to the messaging server.
export { DEFAULT_API_BASE_URL, DEFAULT_MQTT_URL, DIRECTORY_BASE_URL } from './builtinEndpoints.js';
export { toMqttUrl } from './toMqttUrl.js';
export { getApiBaseUrl, getMqttUrl, setApiBaseUrl, setMqttUrl } from './endpoints.js';
export { apiClient, directoryClient } from './clients.js';
export { directoryApi } from './directoryApi.js';
export { authApi } from './authApi.js';
export { roomsApi } from './roomsApi.js';
export { filesApi } from './filesApi.js';
export { profileApi } from './profileApi.js';
export { loadStoredUser } from './storedSession.js';
export { readStored, removeStored, STORAGE_KEYS, writeStored } from './storage.js';
