import { afterEach, expect, test, vi } from 'vitest';

afterEach(() => {
  localStorage.clear();
  vi.unstubAllEnvs();
  delete globalThis.__KELVO_TEST_ENDPOINTS__;
  vi.resetModules();
});

test('a stored server is in use from the start, for REST and MQTT', async () => {
  localStorage.setItem('serverUrl', 'https://b.example:8443');
  const { getApiBaseUrl, getMqttUrl } = await import('./endpoints.js');
  expect(getApiBaseUrl()).toBe('https://b.example:8443');
  expect(getMqttUrl()).toBe('wss://b.example:8443/mqtt');
});

// The clients may be the first of the server modules a screen loads.
test('a stored server is in use by a client loaded on its own, and by the MQTT URL', async () => {
  localStorage.setItem('serverUrl', 'https://b.example:8443');
  const { apiClient } = await import('./clients.js');
  const { getMqttUrl } = await import('./mqttEndpoint.js');
  expect(apiClient.defaults.baseURL).toBe('https://b.example:8443');
  expect(getMqttUrl()).toBe('wss://b.example:8443/mqtt');
});

test('without a stored server the built-in endpoints are in use', async () => {
  const { getApiBaseUrl, getMqttUrl } = await import('./endpoints.js');
  const builtin = await import('./builtinEndpoints.js');
  expect(getApiBaseUrl()).toBe(builtin.DEFAULT_API_BASE_URL);
  expect(getMqttUrl()).toBe(builtin.DEFAULT_MQTT_URL);
});

test.each([
  ['seams off: injected endpoints are ignored', '0', false],
  ['seams on: injected endpoints are used', '1', true],
])('%s', async (_, seams, used) => {
  vi.stubEnv('VITE_KELVO_TEST_SEAMS', seams);
  vi.stubEnv('VITE_KELVO_DEFAULT_SERVER_URL', 'https://built.example');
  vi.stubEnv('VITE_KELVO_DIRECTORY_URL', 'https://dir.example');
  globalThis.__KELVO_TEST_ENDPOINTS__ = { defaultServerUrl: 'http://127.0.0.1:1', directoryUrl: 'http://127.0.0.1:2' };
  const builtin = await import('./builtinEndpoints.js');
  expect([builtin.DEFAULT_API_BASE_URL, builtin.DIRECTORY_BASE_URL, builtin.DEFAULT_MQTT_URL]).toEqual(
    used
      ? ['http://127.0.0.1:1', 'http://127.0.0.1:2', 'ws://127.0.0.1:1/mqtt']
      : ['https://built.example', 'https://dir.example', 'wss://built.example/mqtt'],
  );
});
