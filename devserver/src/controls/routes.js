// Test controls under /__test/, present only with --test-controls. docs/devserver.md lists
// every request and answer; keep the two in step.
import { Router } from '../http/router.js';
import { HttpError } from '../http/errors.js';
import { readJsonObject } from '../http/body.js';
import { sendJson } from '../http/respond.js';
import { addSeedMessage, addSeedRoom, addSeedUser, userIdOf } from '../store/seed.js';

// Control bodies come from test code: a malformed one is that test's 400, with the reason.
function guarded(handler) {
  return async (ctx) => {
    const body = ctx.req.method === 'GET' ? {} : await readJsonObject(ctx.req);
    let answer;
    try {
      answer = await handler(ctx.app, body, ctx);
    } catch (error) {
      if (error instanceof HttpError) throw error;
      throw new HttpError(400, error.message);
    }
    sendJson(ctx.res, 200, answer ?? {});
  };
}

function updatesOf(app) {
  if (!app.updates) throw new HttpError(404, 'the update server is off (--update-server)');
  return app.updates;
}

function limitValue(value, name) {
  if (value === undefined) return undefined;
  if (!Number.isSafeInteger(value) || value < 0) throw new Error(`${name} must be a byte count`);
  return value;
}

const controls = {
  reset(app, { seed }) {
    if (seed !== undefined && (typeof seed !== 'object' || seed === null)) throw new Error('seed must be an object');
    app.reset(seed);
  },

  addAccount(app, body) {
    return { user: app.store.publicUser(addSeedUser(app.store, body)) };
  },

  addRoom(app, body) {
    const room = addSeedRoom(app.store, body, Date.now());
    return { room: app.store.publicRoom(room), members: app.store.members(room.id) };
  },

  addMember(app, { email }, ctx) {
    const room = app.store.rooms.get(ctx.params.roomId);
    if (!room) throw new HttpError(404, 'no such room');
    app.store.addMember(room.id, userIdOf(app.store, email));
    return { members: app.store.members(room.id) };
  },

  addMessage(app, body, ctx) {
    const room = app.store.rooms.get(ctx.params.roomId);
    if (!room) throw new HttpError(404, 'no such room');
    return { message: app.store.publicMessage(addSeedMessage(app.store, room.id, body, Date.now())) };
  },

  issueToken(app, { email }) {
    const user = app.store.userByEmail(email);
    if (!user) throw new HttpError(404, 'unknown account');
    return { accessToken: app.store.issueToken(user.id), user: app.store.publicUser(user) };
  },

  revoke(app, { token, email }) {
    if (typeof token === 'string') return { revoked: app.store.revokeToken(token) };
    if (typeof email === 'string') return { revoked: app.store.revokeUserTokens(userIdOf(app.store, email)) };
    throw new Error('give token or email');
  },

  addFault(app, body) {
    return { id: app.faults.add(body) };
  },

  clearFaults(app) {
    app.faults.clear();
  },

  setDirectory(app, { email, status, serverUrl }) {
    if (typeof email !== 'string' || email === '') throw new Error('email is required');
    app.directory.set(email, { status, serverUrl });
  },

  clearDirectory(app, { email }) {
    if (typeof email === 'string') app.directory.remove(email);
    else app.directory.clear();
  },

  getLimits(app) {
    return { limits: app.limits };
  },

  setLimits(app, { fileBytes, avatarBytes }) {
    const file = limitValue(fileBytes, 'fileBytes');
    const avatar = limitValue(avatarBytes, 'avatarBytes');
    if (file !== undefined) app.limits.fileBytes = file;
    if (avatar !== undefined) app.limits.avatarBytes = avatar;
    return { limits: app.limits };
  },

  requests(app) {
    return { requests: app.requestLog.list() };
  },

  clearRequests(app) {
    app.requestLog.clear();
  },

  async mqttInject(app, { topic, payload, payloadBase64 }) {
    if (typeof topic !== 'string' || topic === '') throw new Error('topic is required');
    let bytes;
    if (typeof payloadBase64 === 'string') bytes = Buffer.from(payloadBase64, 'base64');
    else if (typeof payload === 'string') bytes = Buffer.from(payload, 'utf8');
    else if (payload !== undefined) bytes = Buffer.from(JSON.stringify(payload), 'utf8');
    else throw new Error('give payload or payloadBase64');
    await app.chat.inject(topic, bytes);
  },

  mqttClose(app, { clientId, clientIdPrefix }) {
    if (typeof clientId !== 'string' && typeof clientIdPrefix !== 'string') throw new Error('give clientId or clientIdPrefix');
    return { closed: app.chat.closeClients({ clientId, clientIdPrefix }) };
  },

  mqttRefuse(app, { ms, returnCode = 3 }) {
    if (!Number.isFinite(ms) || ms < 0) throw new Error('ms must be >= 0');
    if (![1, 2, 3, 4, 5].includes(returnCode)) throw new Error('returnCode must be 1 to 5');
    return { refusingUntil: app.chat.refuseConnects(ms, returnCode) };
  },

  mqttEcho(app, { suppress }) {
    if (typeof suppress !== 'boolean') throw new Error('suppress must be a boolean');
    app.chat.suppressEcho = suppress;
    return { suppress };
  },

  mqttLog(app) {
    return { events: app.chat.log.list() };
  },

  clearMqttLog(app) {
    app.chat.log.clear();
  },

  setUpdateDescription(app, body) {
    updatesOf(app).setDescription(body);
  },

  publishUpdatePackage(app, body) {
    return updatesOf(app).publish(body);
  },

  addUpdateStream(app, body) {
    return updatesOf(app).addStream(body);
  },

  updateRequests(app) {
    return { requests: updatesOf(app).requests };
  },

  mqttClients(app) {
    return { clients: app.chat.clients() };
  },
};

export function controlRoutes() {
  return new Router()
    .add('POST', '/__test/reset', guarded(controls.reset))
    .add('POST', '/__test/accounts', guarded(controls.addAccount))
    .add('POST', '/__test/rooms', guarded(controls.addRoom))
    .add('POST', '/__test/rooms/:roomId/members', guarded(controls.addMember))
    .add('POST', '/__test/rooms/:roomId/messages', guarded(controls.addMessage))
    .add('POST', '/__test/tokens', guarded(controls.issueToken))
    .add('POST', '/__test/revoke', guarded(controls.revoke))
    .add('POST', '/__test/faults', guarded(controls.addFault))
    .add('POST', '/__test/faults/clear', guarded(controls.clearFaults))
    .add('POST', '/__test/directory', guarded(controls.setDirectory))
    .add('POST', '/__test/directory/clear', guarded(controls.clearDirectory))
    .add('GET', '/__test/limits', guarded(controls.getLimits))
    .add('POST', '/__test/limits', guarded(controls.setLimits))
    .add('GET', '/__test/requests', guarded(controls.requests))
    .add('POST', '/__test/requests/clear', guarded(controls.clearRequests))
    .add('POST', '/__test/mqtt/inject', guarded(controls.mqttInject))
    .add('POST', '/__test/mqtt/close', guarded(controls.mqttClose))
    .add('POST', '/__test/mqtt/refuse', guarded(controls.mqttRefuse))
    .add('POST', '/__test/mqtt/echo', guarded(controls.mqttEcho))
    .add('GET', '/__test/mqtt/log', guarded(controls.mqttLog))
    .add('POST', '/__test/mqtt/log/clear', guarded(controls.clearMqttLog))
    .add('GET', '/__test/mqtt/clients', guarded(controls.mqttClients))
    .add('POST', '/__test/updates/description', guarded(controls.setUpdateDescription))
    .add('POST', '/__test/updates/packages', guarded(controls.publishUpdatePackage))
    .add('POST', '/__test/updates/streams', guarded(controls.addUpdateStream))
    .add('GET', '/__test/updates/requests', guarded(controls.updateRequests));
}
