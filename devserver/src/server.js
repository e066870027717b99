// The development server: one HTTP server on loopback carrying the REST interface, the
// directory lookup, the built page, the test controls (when enabled) and the MQTT broker.
import http from 'node:http';
import path from 'node:path';
import { applyCors, answerPreflight, isPreflight } from './http/cors.js';
import { HttpError } from './http/errors.js';
import { sendError } from './http/respond.js';
import { serveStatic } from './http/static.js';
import { apiRoutes } from './api/routes.js';
import { bearerToken } from './api/session.js';
import { controlRoutes } from './controls/routes.js';
import { Faults } from './controls/faults.js';
import { DirectoryAnswers } from './controls/directory.js';
import { RequestLog } from './controls/request-log.js';
import { storeFromSeed } from './store/seed.js';
import { keepSessions } from './store/kept-sessions.js';
import { createChat } from './chat/chat.js';
import { UpdateFeed } from './updates/feed.js';
import { startUpdateServer } from './updates/update-server.js';

export const kDefaultLimits = Object.freeze({
  fileBytes: 20 * 1024 * 1024,
  avatarBytes: 2 * 1024 * 1024,
});

export function hostForUrl(host) {
  return host.includes(':') ? `[${host}]` : host;
}

export async function createDevServer({
  seed, webDist = null, testControls = false, updateServer = false, dataDir = null,
}) {
  const app = {
    seed,
    store: storeFromSeed(seed),
    baseUrl: null,
    webDist: webDist ? path.resolve(webDist) : null,
    testControls,
    limits: { ...kDefaultLimits },
    directory: new DirectoryAnswers(),
    faults: new Faults(),
    requestLog: new RequestLog(),
    chat: null,
    updates: updateServer ? new UpdateFeed() : null,
  };
  if (dataDir) keepSessions(app.store, dataDir);
  let updates = null;
  app.chat = await createChat(app);

  app.reset = (newSeed) => {
    if (newSeed !== undefined) app.seed = newSeed;
    app.store = storeFromSeed(app.seed);
    // A reset ends every session, the kept ones too.
    if (dataDir) keepSessions(app.store, dataDir, { restore: false });
    app.limits = { ...kDefaultLimits };
    app.directory.clear();
    app.faults.clear();
    app.requestLog.clear();
    app.chat.reset();
    app.updates?.clear();
  };

  const api = apiRoutes();
  const controls = controlRoutes();

  const server = http.createServer((req, res) => {
    handle(app, api, controls, req, res).catch((error) => {
      if (!(error instanceof HttpError)) process.stderr.write(`devserver: ${error.stack ?? error}\n`);
      if (res.headersSent) {
        res.destroy();
        return;
      }
      if (error instanceof HttpError) sendError(res, error.status, error.message);
      else sendError(res, 500, 'internal error');
    });
  });
  server.on('upgrade', (req, socket, head) => app.chat.handleUpgrade(req, socket, head));
  // Keep-alive sockets would hold stop() back for seconds.
  server.keepAliveTimeout = 2000;

  return {
    app,
    server,
    async listen({ host = '127.0.0.1', port = 0 } = {}) {
      await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => {
          server.off('error', reject);
          resolve();
        });
      });
      app.baseUrl = `http://${hostForUrl(host)}:${server.address().port}`;
      if (app.updates) updates = await startUpdateServer(app.updates, { host });
      return app.baseUrl;
    },
    // The update server's address and the certificate file to trust, when it runs.
    get updateServer() {
      return updates ? { url: updates.url, caFile: updates.caFile } : null;
    },
    async close() {
      await app.chat.close();
      await updates?.close();
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(() => resolve()));
    },
  };
}

async function handle(app, api, controls, req, res) {
  applyCors(req, res);
  const url = new URL(req.url, 'http://localhost');
  const urlPath = url.pathname;
  const isApi = urlPath.startsWith('/api/');

  if (isApi) {
    const token = bearerToken(req);
    const entry = app.requestLog.record({
      method: req.method,
      path: urlPath,
      query: url.search,
      token,
      hasAuthorization: req.headers.authorization !== undefined,
      origin: req.headers.origin,
    });
    res.on('finish', () => { entry.status = res.statusCode; });
  }

  if (isPreflight(req)) {
    answerPreflight(res);
    return;
  }

  if (urlPath === '/__test' || urlPath.startsWith('/__test/')) {
    if (!app.testControls) throw new HttpError(404, 'test controls are off');
    await dispatch(controls, { app, req, res, url }, urlPath);
    return;
  }

  const rule = app.faults.take(req.method, urlPath);
  if (rule && (await Faults.apply(rule, res))) return;

  if (isApi) {
    await dispatch(api, { app, req, res, url }, urlPath);
    return;
  }
  if (req.method !== 'GET' && req.method !== 'HEAD') throw new HttpError(405, 'method not allowed');
  await serveStatic(req, res, app.webDist, urlPath);
}

async function dispatch(router, ctx, urlPath) {
  const found = router.match(ctx.req.method, urlPath);
  if (!found) throw new HttpError(404, 'not found');
  if (found.methodMismatch) throw new HttpError(405, 'method not allowed');
  ctx.params = found.params;
  await found.handler(ctx);
}
