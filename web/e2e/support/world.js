import { chromium } from 'playwright-core';
import { afterAll, afterEach, beforeAll, beforeEach, inject } from 'vitest';
import { startDevServer } from '../../../devserver/testing/start.js';

export const CHROMIUM_PATH = '/usr/bin/chromium';
export const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export const DEMO_PASSWORD = 'demo1234';

async function settle(steps) {
  const results = await Promise.allSettled(steps.map((step) => step()));
  const failure = results.find((result) => result.status === 'rejected');
  if (failure) throw failure.reason;
}

// Registers the hooks of one test file: before all its tests, a Chromium and `servers`
// development servers (the first serves the page built by the global setup); before each
// test, every server goes back to its seed; after each test, every browser context it
// opened is closed; after all, everything stops, also when a test or a hook failed.
//
// world.newPage() opens a page in a fresh context whose page sees the endpoints of
// world.endpoints() (the first server for both) unless options.endpoints says otherwise.
export function useWorld({ servers: serverCount = 1, seed } = {}) {
  const servers = [];
  const contexts = new Set();
  let browser = null;

  const world = {
    servers,
    get browser() {
      return browser;
    },
    get server() {
      return servers[0];
    },
    url(pathname = '/', server = servers[0]) {
      return new URL(pathname, server.url).href;
    },
    endpoints(server = servers[0]) {
      return { defaultServerUrl: server.url, directoryUrl: server.url };
    },
    async newContext({ endpoints = world.endpoints(), ...contextOptions } = {}) {
      const context = await browser.newContext(contextOptions);
      contexts.add(context);
      context.on('close', () => contexts.delete(context));
      await context.addInitScript((injected) => {
        globalThis.__KELVO_TEST_ENDPOINTS__ = injected;
      }, endpoints);
      return context;
    },
    async newPage(options) {
      const context = await world.newContext(options);
      return context.newPage();
    },
  };

  beforeAll(async () => {
    const webDist = inject('webDist');
    browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: CHROMIUM_ARGS });
    for (let index = 0; index < serverCount; index += 1) {
      servers.push(
        await startDevServer({ webDist: index === 0 ? webDist : undefined, seed, testControls: true }),
      );
    }
  });

  beforeEach(async () => {
    await Promise.all(servers.map((server) => server.control('/__test/reset', {})));
  });

  afterEach(async () => {
    await settle([...contexts].map((context) => () => context.close()));
  });

  afterAll(async () => {
    await settle([
      ...[...contexts].map((context) => () => context.close()),
      ...servers.map((server) => () => server.stop()),
      ...(browser ? [() => browser.close()] : []),
    ]);
    servers.length = 0;
    browser = null;
  });

  return world;
}
