// Reads the one file field of a multipart form into memory, enforcing a size limit.
// An oversized upload is still read to its end (and thrown away) before the 413 answer, so the
// client sees the answer instead of a connection reset in the middle of its request.
import busboy from 'busboy';
import { HttpError } from './errors.js';

// Past this many bytes a client is no longer drained politely: the connection is cut.
const kDrainCap = 256 * 1024 * 1024;

export function cleanFileName(name) {
  const base = String(name ?? '').split(/[/\\]/).pop();
  // eslint-disable-next-line no-control-regex
  const printable = base.replace(/[\u0000-\u001f\u007f]/g, '').trim().slice(0, 255);
  return printable === '' || printable === '.' || printable === '..' ? 'file' : printable;
}

export function readSingleFile(req, { field = 'file', limit }) {
  return new Promise((resolve, reject) => {
    let parser;
    try {
      parser = busboy({
        headers: req.headers,
        defParamCharset: 'utf8',
        // One byte over the limit tells a file of exactly the limit from a longer one.
        limits: { fileSize: limit + 1, files: 5, fields: 20, parts: 30 },
      });
    } catch {
      req.resume();
      reject(new HttpError(400, 'expected a multipart/form-data body'));
      return;
    }

    let found = null;
    let tooLarge = false;
    let failed = null;
    let received = 0;

    req.on('data', (chunk) => {
      received += chunk.length;
      if (received > kDrainCap) req.destroy();
    });

    parser.on('file', (name, stream, info) => {
      if (name !== field || found || tooLarge) {
        stream.resume();
        return;
      }
      const chunks = [];
      stream.on('data', (chunk) => chunks.push(chunk));
      stream.on('limit', () => {
        tooLarge = true;
        chunks.length = 0;
      });
      stream.on('end', () => {
        if (!tooLarge && chunks.reduce((sum, chunk) => sum + chunk.length, 0) > limit) tooLarge = true;
        if (tooLarge) return;
        found = {
          fileName: cleanFileName(info.filename),
          contentType: info.mimeType || 'application/octet-stream',
          bytes: Buffer.concat(chunks),
        };
      });
    });
    parser.on('error', (error) => {
      failed = error;
      req.unpipe(parser);
      req.resume();
      reject(new HttpError(400, 'unreadable multipart body'));
    });
    parser.on('close', () => {
      if (failed) return;
      if (tooLarge) reject(new HttpError(413, `file larger than ${limit} bytes`));
      else if (!found) reject(new HttpError(400, `multipart field "${field}" missing`));
      else resolve(found);
    });
    req.pipe(parser);
  });
}
