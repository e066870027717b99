// Hostile answers of the update server, for tests of the program's limits: a body made of a
// head, a long run of one byte and a tail, sent paced, in small HTTP chunks, gzip-coded,
// with a false Content-Length, or without end. Set through POST /__test/updates/streams.
import { once } from 'node:events';
import { createGzip } from 'node:zlib';

const kNameRe = /^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$/;
const kMaxFill = 4 * 1024 * 1024 * 1024;

function checkCount(value, what, max = Number.MAX_SAFE_INTEGER) {
  if (value === undefined) return;
  if (!Number.isSafeInteger(value) || value < 0 || value > max) throw new Error(`${what} must be a count`);
}

// Makes the stream's settings from the control's body, checked.
export function streamFrom(body) {
  const { name, head = '', fill = 0, fillByte = ' ', tail = '', chunkBytes, everyMs, gzip = false,
    declaredLength, endless = false, status = 200, type = 'application/octet-stream' } = body;
  if (typeof name !== 'string' || !kNameRe.test(name)) throw new Error('name must be a plain file name');
  if (typeof head !== 'string' || typeof tail !== 'string') throw new Error('head and tail must be text');
  if (typeof fillByte !== 'string' || Buffer.byteLength(fillByte) !== 1) throw new Error('fillByte must be one byte');
  checkCount(fill, 'fill', kMaxFill);
  checkCount(chunkBytes, 'chunkBytes');
  checkCount(everyMs, 'everyMs', 60_000);
  checkCount(declaredLength, 'declaredLength');
  if (chunkBytes === 0) throw new Error('chunkBytes must be at least 1');
  return {
    name, head: Buffer.from(head), fill, fillByte: Buffer.from(fillByte), tail: Buffer.from(tail),
    chunkBytes: chunkBytes ?? 64 * 1024, everyMs: everyMs ?? 0, gzip: Boolean(gzip),
    declaredLength: declaredLength ?? null, endless: Boolean(endless), status, type,
  };
}

// The body's pieces, at most `size` bytes each, as many as asked (for ever when endless).
function* pieces(stream, size) {
  yield* split(stream.head, size);
  const run = Buffer.alloc(Math.min(size, Math.max(stream.fill, 1)), stream.fillByte);
  for (let left = stream.fill; stream.endless || left > 0; left -= run.length) {
    yield stream.endless || left >= run.length ? run : run.subarray(0, left);
  }
  yield* split(stream.tail, size);
}

function* split(buffer, size) {
  for (let at = 0; at < buffer.length; at += size) yield buffer.subarray(at, at + size);
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function sendStream(stream, req, res) {
  const headers = { 'Content-Type': stream.type };
  if (stream.declaredLength !== null) headers['Content-Length'] = stream.declaredLength;
  if (stream.gzip) headers['Content-Encoding'] = 'gzip';
  res.writeHead(stream.status, headers);
  let gone = false;
  res.on('close', () => { gone = true; });
  const out = stream.gzip ? createGzip() : res;
  if (stream.gzip) out.pipe(res);
  // The coded stream writes its own pieces: the pacing applies to the uncoded bytes.
  for (const piece of pieces(stream, stream.chunkBytes)) {
    if (gone || req.destroyed) break;
    if (!out.write(piece)) await Promise.race([once(out, 'drain'), once(res, 'close')]);
    if (stream.everyMs > 0) await pause(stream.everyMs);
  }
  if (!gone) out.end();
}
