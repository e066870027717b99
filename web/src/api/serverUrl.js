// A server named by the directory receives the user's password next, so only a URL that
// protects it in transit is followed: https, or plain http to this machine itself.
function isLoopbackHost(hostname) {
  return hostname === 'localhost' || hostname === '[::1]' || /^127\.\d+\.\d+\.\d+$/.test(hostname);
}

export function isUsableServerUrl(value) {
  if (typeof value !== 'string' || !/^https?:\/\//.test(value)) return false;
  let url;
  try {
    url = new URL(value);
  } catch {
    return false;
  }
  if (url.protocol === 'https:') return true;
  return url.protocol === 'http:' && isLoopbackHost(url.hostname);
}
