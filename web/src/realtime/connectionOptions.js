// What both of the page's MQTT connections share; they differ only in the client-id prefix, the
// reconnect period and who renews the subscriptions after a reconnect.

// The chat connection subscribes its room itself on every connect, so that it learns when the
// broker has confirmed the subscription (held texts wait for that); the client's own renewal
// would confirm nothing to the page.
export const CHAT_CONNECTION = Object.freeze({
  prefix: 'web-',
  reconnectPeriod: 2000,
  subscribesItself: true,
});
export const NOTIFY_CONNECTION = Object.freeze({ prefix: 'notify-', reconnectPeriod: 3000 });

// `kind` is one of the two above. The client id holds the opening time, so every connection
// object gets its own id, and the client reuses it for all of that object's reconnects.
export function connectionOptions(kind, email, token, now = Date.now()) {
  return {
    protocolId: 'MQTT',
    protocolVersion: 4,
    username: email,
    password: token,
    clientId: `${kind.prefix}${email}-${now}`,
    clean: true,
    keepalive: 60,
    connectTimeout: 30000,
    reconnectPeriod: kind.reconnectPeriod,
    // A refused connect (say, for an expired token) is retried like a lost one; the client
    // would otherwise give up for good.
    reconnectOnConnackError: true,
    ...(kind.subscribesItself ? { resubscribe: false } : {}),
  };
}
