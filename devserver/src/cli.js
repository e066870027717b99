// The command line of the development server (docs/testing.md fixes it).
import { isIP } from 'node:net';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

export const kDemoSeed = fileURLToPath(new URL('../fixtures/demo.json', import.meta.url));

export function isLoopback(host) {
  if (host === 'localhost' || host === '::1') return true;
  return isIP(host) === 4 && host.startsWith('127.');
}

export function parseCommandLine(argv) {
  const { values } = parseArgs({
    args: argv,
    options: {
      host: { type: 'string', default: '127.0.0.1' },
      port: { type: 'string', default: '0' },
      seed: { type: 'string', default: kDemoSeed },
      'web-dist': { type: 'string' },
      'test-controls': { type: 'boolean', default: false },
      'update-server': { type: 'boolean', default: false },
      'data-dir': { type: 'string' },
    },
    strict: true,
    allowPositionals: false,
  });
  if (!isLoopback(values.host)) throw new Error(`--host ${values.host} is not a loopback address`);
  if (!/^\d{1,5}$/.test(values.port) || Number(values.port) > 65535) throw new Error(`--port ${values.port} is not a port`);
  return {
    host: values.host,
    port: Number(values.port),
    seed: values.seed,
    webDist: values['web-dist'] ?? null,
    testControls: values['test-controls'],
    updateServer: values['update-server'],
    dataDir: values['data-dir'] ?? null,
  };
}
