// Shared pieces of the server's tests (kept outside test/ so the runner does not take it
// for a test file): one server per test file, started through the real command line.
import mqtt from 'mqtt';
import { startDevServer } from '../testing/start.js';

export const kPassword = 'pw-1234';

// Two rooms: "Alpha" (ann, bob) and "Beta" (bob, cid); ann has a picture.
export const kSeed = {
  users: [
    { email: 'ann@example.test', password: kPassword, displayName: '안나', avatar: { contentType: 'image/png', text: 'png-bytes' } },
    { email: 'bob@example.test', password: kPassword, displayName: '밥' },
    { email: 'cid@example.test', password: kPassword, displayName: '시드' },
  ],
  rooms: [
    {
      name: 'Alpha',
      description: 'first room',
      members: ['ann@example.test', 'bob@example.test'],
      messages: [
        { from: 'bob@example.test', body: 'second', minutesAgo: 1 },
        { from: 'ann@example.test', body: 'first', minutesAgo: 5 },
        { from: 'ann@example.test', minutesAgo: 0, file: { name: 'notes.txt', contentType: 'text/plain', text: 'hello' } },
      ],
    },
    { name: 'Beta', members: ['bob@example.test', 'cid@example.test'] },
  ],
};

export async function startServer(options = {}) {
  return startDevServer({ seed: kSeed, ...options });
}

export async function signIn(server, email) {
  const answer = await server.control('tokens', { email });
  return answer.accessToken;
}

export async function api(server, method, path, { token, body, headers = {}, raw = false } = {}) {
  const init = { method, headers: { ...headers } };
  if (token) init.headers.Authorization = `Bearer ${token}`;
  if (body instanceof FormData) init.body = body;
  else if (body !== undefined) {
    init.headers['Content-Type'] = 'application/json';
    init.body = JSON.stringify(body);
  }
  const response = await fetch(`${server.url}${path}`, init);
  const bytes = Buffer.from(await response.arrayBuffer());
  let json;
  if (!raw && (response.headers.get('content-type') ?? '').includes('application/json')) json = JSON.parse(bytes.toString('utf8'));
  return { status: response.status, headers: response.headers, json, bytes };
}

export function fileForm(name, bytes, type = 'application/octet-stream', field = 'file') {
  const form = new FormData();
  form.append(field, new Blob([bytes], { type }), name);
  return form;
}

export const mqttUrl = (server) => `${server.url.replace(/^http/, 'ws')}/mqtt`;

// Connects once, without reconnecting; rejects with the CONNACK return code on refusal.
export function connectMqtt(server, { username, password, clientId = `test-${username}-${Date.now()}-${Math.random()}` }) {
  return new Promise((resolve, reject) => {
    const client = mqtt.connect(mqttUrl(server), {
      protocolVersion: 4,
      username,
      password,
      clientId,
      clean: true,
      reconnectPeriod: 0,
      connectTimeout: 10000,
    });
    client.once('connect', () => resolve(client));
    client.once('error', (error) => {
      client.end(true);
      reject(Object.assign(new Error(`refused: ${error.message}`), { returnCode: error.code }));
    });
    client.once('close', () => reject(new Error('closed before CONNACK')));
  });
}

// Collects what a client receives; `next(n)` waits for n messages with a deadline.
export function inbox(client) {
  const received = [];
  const waiters = [];
  client.on('message', (topic, payload, packet) => {
    received.push({ topic, text: payload.toString('utf8'), qos: packet.qos, retain: packet.retain });
    for (const waiter of [...waiters]) waiter();
  });
  return {
    received,
    next(count = 1, timeoutMs = 10000) {
      return waitFor(() => received.length >= count, timeoutMs, waiters).then(() => received.slice(0, count));
    },
  };
}

function waitFor(predicate, timeoutMs, waiters) {
  return new Promise((resolve, reject) => {
    if (predicate()) return resolve();
    const check = () => {
      if (!predicate()) return;
      clearTimeout(timer);
      waiters.splice(waiters.indexOf(check), 1);
      resolve();
    };
    const timer = setTimeout(() => {
      waiters.splice(waiters.indexOf(check), 1);
      reject(new Error(`condition not met within ${timeoutMs} ms`));
    }, timeoutMs);
    waiters.push(check);
    return undefined;
  });
}

// Polls until the predicate holds; for state that only the server can tell.
export async function eventually(read, predicate, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (predicate(value)) return value;
    if (Date.now() > deadline) throw new Error(`condition not met within ${timeoutMs} ms: ${JSON.stringify(value)}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

export function subscribe(client, topics) {
  return new Promise((resolve, reject) => {
    client.subscribe(topics, { qos: 0 }, (error, granted) => {
      // mqtt.js reports a refused topic as an error carrying the SUBACK; its own list then
      // shows what was asked, not what was granted.
      if (error?.packet?.granted) resolve(error.packet.granted.map((qos, i) => ({ topic: [topics].flat()[i], qos })));
      else if (error) reject(error);
      else resolve(granted);
    });
  });
}
