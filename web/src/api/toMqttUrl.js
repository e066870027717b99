// The broker sits on the same host as the REST interface, under /mqtt; only the scheme changes
// (https → wss, http → ws). A non-string base throws, which the sign-in relies on.
export function toMqttUrl(baseUrl) {
  if (typeof baseUrl !== 'string') {
    throw new TypeError('toMqttUrl expects a base URL string');
  }
  return `${baseUrl.replace(/^http/, 'ws')}/mqtt`;
}
