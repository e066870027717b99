import { afterNextPaint } from '../schedule/afterNextPaint.js';

// The one place that creates MQTT clients, so that tests can put a fake client here.
//
// The MQTT client is the largest part of the page and the sign-in screen needs none of it, so it
// sits in a chunk of its own, fetched with the first connection or once the sign-in screen is
// drawn (preloadMqtt), whichever comes first; the module loader keeps it for every later one.
// Until it has arrived the connection stands in for the client: what is asked of it is done in
// the same order once the client exists, and a connection ended before that never connects.
let loading = null;
const loadMqtt = () => (loading ??= import('mqtt').then((module) => module.default));

// For the sign-in screen, while the user types: loaded and run after the sign-in, the chunk
// would hold up the room list. Answers a function that cancels it.
export function preloadMqtt() {
  return afterNextPaint(() => loadMqtt().catch(() => {}));
}

export function openConnection(url, options) {
  let client = null;
  let ended = false;
  const waiting = [];
  const forward = (method, args) => {
    if (client) client[method](...args);
    else if (!ended) waiting.push([method, args]);
  };
  const connection = {
    on: (...args) => (forward('on', args), connection),
    subscribe: (...args) => (forward('subscribe', args), connection),
    unsubscribe: (...args) => (forward('unsubscribe', args), connection),
    publish: (...args) => (forward('publish', args), connection),
    end(...args) {
      if (client) client.end(...args);
      ended = true;
      waiting.length = 0;
      return connection;
    },
  };
  loadMqtt().then(
    (mqtt) => {
      if (ended) return;
      client = mqtt.connect(url, options);
      for (const [method, args] of waiting.splice(0)) client[method](...args);
    },
    // A chunk that cannot load leaves the connection as it is: not connected.
    () => {},
  );
  return connection;
}
