// The update server: HTTPS with a certificate made at start-up, the description and the
// packages that the test controls set.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import https from 'node:https';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, beforeEach, describe, test } from 'node:test';
import { startServer } from '../test-support/helpers.js';

let server;
let ca;
let keys;
before(async () => {
  server = await startServer({ updateServer: true });
  ca = readFileSync(server.updateCaFile);
  keys = mkdtempSync(path.join(tmpdir(), 'kelvo-update-keys-'));
  execFileSync('minisign', ['-G', '-W', '-f', '-p', path.join(keys, 'k.pub'), '-s', path.join(keys, 'k.key')], { stdio: 'ignore' });
});
after(async () => {
  await server?.stop();
  if (keys) rmSync(keys, { recursive: true, force: true });
});
beforeEach(() => server.control('reset', {}));

function get(url, { trust = ca, headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = https.get(url, { ca: trust ?? undefined, headers }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
  });
}

describe('the update description', () => {
  test('is served over HTTPS on loopback and answers 204 until one is set', async () => {
    assert.match(server.updateUrl, /^https:\/\/127\.0\.0\.1:\d+$/);
    const answer = await get(`${server.updateUrl}/updates/latest.json`);
    assert.equal(answer.status, 204);
    assert.equal(answer.body.length, 0);
  });

  test('is trusted only through the certificate file the server made', async () => {
    await assert.rejects(get(`${server.updateUrl}/updates/latest.json`, { trust: null }));
  });

  for (const [name, control, status, body] of [
    ['a status', { status: 404 }, 404, ''],
    ['a JSON description', { json: { version: '0.2.0', url: 'u', signature: 's' } }, 200, '{"version":"0.2.0","url":"u","signature":"s"}'],
    ['a raw body with a status', { status: 203, body: 'not json' }, 203, 'not json'],
    ['a redirect', { status: 302, location: 'https://127.0.0.1:1/elsewhere' }, 302, ''],
  ]) {
    test(`answers ${name} as set`, async () => {
      await server.control('updates/description', control);
      const answer = await get(`${server.updateUrl}/updates/latest.json`);
      assert.equal(answer.status, status);
      assert.equal(answer.body.toString(), body);
      assert.equal(answer.headers.location, control.location);
    });
  }

  test('refuses a control body that sets nothing', async () => {
    await assert.rejects(server.control('updates/description', { status: 'x' }), /400/);
  });

  test('records what each request accepted and who asked', async () => {
    await get(`${server.updateUrl}/updates/latest.json`, { headers: { Accept: 'application/json', 'User-Agent': 'Kelvo-Messenger/0.1.25' } });
    const { requests } = await server.control('updates/requests');
    assert.deepEqual(requests, [{ path: '/updates/latest.json', accept: 'application/json', userAgent: 'Kelvo-Messenger/0.1.25' }]);
  });
});

describe('published packages', () => {
  test('are served with their length and signed with the given key', async () => {
    const bytes = Buffer.from('new program bytes\n');
    const published = await server.control('updates/packages', {
      name: 'kelvo-0.2.0', base64: bytes.toString('base64'), secretKeyFile: path.join(keys, 'k.key'),
    });
    assert.equal(published.url, `${server.updateUrl}/updates/packages/kelvo-0.2.0`);
    const answer = await get(published.url);
    assert.equal(answer.status, 200);
    assert.equal(answer.headers['content-type'], 'application/octet-stream');
    assert.equal(answer.headers['content-length'], String(bytes.length));
    assert.deepEqual(answer.body, bytes);

    const dir = mkdtempSync(path.join(tmpdir(), 'kelvo-verify-'));
    try {
      writeFileSync(path.join(dir, 'p'), answer.body);
      writeFileSync(path.join(dir, 'p.minisig'), Buffer.from(published.signature, 'base64'));
      execFileSync('minisign', ['-V', '-q', '-p', path.join(keys, 'k.pub'), '-m', path.join(dir, 'p')]);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  test('keep a given signature text and are gone after a reset', async () => {
    const published = await server.control('updates/packages', { name: 'p1', base64: 'AAEC', signature: 'c2ln' });
    assert.equal(published.signature, 'c2ln');
    assert.equal((await get(published.url)).status, 200);
    await server.control('reset', {});
    assert.equal((await get(published.url)).status, 404);
  });

  test('refuse a name that is not a plain file name', async () => {
    await assert.rejects(server.control('updates/packages', { name: '../x', base64: '' }), /400/);
  });
});

test('the update controls answer 404 when the update server is off', async () => {
  const plain = await startServer();
  try {
    assert.equal(plain.updateUrl, null);
    await assert.rejects(plain.control('updates/description', { status: 204 }), /404/);
  } finally {
    await plain.stop();
  }
});

describe('the hostile streams', () => {
  for (const [name, control, expected] of [
    ['a head, a run and a tail', { head: 'a', fill: 5, fillByte: 'b', tail: 'c' }, { body: 'abbbbbc' }],
    ['paced small chunks', { fill: 6, chunkBytes: 1, everyMs: 1 }, { body: '      ' }],
    ['gzip-coded', { head: '{', fill: 100000, tail: '}', gzip: true }, { coded: true, length: 100002 }],
    ['a declared length of its own', { fill: 3, declaredLength: 3 }, { body: '   ', contentLength: '3' }],
  ]) {
    test(`sends ${name}`, async () => {
      const { url } = await server.control('updates/streams', { name: 's.bin', ...control });
      const answer = await get(url);
      assert.equal(answer.status, 200);
      if (expected.coded) {
        assert.equal(answer.headers['content-encoding'], 'gzip');
        const { gunzipSync } = await import('node:zlib');
        const plain = gunzipSync(answer.body);
        assert.equal(plain.length, expected.length);
        assert.ok(answer.body.length < plain.length / 10);
      } else {
        assert.equal(answer.body.toString(), expected.body);
      }
      if (expected.contentLength) assert.equal(answer.headers['content-length'], expected.contentLength);
    });
  }

  test('an endless stream goes on until the client leaves', async () => {
    const { url } = await server.control('updates/streams', { name: 'endless', endless: true });
    const received = await new Promise((resolve, reject) => {
      let bytes = 0;
      const req = https.get(url, { ca }, (res) => {
        res.on('data', (chunk) => {
          bytes += chunk.length;
          if (bytes > 4 * 1024 * 1024) { req.destroy(); resolve(bytes); }
        });
      });
      req.on('error', (error) => (bytes > 4 * 1024 * 1024 ? null : reject(error)));
    });
    assert.ok(received > 4 * 1024 * 1024);
  });

  test('refuses settings it cannot send', async () => {
    for (const bad of [{ name: '../x' }, { name: 's', chunkBytes: 0 }, { name: 's', fillByte: 'ab' }, { name: 's', fill: -1 }]) {
      await assert.rejects(server.control('updates/streams', bad), undefined, JSON.stringify(bad));
    }
  });
});
