// Sessions kept in the data folder (--data-dir) across restarts; everything else starts again.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, test } from 'node:test';
import { api, kPassword, startServer } from '../test-support/helpers.js';

let dataDir;
let server;
beforeEach(() => { dataDir = mkdtempSync(path.join(tmpdir(), 'kelvo-data-')); });
afterEach(async () => {
  await server?.stop();
  server = null;
  rmSync(dataDir, { recursive: true, force: true });
});

async function login(email = 'ann@example.test') {
  const { json } = await api(server, 'POST', '/api/auth/login', { body: { email, password: kPassword } });
  return json.accessToken;
}

async function restart(options = { dataDir }) {
  await server?.stop();
  server = await startServer(options);
}

const statusWith = async (token) => (await api(server, 'GET', '/api/me/rooms', { token })).status;

describe('kept sessions', () => {
  test('a session outlives a restart with the same data folder', async () => {
    await restart();
    const token = await login();
    await restart();
    assert.equal(await statusWith(token), 200);
  });

  test('without a data folder a restart ends every session', async () => {
    await restart({});
    const token = await login();
    await restart({});
    assert.equal(await statusWith(token), 401);
  });

  for (const [name, end] of [
    ['a revoked token', (token) => server.control('revoke', { token })],
    ['a reset', () => server.control('reset', {})],
  ]) {
    test(`${name} stays ended after a restart`, async () => {
      await restart();
      const token = await login();
      const other = await login('bob@example.test');
      await end(token);
      await restart();
      assert.equal(await statusWith(token), 401);
      assert.equal(await statusWith(other), name === 'a reset' ? 401 : 200);
    });
  }

  for (const [name, text] of [
    ['not JSON', '{"half'],
    ['not its shape', JSON.stringify([['t', { userId: 'ann' }]])],
  ]) {
    test(`a sessions file that is ${name} is set aside with a warning`, async () => {
      writeFileSync(path.join(dataDir, 'sessions.json'), text);
      await restart();
      const token = await login();
      assert.equal(await statusWith(token), 200);
      assert.match(server.stderr, /sessions/);
      await restart();
      assert.equal(await statusWith(token), 200);
    });
  }
});
