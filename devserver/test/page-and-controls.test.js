// Serving the built page, the command line's own rules, and the endpoint test controls.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { createInterface } from 'node:readline';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, beforeEach, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { api, eventually, kSeed, signIn, startServer } from '../test-support/helpers.js';
import { startDevServer } from '../testing/start.js';

const kMain = fileURLToPath(new URL('../src/main.js', import.meta.url));

let dist;
let server;
before(async () => {
  dist = mkdtempSync(path.join(tmpdir(), 'kelvo-dist-'));
  mkdirSync(path.join(dist, 'assets'));
  writeFileSync(path.join(dist, 'index.html'), '<!doctype html><title>page</title>');
  writeFileSync(path.join(dist, 'assets', 'index-abc.js'), 'console.log(1)');
  writeFileSync(path.join(dist, 'assets', 'index-abc.css'), 'body{}');
  writeFileSync(path.join(dist, 'icon.svg'), '<svg/>');
  writeFileSync(path.join(tmpdir(), 'kelvo-outside.txt'), 'secret');
  server = await startServer({ webDist: dist });
});
after(async () => {
  await server?.stop();
  rmSync(dist, { recursive: true, force: true });
});
beforeEach(() => server.control('reset', {}));

describe('the built page', () => {
  for (const [urlPath, status, type, body] of [
    ['/', 200, 'text/html; charset=utf-8', '<!doctype html><title>page</title>'],
    ['/assets/index-abc.js', 200, 'text/javascript; charset=utf-8', 'console.log(1)'],
    ['/assets/index-abc.css', 200, 'text/css; charset=utf-8', 'body{}'],
    ['/icon.svg', 200, 'image/svg+xml', '<svg/>'],
    ['/rooms/3', 200, 'text/html; charset=utf-8', '<!doctype html><title>page</title>'],
    ['/login', 200, 'text/html; charset=utf-8', '<!doctype html><title>page</title>'],
    ['/assets/missing.js', 404, undefined, undefined],
    ['/../kelvo-outside.txt', 404, undefined, undefined],
    ['/%2e%2e/kelvo-outside.txt', 404, undefined, undefined],
    ['/assets/%00.js', 404, undefined, undefined],
  ]) {
    test(`GET ${urlPath}`, async () => {
      const answer = await api(server, 'GET', urlPath, { raw: true });
      assert.equal(answer.status, status);
      if (type) assert.equal(answer.headers.get('content-type'), type);
      if (body) assert.equal(answer.bytes.toString(), body);
      if (status === 404) assert.doesNotMatch(answer.bytes.toString(), /secret/);
    });
  }

  test('a page request of an unknown path with a dot still gets the page', async () => {
    const answer = await api(server, 'GET', '/rooms/a.b', { headers: { Accept: 'text/html' }, raw: true });
    assert.equal(answer.status, 200);
    assert.match(answer.headers.get('content-type'), /text\/html/);
  });

  test('unknown API paths stay JSON 404s', async () => {
    const answer = await api(server, 'GET', '/api/rooms');
    assert.equal(answer.status, 404);
    assert.equal(typeof answer.json.error, 'string');
  });
});

describe('endpoint faults', () => {
  test('a status for a method and path pattern, for a count of requests', async () => {
    const token = await signIn(server, 'ann@example.test');
    await server.control('faults', { method: 'GET', path: '/api/rooms/*/messages', status: 500, count: 2, body: { error: 'boom' } });
    const statuses = [];
    for (let i = 0; i < 3; i += 1) statuses.push((await api(server, 'GET', '/api/rooms/1/messages', { token })).status);
    assert.deepEqual(statuses, [500, 500, 200]);
    assert.equal((await api(server, 'GET', '/api/me/rooms', { token })).status, 200, 'other paths untouched');
  });

  test('another method does not match; "*" matches every method', async () => {
    await server.control('faults', { method: 'POST', path: '/api/me/rooms', status: 500 });
    const token = await signIn(server, 'ann@example.test');
    assert.equal((await api(server, 'GET', '/api/me/rooms', { token })).status, 200);
    await server.control('faults', { path: '/api/me/rooms', status: 502 });
    assert.equal((await api(server, 'GET', '/api/me/rooms', { token })).status, 502);
    await server.control('faults/clear', {});
    assert.equal((await api(server, 'GET', '/api/me/rooms', { token })).status, 200);
  });

  test('a delay alone holds the answer back and then answers normally', async () => {
    await server.control('faults', { path: '/api/directory/resolve', delayMs: 300, count: 1 });
    const started = Date.now();
    const answer = await api(server, 'GET', '/api/directory/resolve?email=ann@example.test');
    assert.equal(answer.status, 200);
    assert.ok(Date.now() - started >= 290);
  });

  for (const body of [{ path: '/x' }, { path: '/x', status: 99 }, { status: 500 }, { path: '/x', status: 500, count: 0 }]) {
    test(`refuses the fault ${JSON.stringify(body)}`, async () => {
      await assert.rejects(server.control('faults', body), /400/);
    });
  }
});

test('the request log tells which requests carried which token', async () => {
  const token = await signIn(server, 'ann@example.test');
  await api(server, 'GET', '/api/directory/resolve?email=ann@example.test', { headers: { Origin: 'kelvo://localhost' } });
  await api(server, 'GET', '/api/me/rooms', { token });
  await api(server, 'GET', '/');
  const { requests } = await server.control('requests');
  assert.deepEqual(requests.map(({ method, path: p, query, authorization, token: t, origin, status }) => ({ method, p, query, authorization, t, origin, status })), [
    { method: 'GET', p: '/api/directory/resolve', query: '?email=ann@example.test', authorization: false, t: null, origin: 'kelvo://localhost', status: 200 },
    { method: 'GET', p: '/api/me/rooms', query: '', authorization: true, t: token, origin: null, status: 200 },
  ]);
  await server.control('requests/clear', {});
  assert.deepEqual((await server.control('requests')).requests, []);
});

test('accounts, rooms, members and history can be added', async () => {
  const { user } = await server.control('accounts', { email: 'dan@example.test', password: 'pw', displayName: '단' });
  assert.deepEqual(user, { id: 4, email: 'dan@example.test', displayName: '단', avatarUrl: null });
  const { room } = await server.control('rooms', { name: '새 방', members: ['dan@example.test'], messages: [{ from: 'dan@example.test', body: 'hi', minutesAgo: 3 }] });
  assert.deepEqual(room, { id: 3, name: '새 방' });
  await server.control(`rooms/${room.id}/members`, { email: 'ann@example.test' });
  await server.control(`rooms/${room.id}/messages`, { from: 'ann@example.test', body: 'older', minutesAgo: 10 });

  const login = await api(server, 'POST', '/api/auth/login', { body: { email: 'dan@example.test', password: 'pw' } });
  const token = login.json.accessToken;
  assert.deepEqual((await api(server, 'GET', '/api/me/rooms', { token })).json, [{ id: 3, name: '새 방' }]);
  assert.deepEqual((await api(server, 'GET', `/api/me/rooms/${room.id}/members`, { token })).json, [
    { userId: 4, displayName: '단' }, { userId: 1, displayName: '안나' },
  ]);
  assert.deepEqual((await api(server, 'GET', `/api/rooms/${room.id}/messages`, { token })).json.map((m) => m.body), ['older', 'hi']);
  await assert.rejects(server.control('accounts', { email: 'DAN@example.test', password: 'x' }), /400.*exists/);
});

test('a reset with a seed replaces the data, and later resets keep that seed', async () => {
  try {
    await server.control('reset', { seed: { users: [{ email: 'solo@example.test', password: 'p' }], rooms: [{ name: '혼자', members: ['solo@example.test'] }] } });
    await server.control('reset', {});
    const token = await signIn(server, 'solo@example.test');
    assert.deepEqual((await api(server, 'GET', '/api/me/rooms', { token })).json, [{ id: 1, name: '혼자' }]);
    await assert.rejects(server.control('tokens', { email: 'ann@example.test' }), /404/);
  } finally {
    await server.control('reset', { seed: kSeed });
  }
});

describe('the command line', () => {
  test('without --test-controls there are no controls', async () => {
    const plain = await startDevServer({ testControls: false });
    try {
      const answer = await fetch(`${plain.url}/__test/reset`, { method: 'POST', body: '{}' });
      assert.equal(answer.status, 404);
      assert.match(plain.url, /^http:\/\/127\.0\.0\.1:\d+$/);
      // The demo fixture is the default seed.
      const login = await fetch(`${plain.url}/api/auth/login`, {
        method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ email: 'minji@kelvo.test', password: 'demo1234' }),
      });
      assert.equal((await login.json()).user.displayName, '김민지');
    } finally {
      await plain.stop();
    }
  });

  test('a server started by the helper ends when the process that started it is killed', async () => {
    const starter = `import { startDevServer } from ${JSON.stringify(new URL('../testing/start.js', import.meta.url).href)};
      const s = await startDevServer({}); console.log(s.url); setInterval(() => {}, 1000);`;
    const parent = spawn(process.execPath, ['--input-type=module', '-e', starter], { stdio: ['ignore', 'pipe', 'inherit'] });
    try {
      const url = await new Promise((resolve, reject) => {
        createInterface({ input: parent.stdout }).once('line', resolve);
        parent.once('exit', () => reject(new Error('starter ended early')));
      });
      assert.equal((await fetch(`${url}/api/me/rooms`)).status, 401);
      parent.kill('SIGKILL');
      await eventually(() => fetch(`${url}/api/me/rooms`).then(() => 'up', () => 'down'), (state) => state === 'down');
    } finally {
      parent.kill('SIGKILL');
    }
  });

  for (const args of [['--host', '0.0.0.0'], ['--host', '192.168.1.2'], ['--port', 'x'], ['--nonsense'], ['--seed', '/no/such/file.json']]) {
    test(`refuses ${args.join(' ')}`, () => {
      const result = spawnSync(process.execPath, [kMain, ...args], { encoding: 'utf8', timeout: 10000 });
      assert.equal(result.status, 2);
      assert.equal(result.stdout, '');
      assert.match(result.stderr, /devserver:/);
    });
  }
});
