// Serves the built page, with index.html for every path that names no file, so the page's
// own routes ("/rooms/3", "/settings") load in a plain browser too.
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import path from 'node:path';
import mime from 'mime-types';

async function fileAt(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const full = path.resolve(root, `.${path.posix.normalize(`/${decoded}`)}`);
  if (full !== root && !full.startsWith(root + path.sep)) return null;
  try {
    const info = await stat(full);
    if (info.isFile()) return { full, size: info.size };
    if (info.isDirectory()) {
      const index = path.join(full, 'index.html');
      const indexInfo = await stat(index);
      if (indexInfo.isFile()) return { full: index, size: indexInfo.size };
    }
  } catch {
    // fall through: no such file
  }
  return null;
}

function wantsPage(req, urlPath) {
  const last = urlPath.split('/').pop();
  return !last.includes('.') || String(req.headers.accept ?? '').includes('text/html');
}

function streamFile(req, res, { full, size }) {
  const type = mime.contentType(path.extname(full)) || 'application/octet-stream';
  const isPage = full.endsWith('.html');
  res.writeHead(200, {
    'Content-Type': type,
    'Content-Length': size,
    'Cache-Control': isPage ? 'no-cache' : 'public, max-age=0',
    'X-Content-Type-Options': 'nosniff',
  });
  if (req.method === 'HEAD') {
    res.end();
    return;
  }
  createReadStream(full).on('error', () => res.destroy()).pipe(res);
}

export async function serveStatic(req, res, webDist, urlPath) {
  if (!webDist) {
    res.writeHead(urlPath === '/' ? 200 : 404, { 'Content-Type': 'text/plain; charset=utf-8' });
    res.end('Kelvo development server: no page to serve (start it with --web-dist DIR).\n');
    return;
  }
  const found = await fileAt(webDist, urlPath);
  if (found) {
    streamFile(req, res, found);
    return;
  }
  const index = wantsPage(req, urlPath) ? await fileAt(webDist, '/index.html') : null;
  if (index) {
    streamFile(req, res, index);
    return;
  }
  res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end('not found\n');
}
