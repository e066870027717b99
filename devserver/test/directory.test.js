import assert from 'node:assert/strict';
import { after, before, beforeEach, test } from 'node:test';
import { api, startServer } from '../test-support/helpers.js';

let server;
before(async () => { server = await startServer(); });
after(() => server?.stop());
beforeEach(() => server.control('reset', {}));

const resolve = (email) => api(server, 'GET', `/api/directory/resolve?email=${encodeURIComponent(email)}`);

test('an account of this instance is answered with its own base URL', async () => {
  for (const email of ['ann@example.test', 'ANN@example.test']) {
    const { status, json } = await resolve(email);
    assert.equal(status, 200);
    assert.deepEqual(json, { serverUrl: server.url });
  }
});

test('an unknown account is a 404, a missing address a 400', async () => {
  assert.equal((await resolve('zed@example.test')).status, 404);
  assert.equal((await api(server, 'GET', '/api/directory/resolve')).status, 400);
});

for (const [name, control, status, body] of [
  ['another server', { serverUrl: 'http://127.0.0.1:1234' }, 200, { serverUrl: 'http://127.0.0.1:1234' }],
  ['not found', { status: 404 }, 404, undefined],
  ['server error', { status: 500 }, 500, undefined],
  ['no serverUrl', { status: 200 }, 200, {}],
]) {
  test(`a test control sets the answer for one address: ${name}`, async () => {
    await server.control('directory', { email: 'zed@example.test', ...control });
    const answer = await resolve('zed@example.test');
    assert.equal(answer.status, status);
    if (body !== undefined) assert.deepEqual(answer.json, body);
    assert.deepEqual((await resolve('ann@example.test')).json, { serverUrl: server.url }, 'other addresses keep theirs');
  });
}

test('the lookup never needs a token, and clearing restores the default answer', async () => {
  await server.control('directory', { email: 'ann@example.test', status: 500 });
  assert.equal((await resolve('ann@example.test')).status, 500);
  await server.control('directory/clear', { email: 'ann@example.test' });
  assert.equal((await resolve('ann@example.test')).status, 200);
});
