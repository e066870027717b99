// Who may call what: tokens, rooms and files of other people, CORS on every answer.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { api, kPassword, startServer, signIn } from '../test-support/helpers.js';

let server;
before(async () => { server = await startServer(); });
after(() => server?.stop());
beforeEach(() => server.control('reset', {}));

const kAuthenticated = [
  ['PUT', '/api/me', { displayName: 'x' }],
  ['POST', '/api/me/avatar', undefined],
  ['PUT', '/api/me/password', { currentPassword: kPassword, newPassword: 'n' }],
  ['GET', '/api/users/1/avatar'],
  ['GET', '/api/me/rooms'],
  ['GET', '/api/me/rooms/1/members'],
  ['GET', '/api/rooms/1/messages'],
  ['POST', '/api/rooms/1/files', undefined],
  ['GET', '/api/files/1'],
];

describe('sign-in', () => {
  test('answers a token and the user', async () => {
    const { status, json } = await api(server, 'POST', '/api/auth/login', { body: { email: 'ann@example.test', password: kPassword } });
    assert.equal(status, 200);
    assert.equal(typeof json.accessToken, 'string');
    assert.ok(json.accessToken.length >= 32);
    assert.deepEqual(json.user, { id: 1, email: 'ann@example.test', displayName: '안나', avatarUrl: '/api/users/1/avatar?v=1' });
    const rooms = await api(server, 'GET', '/api/me/rooms', { token: json.accessToken });
    assert.equal(rooms.status, 200);
  });

  for (const [name, body, expected] of [
    ['wrong password', { email: 'ann@example.test', password: 'nope' }, 401],
    ['unknown account', { email: 'zed@example.test', password: kPassword }, 401],
    ['password missing', { email: 'ann@example.test' }, 400],
    ['not an object', [1, 2], 400],
  ]) {
    test(`refuses: ${name}`, async () => {
      const { status, json } = await api(server, 'POST', '/api/auth/login', { body });
      assert.equal(status, expected);
      assert.equal(json.accessToken, undefined);
    });
  }

  test('every sign-in gets its own token', async () => {
    const body = { email: 'ann@example.test', password: kPassword };
    const first = await api(server, 'POST', '/api/auth/login', { body });
    const second = await api(server, 'POST', '/api/auth/login', { body });
    assert.notEqual(first.json.accessToken, second.json.accessToken);
  });
});

describe('bearer tokens', () => {
  for (const [method, path, body] of kAuthenticated) {
    test(`${method} ${path}: 401 without, with a garbage and with a revoked token`, async () => {
      const token = await signIn(server, 'ann@example.test');
      await server.control('revoke', { token });
      for (const headers of [{}, { Authorization: 'Bearer nonsense' }, { Authorization: `Bearer ${token}` }, { Authorization: token }]) {
        const { status, json } = await api(server, method, path, { headers, body });
        assert.equal(status, 401, `headers ${JSON.stringify(headers)}`);
        assert.equal(typeof json.error, 'string');
      }
    });
  }

  test('revoking by e-mail ends every token of that user only', async () => {
    const annA = await signIn(server, 'ann@example.test');
    const annB = await signIn(server, 'ann@example.test');
    const bob = await signIn(server, 'bob@example.test');
    assert.deepEqual(await server.control('revoke', { email: 'ann@example.test' }), { revoked: 2 });
    assert.equal((await api(server, 'GET', '/api/me/rooms', { token: annA })).status, 401);
    assert.equal((await api(server, 'GET', '/api/me/rooms', { token: annB })).status, 401);
    assert.equal((await api(server, 'GET', '/api/me/rooms', { token: bob })).status, 200);
  });
});

describe('rooms and files of other people', () => {
  // ann belongs to room 1 only; room 2 is bob's and cid's; file 1 lies in room 1.
  for (const [method, path, expected] of [
    ['GET', '/api/me/rooms/2/members', 403],
    ['GET', '/api/rooms/2/messages', 403],
    ['POST', '/api/rooms/2/files', 403],
    ['GET', '/api/me/rooms/99/members', 404],
    ['GET', '/api/rooms/99/messages', 404],
    ['POST', '/api/rooms/99/files', 404],
    ['GET', '/api/files/99', 404],
    ['GET', '/api/users/2/avatar', 404],
    ['GET', '/api/users/99/avatar', 404],
    ['GET', '/api/rooms/abc/messages', 404],
  ]) {
    test(`${method} ${path} answers ${expected}`, async () => {
      const token = await signIn(server, 'ann@example.test');
      const { status } = await api(server, method, path, { token, body: method === 'POST' ? {} : undefined });
      assert.equal(status, expected);
    });
  }

  test("a file of a room that is not the user's is a 403", async () => {
    assert.equal((await api(server, 'GET', '/api/files/1', { token: await signIn(server, 'cid@example.test') })).status, 403);
    assert.equal((await api(server, 'GET', '/api/files/1', { token: await signIn(server, 'bob@example.test') })).status, 200);
  });
});

describe('CORS', () => {
  for (const origin of ['kelvo://localhost', 'http://127.0.0.1:5173']) {
    for (const [name, path, headers] of [
      ['success', '/api/directory/resolve?email=ann@example.test', {}],
      ['401', '/api/me/rooms', {}],
      ['404', '/api/nothing', {}],
      ['400', '/api/directory/resolve', {}],
    ]) {
      test(`${origin}: reflected on a ${name}`, async () => {
        const { headers: answer } = await api(server, 'GET', path, { headers: { Origin: origin, ...headers } });
        assert.equal(answer.get('access-control-allow-origin'), origin);
      });
    }

    test(`${origin}: preflight allows Authorization and Content-Type`, async () => {
      const { status, headers } = await api(server, 'OPTIONS', '/api/me/password', {
        headers: { Origin: origin, 'Access-Control-Request-Method': 'PUT', 'Access-Control-Request-Headers': 'authorization,content-type' },
      });
      assert.equal(status, 204);
      assert.equal(headers.get('access-control-allow-origin'), origin);
      assert.match(headers.get('access-control-allow-headers'), /Authorization/);
      assert.match(headers.get('access-control-allow-headers'), /Content-Type/);
      assert.match(headers.get('access-control-allow-methods'), /PUT/);
    });
  }

  test('an injected failure carries CORS too', async () => {
    await server.control('faults', { method: 'GET', path: '/api/me/rooms', status: 503 });
    const { status, headers } = await api(server, 'GET', '/api/me/rooms', { headers: { Origin: 'kelvo://localhost' } });
    assert.equal(status, 503);
    assert.equal(headers.get('access-control-allow-origin'), 'kelvo://localhost');
  });
});
