import { toMqttUrl } from './toMqttUrl.js';

// The deployment's hosts come from the build (CMake passes them). A plain `vite build` has
// none: the page then talks to the origin that serves it, which is what the development
// server offers when it serves the built page.
function fallbackOrigin() {
  const origin = globalThis.location?.origin;
  return typeof origin === 'string' && /^https?:\/\//.test(origin) ? origin : 'http://127.0.0.1';
}

function fromBuild() {
  const defaultServerUrl = import.meta.env.VITE_KELVO_DEFAULT_SERVER_URL || fallbackOrigin();
  const directoryUrl = import.meta.env.VITE_KELVO_DIRECTORY_URL || defaultServerUrl;
  return { defaultServerUrl, directoryUrl };
}

// Test builds let a browser test point the page at its own servers before the page's scripts
// run. The condition is a build constant, so product builds drop this branch entirely.
function fromTestSeam(built) {
  if (import.meta.env.VITE_KELVO_TEST_SEAMS === '1') {
    const injected = globalThis.__KELVO_TEST_ENDPOINTS__;
    if (injected && typeof injected.defaultServerUrl === 'string') {
      return {
        defaultServerUrl: injected.defaultServerUrl,
        directoryUrl:
          typeof injected.directoryUrl === 'string' ? injected.directoryUrl : injected.defaultServerUrl,
      };
    }
  }
  return built;
}

const chosen = fromTestSeam(fromBuild());

export const DEFAULT_API_BASE_URL = chosen.defaultServerUrl;
export const DIRECTORY_BASE_URL = chosen.directoryUrl;
export const DEFAULT_MQTT_URL = toMqttUrl(DEFAULT_API_BASE_URL);
