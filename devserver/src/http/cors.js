// The page calls from its own origin: the desktop shell's custom scheme, or a browser at the
// server's address. Any origin is answered, because the API is guarded by bearer tokens and
// not by cookies; the headers are set before anything else so that errors carry them too.
const kAllowedHeaders = 'Authorization, Content-Type';
const kAllowedMethods = 'GET, POST, PUT, DELETE, OPTIONS';

export function applyCors(req, res) {
  const origin = req.headers.origin;
  if (typeof origin === 'string' && origin !== '' && !/[\r\n]/.test(origin)) {
    res.setHeader('Access-Control-Allow-Origin', origin);
  } else {
    res.setHeader('Access-Control-Allow-Origin', '*');
  }
  res.setHeader('Vary', 'Origin');
  res.setHeader('Access-Control-Expose-Headers', 'Content-Disposition, Content-Length');
}

export function isPreflight(req) {
  return req.method === 'OPTIONS' && req.headers['access-control-request-method'] !== undefined;
}

export function answerPreflight(res) {
  res.writeHead(204, {
    'Access-Control-Allow-Methods': kAllowedMethods,
    'Access-Control-Allow-Headers': kAllowedHeaders,
    'Access-Control-Max-Age': '600',
    'Content-Length': '0',
  });
  res.end();
}
