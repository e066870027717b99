import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { api, fileForm, signIn, startServer } from '../test-support/helpers.js';
import { cleanFileName } from '../src/http/multipart.js';
import { contentDisposition } from '../src/http/bytes.js';

let server;
let token;
before(async () => { server = await startServer(); });
after(() => server?.stop());
beforeEach(async () => {
  await server.control('reset', {});
  token = await signIn(server, 'ann@example.test');
});

describe('rooms', () => {
  test("lists only the user's rooms, description only where there is one", async () => {
    assert.deepEqual((await api(server, 'GET', '/api/me/rooms', { token })).json, [{ id: 1, name: 'Alpha', description: 'first room' }]);
    const bob = await signIn(server, 'bob@example.test');
    assert.deepEqual((await api(server, 'GET', '/api/me/rooms', { token: bob })).json, [
      { id: 1, name: 'Alpha', description: 'first room' },
      { id: 2, name: 'Beta' },
    ]);
  });

  test('history comes oldest first with integer ids and ISO times', async () => {
    const { json } = await api(server, 'GET', '/api/rooms/1/messages', { token });
    assert.deepEqual(json.map((m) => m.body), ['first', 'second', 'notes.txt']);
    for (const message of json) {
      assert.ok(Number.isInteger(message.id) && message.id > 0);
      assert.equal(new Date(message.sentAt).toISOString(), message.sentAt);
    }
    assert.deepEqual(json[0], {
      id: json[0].id, roomId: 1, senderUserId: 1, senderDisplayName: '안나', senderAvatarUrl: '/api/users/1/avatar?v=1',
      messageType: 'text', body: 'first', sentAt: json[0].sentAt, file: null,
    });
    assert.equal(json[2].messageType, 'file');
    assert.deepEqual({ ...json[2].file, uploadedAt: null }, {
      id: 1, roomId: 1, fileName: 'notes.txt', fileSize: 5, contentType: 'text/plain', downloadUrl: '/api/files/1', uploadedAt: null,
    });
  });
});

describe('files', () => {
  test('an upload is stored by id and downloads as an attachment under its own name', async () => {
    const name = '../../보고서 (최종).txt';
    const upload = await api(server, 'POST', '/api/rooms/1/files', { token, body: fileForm(name, '내용', 'text/plain') });
    assert.equal(upload.status, 201);
    assert.equal(upload.json.fileName, '보고서 (최종).txt', 'path parts are dropped');
    assert.ok(Number.isInteger(upload.json.id));
    assert.equal(upload.json.fileSize, Buffer.byteLength('내용'));

    const download = await api(server, 'GET', `/api/files/${upload.json.id}`, { token, raw: true });
    assert.equal(download.status, 200);
    assert.equal(download.bytes.toString(), '내용');
    const disposition = download.headers.get('content-disposition');
    assert.match(disposition, /^attachment; filename="[\x20-\x7e]*"; filename\*=UTF-8''/);
    assert.equal(decodeURIComponent(disposition.split("UTF-8''")[1]), '보고서 (최종).txt');

    const history = await api(server, 'GET', '/api/rooms/1/messages', { token });
    const last = history.json.at(-1);
    assert.equal(last.messageType, 'file');
    assert.equal(last.body, '보고서 (최종).txt');
    assert.equal(last.file.id, upload.json.id);
  });

  test('above the limit is a 413 and stores nothing', async () => {
    await server.control('limits', { fileBytes: 10 });
    const big = await api(server, 'POST', '/api/rooms/1/files', { token, body: fileForm('big.bin', Buffer.alloc(11)) });
    assert.equal(big.status, 413);
    const history = await api(server, 'GET', '/api/rooms/1/messages', { token });
    assert.equal(history.json.length, 3);
    assert.equal((await api(server, 'POST', '/api/rooms/1/files', { token, body: fileForm('ok.bin', Buffer.alloc(10)) })).status, 201);
  });

  test('the default limit is 20 MiB', async () => {
    assert.deepEqual((await server.control('limits')).limits, { fileBytes: 20 * 1024 * 1024, avatarBytes: 2 * 1024 * 1024 });
  });
});

describe('names of stored files', () => {
  for (const [given, kept] of [
    ['report.pdf', 'report.pdf'],
    ['C:\\Users\\me\\report.pdf', 'report.pdf'],
    ['../../etc/passwd', 'passwd'],
    ['a\u0000b\r\n.txt', 'ab.txt'],
    ['..', 'file'],
    ['', 'file'],
  ]) {
    test(`${JSON.stringify(given)} is kept as ${JSON.stringify(kept)}`, () => {
      assert.equal(cleanFileName(given), kept);
    });
  }

  test('a download name with quotes and non-ASCII letters cannot break the header', () => {
    const header = contentDisposition('a"b\\c 한.txt');
    assert.equal(header, `attachment; filename="a_b_c _.txt"; filename*=UTF-8''a%22b%5Cc%20%ED%95%9C.txt`);
  });
});
