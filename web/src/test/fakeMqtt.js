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
      // Subscriptions waiting for the broker's answer, oldest first.
      pendingSubacks: [],
      unsubscribed: [],
      published: [],
      ended: false,
      endForced: undefined,
      on(event, fn) {
        (handlers[event] ??= []).push(fn);
        return client;
      },
      subscribe(topic, opts, callback) {
        client.subscribed.push(topic);
        if (callback) client.pendingSubacks.push(callback);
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
      // The broker confirms (or, with an error, refuses) the oldest waiting subscription.
      suback(error = null) {
        client.pendingSubacks.shift()?.(error, []);
      },
      // A lost socket fails the subscriptions still waiting, as the real client does.
      close() {
        for (const callback of client.pendingSubacks.splice(0)) callback(new Error('closed'));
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
