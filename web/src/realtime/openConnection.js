import mqtt from 'mqtt';

// The one place that creates MQTT clients, so that tests can put a fake client here.
export function openConnection(url, options) {
  return mqtt.connect(url, options);
}
