// The MQTT broker at /mqtt: who may connect and subscribe, and that a member's text is
// answered by one server ChatEvent for everybody instead of being passed on.
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import {
  api, connectMqtt, eventually, fileForm, inbox, signIn, startServer, subscribe,
} from '../test-support/helpers.js';

let server;
let clients = [];
before(async () => { server = await startServer(); });
after(() => server?.stop());
beforeEach(() => server.control('reset', {}));
afterEach(() => {
  for (const client of clients) client.end(true);
  clients = [];
});

async function connect(email, options = {}) {
  const password = options.password ?? await signIn(server, email);
  const client = await connectMqtt(server, { username: email, password, ...options });
  clients.push(client);
  return client;
}

async function member(email, roomId = 1) {
  const client = await connect(email);
  const box = inbox(client);
  await subscribe(client, `rooms/${roomId}/chat`);
  return { client, box };
}

const log = async () => (await server.control('mqtt/log')).events;

describe('CONNECT', () => {
  test('accepts the e-mail and a valid token, with a long client id full of "@", "+" and "."', async () => {
    const clientId = `web-ann+tag@example.test-${Date.now()}-${'x'.repeat(80)}`;
    await connect('ann@example.test', { clientId });
    const [event] = (await log()).filter((e) => e.type === 'connect');
    assert.deepEqual({ ...event, seq: 0, at: 0 }, { seq: 0, at: 0, type: 'connect', clientId, username: 'ann@example.test', returnCode: 0 });
  });

  for (const [name, credentials, returnCode] of [
    ['wrong token', async () => ({ username: 'ann@example.test', password: 'garbage' }), 4],
    ['no password', async () => ({ username: 'ann@example.test', password: undefined }), 4],
    ['unknown user', async () => ({ username: 'zed@example.test', password: await signIn(server, 'ann@example.test') }), 4],
    ["another user's token", async () => ({ username: 'ann@example.test', password: await signIn(server, 'bob@example.test') }), 5],
    ['revoked token', async () => {
      const token = await signIn(server, 'ann@example.test');
      await server.control('revoke', { token });
      return { username: 'ann@example.test', password: token };
    }, 4],
  ]) {
    test(`refuses: ${name}`, async () => {
      await assert.rejects(connectMqtt(server, await credentials()), (error) => error.returnCode === returnCode);
    });
  }

  test('refuses everybody for a while when told, then accepts again', async () => {
    await server.control('mqtt/refuse', { ms: 60_000 });
    const token = await signIn(server, 'ann@example.test');
    await assert.rejects(connectMqtt(server, { username: 'ann@example.test', password: token }), (error) => error.returnCode === 3);
    await server.control('mqtt/refuse', { ms: 0 });
    clients.push(await connectMqtt(server, { username: 'ann@example.test', password: token }));
  });
});

describe('SUBSCRIBE', () => {
  test('grants only the exact topic of an own room', async () => {
    const client = await connect('ann@example.test');
    const topics = ['rooms/1/chat', 'rooms/2/chat', 'rooms/99/chat', 'rooms/+/chat', 'rooms/#', '#', 'rooms/01/chat', 'rooms/1/chat/x', 'other'];
    const granted = await subscribe(client, topics);
    assert.deepEqual(granted.map((g) => g.qos), [0, 128, 128, 128, 128, 128, 128, 128, 128]);
    const [event] = (await log()).filter((e) => e.type === 'subscribe');
    assert.deepEqual(event.subscriptions.map((s) => s.qos), [0, 128, 128, 128, 128, 128, 128, 128, 128]);
  });

  test('an UNSUBSCRIBE is logged, a closing client is not', async () => {
    const client = await connect('ann@example.test');
    await subscribe(client, 'rooms/1/chat');
    await client.unsubscribeAsync('rooms/1/chat');
    await client.endAsync();
    await eventually(() => server.control('mqtt/clients'), (a) => a.clients.length === 0);
    assert.deepEqual((await log()).map((e) => e.type), ['connect', 'subscribe', 'unsubscribe']);
  });
});

describe('PUBLISH', () => {
  test("a member's text becomes one stored ChatEvent for every subscriber, the sender included", async () => {
    const ann = await member('ann@example.test');
    const annSecond = await member('ann@example.test');
    const bob = await member('bob@example.test');
    ann.client.publish('rooms/1/chat', '안녕 👋 hi', { qos: 0 });

    for (const { box } of [ann, annSecond, bob]) {
      const [{ topic, text, qos, retain }] = await box.next(1);
      assert.deepEqual({ topic, qos, retain }, { topic: 'rooms/1/chat', qos: 0, retain: false });
      const event = JSON.parse(text);
      assert.deepEqual({ ...event, sentAt: null }, {
        type: 'text', senderUserId: 1, senderDisplayName: '안나', senderAvatarUrl: '/api/users/1/avatar?v=1', body: '안녕 👋 hi', sentAt: null,
      });
      assert.equal(new Date(event.sentAt).toISOString(), event.sentAt);
    }
    const history = await api(server, 'GET', '/api/rooms/1/messages', { token: await signIn(server, 'bob@example.test') });
    assert.equal(history.json.at(-1).body, '안녕 👋 hi');
    assert.equal(history.json.at(-1).senderUserId, 1);
    // Exactly once each: a further marker event is the next thing anybody sees.
    await server.control('mqtt/inject', { topic: 'rooms/1/chat', payload: 'marker' });
    for (const { box } of [ann, annSecond, bob]) assert.equal((await box.next(2))[1].text, 'marker');
  });

  for (const [name, publisher, topic, payload] of [
    ['empty text', 'ann@example.test', 'rooms/1/chat', ''],
    ['blank text', 'ann@example.test', 'rooms/1/chat', ' \n '],
    ['invalid UTF-8', 'ann@example.test', 'rooms/1/chat', Buffer.from([0xc3, 0x28])],
    ['a non-member', 'cid@example.test', 'rooms/1/chat', 'intruder'],
    ['another topic', 'ann@example.test', 'rooms/1/other', 'elsewhere'],
  ]) {
    test(`dropped, never passed on: ${name}`, async () => {
      const bob = await member('bob@example.test');
      const sender = await connect(publisher);
      await sender.publishAsync(topic, payload, { qos: 1, retain: true });
      await server.control('mqtt/inject', { topic: 'rooms/1/chat', payload: 'marker' });
      assert.deepEqual((await bob.box.next(1)).map((m) => m.text), ['marker']);
      const history = await api(server, 'GET', '/api/rooms/1/messages', { token: await signIn(server, 'bob@example.test') });
      assert.equal(history.json.length, 3, 'nothing stored');
      const [event] = (await log()).filter((e) => e.type === 'publish');
      assert.equal(event.outcome, 'dropped');
      // Nothing was retained either: a late subscriber gets nothing.
      const late = await member('bob@example.test');
      await server.control('mqtt/inject', { topic: 'rooms/1/chat', payload: 'marker 2' });
      assert.deepEqual((await late.box.next(1)).map((m) => m.text), ['marker 2']);
    });
  }

  test('with the echo suppressed, only the sender\'s own connections miss the event', async () => {
    await server.control('mqtt/echo', { suppress: true });
    const ann = await member('ann@example.test');
    const bob = await member('bob@example.test');
    ann.client.publish('rooms/1/chat', 'quiet');
    assert.equal(JSON.parse((await bob.box.next(1))[0].text).body, 'quiet');
    await server.control('mqtt/inject', { topic: 'rooms/1/chat', payload: 'marker' });
    assert.deepEqual((await ann.box.next(1)).map((m) => m.text), ['marker']);
  });

  test('a REST upload publishes the file ChatEvent', async () => {
    const bob = await member('bob@example.test');
    const token = await signIn(server, 'ann@example.test');
    const upload = await api(server, 'POST', '/api/rooms/1/files', { token, body: fileForm('표.csv', 'a,b', 'text/csv') });
    const event = JSON.parse((await bob.box.next(1))[0].text);
    assert.deepEqual({ ...event, sentAt: null }, {
      type: 'file', senderUserId: 1, senderDisplayName: '안나', senderAvatarUrl: '/api/users/1/avatar?v=1', sentAt: null,
      fileId: upload.json.id, fileName: '표.csv', fileSize: 3, contentType: 'text/csv', downloadUrl: `/api/files/${upload.json.id}`,
    });
    assert.equal(event.sentAt, upload.json.uploadedAt);
  });
});

describe('controls', () => {
  test('closing by client-id prefix cuts exactly the matching sockets', async () => {
    const web = await connect('ann@example.test', { clientId: `web-ann@example.test-${Date.now()}` });
    const notify = await connect('ann@example.test', { clientId: `notify-ann@example.test-${Date.now()}` });
    const closed = new Promise((resolve) => web.once('close', resolve));
    const answer = await server.control('mqtt/close', { clientIdPrefix: 'web-' });
    assert.deepEqual(answer.closed, [web.options.clientId]);
    await closed;
    assert.equal(notify.connected, true);
    const remaining = await eventually(() => server.control('mqtt/clients'), (a) => a.clients.length === 1);
    assert.equal(remaining.clients[0].clientId, notify.options.clientId);
  });

  test('an injected payload reaches subscribers unchanged', async () => {
    const bob = await member('bob@example.test');
    await server.control('mqtt/inject', { topic: 'rooms/1/chat', payloadBase64: Buffer.from([0xff, 0x00]).toString('base64') });
    await server.control('mqtt/inject', { topic: 'rooms/1/chat', payload: { not: 'a ChatEvent' } });
    assert.deepEqual((await bob.box.next(2)).map((m) => m.text), [Buffer.from([0xff, 0x00]).toString('utf8'), '{"not":"a ChatEvent"}']);
  });

  test('a reset cuts every connection of the old accounts', async () => {
    const ann = await connect('ann@example.test');
    const closed = new Promise((resolve) => ann.once('close', resolve));
    await server.control('reset', {});
    await closed;
  });
});
