// The update server: HTTPS on loopback, the description at /updates/latest.json and the
// published packages at /updates/packages/<name>.
import https from 'node:https';
import { makeCertificate } from './certificate.js';
import { sendStream } from './streams.js';

export async function startUpdateServer(feed, { host }) {
  const certificate = makeCertificate();
  const server = https.createServer({ key: certificate.key, cert: certificate.cert }, (req, res) => {
    feed.record(req);
    const urlPath = new URL(req.url, 'https://localhost').pathname;
    if (req.method !== 'GET' && req.method !== 'HEAD') return answer(res, 405);
    if (urlPath === '/updates/latest.json') {
      const { status, body, location } = feed.description;
      if (location !== null) res.setHeader('Location', location);
      if (body === null) return answer(res, status);
      return answer(res, status, Buffer.from(body), 'application/json');
    }
    if (urlPath.startsWith('/updates/streams/')) {
      const stream = feed.streams.get(decodeURIComponent(urlPath.slice(17)));
      if (stream === undefined) return answer(res, 404);
      sendStream(stream, req, res).catch(() => res.destroy());
      return undefined;
    }
    const name = urlPath.startsWith('/updates/packages/') ? decodeURIComponent(urlPath.slice(18)) : null;
    const bytes = name !== null ? feed.packages.get(name) : undefined;
    if (bytes === undefined) return answer(res, 404);
    return answer(res, 200, bytes, 'application/octet-stream');
  });
  server.keepAliveTimeout = 2000;
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  const address = server.address().address;
  feed.baseUrl = `https://${address.includes(':') ? `[${address}]` : address}:${server.address().port}`;
  return {
    url: feed.baseUrl,
    caFile: certificate.certFile,
    async close() {
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(() => resolve()));
      certificate.cleanup();
    },
  };
}

function answer(res, status, body = null, type = null) {
  if (body === null) {
    res.writeHead(status, status === 204 ? {} : { 'Content-Length': 0 });
    res.end();
    return;
  }
  res.writeHead(status, { 'Content-Type': type, 'Content-Length': body.length });
  res.end(body);
}
