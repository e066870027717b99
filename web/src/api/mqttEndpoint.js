import { DEFAULT_MQTT_URL } from './builtinEndpoints.js';

// The MQTT URL in use, one for the whole page. A connection reads it when it opens and keeps
// it.
let mqttUrl = DEFAULT_MQTT_URL;

export function getMqttUrl() {
  return mqttUrl;
}

export function setMqttUrl(url) {
  mqttUrl = url;
}
