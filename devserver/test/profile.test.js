import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { api, fileForm, kPassword, signIn, startServer } from '../test-support/helpers.js';

let server;
let token;
before(async () => { server = await startServer(); });
after(() => server?.stop());
beforeEach(async () => {
  await server.control('reset', {});
  token = await signIn(server, 'bob@example.test');
});

describe('display name', () => {
  test('is changed, trimmed, and shown in history and members', async () => {
    const { status, json } = await api(server, 'PUT', '/api/me', { token, body: { displayName: '  밥 2  ' } });
    assert.equal(status, 200);
    assert.deepEqual(json, { id: 2, email: 'bob@example.test', displayName: '밥 2', avatarUrl: null });
    const history = await api(server, 'GET', '/api/rooms/1/messages', { token });
    assert.equal(history.json.find((m) => m.senderUserId === 2).senderDisplayName, '밥 2');
    const members = await api(server, 'GET', '/api/me/rooms/1/members', { token });
    assert.deepEqual(members.json, [{ userId: 1, displayName: '안나' }, { userId: 2, displayName: '밥 2' }]);
  });

  for (const displayName of ['', '   ', 42, 'x'.repeat(51)]) {
    test(`refuses ${JSON.stringify(displayName)}`, async () => {
      assert.equal((await api(server, 'PUT', '/api/me', { token, body: { displayName } })).status, 400);
    });
  }
});

describe('picture', () => {
  test('an upload gives a new avatarUrl each time and its bytes to any signed-in user', async () => {
    const first = await api(server, 'POST', '/api/me/avatar', { token, body: fileForm('me.png', 'one', 'image/png') });
    assert.equal(first.status, 200);
    assert.match(first.json.avatarUrl, /^\/api\/users\/2\/avatar/);
    const second = await api(server, 'POST', '/api/me/avatar', { token, body: fileForm('me.png', 'two', 'image/png') });
    assert.notEqual(second.json.avatarUrl, first.json.avatarUrl);

    const other = await signIn(server, 'cid@example.test');
    const bytes = await api(server, 'GET', '/api/users/2/avatar', { token: other, raw: true });
    assert.equal(bytes.status, 200);
    assert.equal(bytes.bytes.toString(), 'two');
    assert.equal(bytes.headers.get('content-type'), 'image/png');
    assert.equal(bytes.headers.get('x-content-type-options'), 'nosniff');
  });

  for (const [name, body, expected] of [
    ['above the limit', fileForm('big.png', Buffer.alloc(2 * 1024 * 1024 + 1), 'image/png'), 413],
    ['not an image', fileForm('page.html', '<script>', 'text/html'), 415],
    ['another field name', fileForm('me.png', 'x', 'image/png', 'picture'), 400],
    ['not multipart', { file: 'x' }, 400],
  ]) {
    test(`refuses an upload ${name}`, async () => {
      assert.equal((await api(server, 'POST', '/api/me/avatar', { token, body })).status, expected);
      assert.equal((await api(server, 'GET', '/api/users/2/avatar', { token })).status, 404, 'no picture stored');
    });
  }

  test('the limit can be lowered by a test control', async () => {
    await server.control('limits', { avatarBytes: 3 });
    assert.equal((await api(server, 'POST', '/api/me/avatar', { token, body: fileForm('a.png', 'abcd', 'image/png') })).status, 413);
    assert.equal((await api(server, 'POST', '/api/me/avatar', { token, body: fileForm('a.png', 'abc', 'image/png') })).status, 200);
  });
});

describe('password change', () => {
  const change = (body) => api(server, 'PUT', '/api/me/password', { token, body });
  const login = (password) => api(server, 'POST', '/api/auth/login', { body: { email: 'bob@example.test', password } });

  test('a wrong current password is a 401 and changes nothing, the session stays', async () => {
    assert.equal((await change({ currentPassword: 'wrong', newPassword: 'new-pw' })).status, 401);
    assert.equal((await login(kPassword)).status, 200);
    assert.equal((await api(server, 'GET', '/api/me/rooms', { token })).status, 200);
  });

  test('the right one switches the password', async () => {
    assert.equal((await change({ currentPassword: kPassword, newPassword: 'new-pw' })).status, 204);
    assert.equal((await login(kPassword)).status, 401);
    assert.equal((await login('new-pw')).status, 200);
  });

  test('an empty new password is a 400', async () => {
    assert.equal((await change({ currentPassword: kPassword, newPassword: '' })).status, 400);
  });
});
