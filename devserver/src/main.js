#!/usr/bin/env node
// Starts the development server; the first line on standard output tells where it listens.
import { parseCommandLine } from './cli.js';
import { createDevServer } from './server.js';
import { loadSeedFile } from './store/seed.js';

async function main() {
  let options;
  let seed;
  try {
    options = parseCommandLine(process.argv.slice(2));
    seed = loadSeedFile(options.seed);
  } catch (error) {
    process.stderr.write(`devserver: ${error.message}\n`);
    process.exit(2);
  }
  const devServer = await createDevServer({
    seed, webDist: options.webDist, testControls: options.testControls, updateServer: options.updateServer,
    dataDir: options.dataDir,
  });
  const url = await devServer.listen({ host: options.host, port: options.port });
  const updates = devServer.updateServer;
  const line = updates ? { event: 'listening', url, updateUrl: updates.url, updateCaFile: updates.caFile } : { event: 'listening', url };
  process.stdout.write(`${JSON.stringify(line)}\n`);

  let stopping = false;
  const stop = () => {
    if (stopping) return;
    stopping = true;
    devServer.close().finally(() => process.exit(0));
    setTimeout(() => process.exit(0), 2000).unref();
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
  // Set by testing/start.js: the parent holds our standard input open for as long as it lives.
  if (process.env.KELVO_DEVSERVER_EXIT_WITH_STDIN === '1') {
    process.stdin.on('end', stop);
    process.stdin.on('error', stop);
    process.stdin.resume();
  }
}

main().catch((error) => {
  process.stderr.write(`devserver: ${error.stack ?? error}\n`);
  process.exit(1);
});
