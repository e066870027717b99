// A stand-in for an MQTT.js client: records what the page asks of it and lets a test play the
// broker's side (connect, close, message).
export function createFakeMqtt() {
  const clients = [];

  function openConnection(url, options) {
    const handlers = {};
    const client = {
      url,
      options,
      subscribed: [],
      unsubscribed: [],
      published: [],
      ended: false,
      endForced: undefined,
      on(event, fn) {
        (handlers[event] ??= []).push(fn);
        return client;
      },
      subscribe(topic, opts) {
        client.subscribed.push(topic);
        return client;
      },
      unsubscribe(topic) {
        client.unsubscribed.push(topic);
        return client;
      },
      publish(topic, payload, opts) {
        client.published.push({ topic, payload, opts });
        return client;
      },
      end(force) {
        client.ended = true;
        client.endForced = force;
        return client;
      },
      // The broker's side.
      emit(event, ...args) {
        for (const fn of handlers[event] ?? []) fn(...args);
      },
      connect() {
        client.emit('connect', { cmd: 'connack', returnCode: 0 });
      },
      close() {
        client.emit('close');
      },
      deliver(topic, payload) {
        const bytes = typeof payload === 'string' ? new TextEncoder().encode(payload) : payload;
        client.emit('message', topic, bytes, { cmd: 'publish', topic });
      },
    };
    clients.push(client);
    return client;
  }

  return { clients, openConnection, last: () => clients[clients.length - 1] };
}
