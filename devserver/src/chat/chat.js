// The MQTT 3.1.1 broker at /mqtt (WebSocket, subprotocol "mqtt"). Room members chat on
// "rooms/{id}/chat": a client's publish is never passed on; the server stores the text and
// publishes its own ChatEvent instead, to every subscriber including the sender.
import { Aedes } from 'aedes';
import { WebSocketServer, createWebSocketStream } from 'ws';
import { chatEventOf, roomIdOfTopic, roomTopic } from './events.js';
import { BrokerLog } from './broker-log.js';

const kMaxFrameBytes = 1024 * 1024;

function decodeText(payload) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(payload);
  } catch {
    return null;
  }
}

function refusal(returnCode) {
  const error = new Error('connection refused');
  error.returnCode = returnCode;
  return error;
}

export async function createChat(app) {
  // Payloads as clients sent them: never forwarded. Payloads of server events: who sent them,
  // for the echo suppression.
  const rawPayloads = new WeakSet();
  const eventSenders = new WeakMap();
  const sockets = new Map(); // aedes client -> its WebSocket

  const log = new BrokerLog();
  const chat = {
    log,
    suppressEcho: false,
    refuseUntil: 0,
    refuseCode: 3,
  };

  const broker = await Aedes.createBroker({
    heartbeatInterval: 24 * 3600 * 1000,
    // Client ids hold the e-mail address and a time stamp.
    maxClientsIdLength: 1024,
  });

  const userOf = (client) => (client?.kelvoUserId === undefined ? null : app.store.users.get(client.kelvoUserId) ?? null);

  broker.authenticate = (client, username, password, done) => {
    const answer = (returnCode) => {
      log.add({ type: 'connect', clientId: client.id, username: username ?? null, returnCode });
      if (returnCode === 0) done(null, true);
      else done(refusal(returnCode), false);
    };
    if (Date.now() < chat.refuseUntil) return answer(chat.refuseCode);
    if (typeof username !== 'string' || !password) return answer(4);
    const account = app.store.userByEmail(username);
    const tokenUser = app.store.userByToken(password.toString('utf8'));
    if (!account || !tokenUser) return answer(4);
    if (account.id !== tokenUser.id) return answer(5);
    client.kelvoUserId = account.id;
    client.kelvoUsername = username;
    return answer(0);
  };

  broker.authorizeSubscribe = (client, subscription, done) => {
    const user = userOf(client);
    const roomId = roomIdOfTopic(subscription.topic);
    if (!user || roomId === null || !app.store.isMember(roomId, user.id)) return done(null, null);
    return done(null, { topic: subscription.topic, qos: 0 });
  };

  broker.authorizePublish = (client, packet, done) => {
    if (!client) return done(null);
    rawPayloads.add(packet.payload);
    const retain = packet.retain;
    // Nothing a client sends is kept as a retained message.
    packet.retain = false;

    const user = userOf(client);
    const roomId = roomIdOfTopic(packet.topic);
    const text = decodeText(packet.payload);
    let outcome = 'dropped';
    let message = null;
    if (user && roomId !== null && app.store.isMember(roomId, user.id) && text !== null && text.trim() !== '') {
      message = app.store.addTextMessage(roomId, user.id, text);
      outcome = 'accepted';
    }
    log.add({
      type: 'publish',
      clientId: client.id,
      username: client.kelvoUsername ?? null,
      topic: packet.topic,
      payload: text ?? packet.payload.toString('base64'),
      qos: packet.qos,
      retain,
      outcome,
    });
    done(null);
    if (message) chat.announceMessage(message);
    return undefined;
  };

  broker.authorizeForward = (client, packet) => {
    if (rawPayloads.has(packet.payload)) return null;
    if (chat.suppressEcho && eventSenders.get(packet.payload) === client.kelvoUserId) return null;
    return packet;
  };

  broker.on('subscribe', (subscriptions, client) => {
    log.add({
      type: 'subscribe',
      clientId: client.id,
      username: client.kelvoUsername ?? null,
      subscriptions: subscriptions.map(({ topic, qos }) => ({ topic, qos })),
    });
  });
  broker.on('unsubscribe', (topics, client) => {
    // aedes reports the clean-up of a closing client as an unsubscribe too; that is no packet.
    if (client.closed) return;
    log.add({ type: 'unsubscribe', clientId: client.id, username: client.kelvoUsername ?? null, topics: [...topics] });
  });
  // Lost sockets and refused connects are ordinary here; aedes reports them as errors.
  broker.on('clientError', () => {});
  broker.on('connectionError', () => {});

  const wss = new WebSocketServer({
    noServer: true,
    maxPayload: kMaxFrameBytes,
    handleProtocols: (protocols) => (protocols.has('mqtt') ? 'mqtt' : false),
  });

  chat.handleUpgrade = (req, socket, head) => {
    const { pathname } = new URL(req.url, 'http://localhost');
    if (pathname !== '/mqtt') {
      socket.destroy();
      return;
    }
    wss.handleUpgrade(req, socket, head, (ws) => {
      ws.on('error', () => {});
      const stream = createWebSocketStream(ws);
      stream.on('error', () => {});
      const client = broker.handle(stream, req);
      sockets.set(client, ws);
      ws.on('close', () => sockets.delete(client));
    });
  };

  chat.publish = (topic, payload) => new Promise((resolve, reject) => {
    broker.publish({ cmd: 'publish', topic, payload, qos: 0, retain: false, dup: false }, (error) => (error ? reject(error) : resolve()));
  });

  chat.announceMessage = (message) => {
    const payload = Buffer.from(JSON.stringify(chatEventOf(app.store, message)), 'utf8');
    eventSenders.set(payload, message.senderUserId);
    chat.publish(roomTopic(message.roomId), payload).catch((error) => {
      process.stderr.write(`devserver: chat event not published: ${error.message}\n`);
    });
  };

  chat.inject = (topic, payload) => chat.publish(topic, payload);

  // Cuts sockets without a DISCONNECT, as a lost network would.
  chat.closeClients = ({ clientId, clientIdPrefix }) => {
    const closed = [];
    for (const [client, ws] of sockets) {
      const id = client.id ?? '';
      const matches = clientId !== undefined ? id === clientId : id.startsWith(clientIdPrefix);
      if (!matches) continue;
      closed.push(id);
      ws.terminate();
    }
    return closed;
  };

  chat.refuseConnects = (ms, returnCode) => {
    chat.refuseUntil = Date.now() + ms;
    chat.refuseCode = returnCode;
    return new Date(chat.refuseUntil).toISOString();
  };

  chat.clients = () => Object.values(broker.clients)
    .filter((client) => client.connected)
    .map((client) => ({ clientId: client.id, username: client.kelvoUsername ?? null }));

  // A reset makes a new store: connections of its old accounts must not live on.
  chat.reset = () => {
    chat.suppressEcho = false;
    chat.refuseUntil = 0;
    chat.refuseCode = 3;
    for (const ws of sockets.values()) ws.terminate();
    log.clear();
  };

  chat.close = async () => {
    for (const ws of sockets.values()) ws.terminate();
    await new Promise((resolve) => wss.close(() => resolve()));
    await new Promise((resolve) => broker.close(() => resolve()));
  };

  return chat;
}
