// Starts the development server's command line as a child process for a test suite:
//   const server = await startDevServer({ seed, webDist, dataDir });
//   await server.control('reset');            // GET when no body is given
//   await server.control('revoke', { token }); // POST with a JSON body
//   await server.stop();
// The child is killed on stop() and, failing that, when this process exits.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const kMain = fileURLToPath(new URL('../src/main.js', import.meta.url));
const kStderrKept = 64 * 1024;

// One exit handler for every server this process started.
const running = new Set();
process.on('exit', () => {
  for (const kill of running) kill();
});

function seedArguments(seed) {
  if (seed === undefined || seed === null) return { args: [], cleanup: () => {} };
  if (typeof seed === 'string') return { args: ['--seed', seed], cleanup: () => {} };
  const dir = mkdtempSync(path.join(tmpdir(), 'kelvo-seed-'));
  const file = path.join(dir, 'seed.json');
  writeFileSync(file, JSON.stringify(seed));
  return { args: ['--seed', file], cleanup: () => rmSync(dir, { recursive: true, force: true }) };
}

export async function startDevServer({
  seed,
  webDist,
  testControls = true,
  updateServer = false,
  dataDir,
  port = 0,
  host = '127.0.0.1',
  startTimeoutMs = 30000,
} = {}) {
  const seedArgs = seedArguments(seed);
  const args = [kMain, '--host', host, '--port', String(port), ...seedArgs.args];
  if (webDist) args.push('--web-dist', webDist);
  if (testControls) args.push('--test-controls');
  if (updateServer) args.push('--update-server');
  if (dataDir) args.push('--data-dir', dataDir);

  // The child also ends when its standard input closes, so even a test process that is
  // killed outright leaves no server behind.
  const child = spawn(process.execPath, args, {
    stdio: ['pipe', 'pipe', 'pipe'],
    env: { ...process.env, KELVO_DEVSERVER_EXIT_WITH_STDIN: '1' },
  });
  child.stdin.on('error', () => {});
  const killOnExit = () => child.kill('SIGKILL');
  running.add(killOnExit);

  let stderr = '';
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (text) => {
    stderr = (stderr + text).slice(-kStderrKept);
    if (process.env.KELVO_DEVSERVER_VERBOSE) process.stderr.write(text);
  });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));

  let url;
  let listening;
  try {
    listening = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`development server did not start within ${startTimeoutMs} ms`)), startTimeoutMs);
      const lines = createInterface({ input: child.stdout });
      lines.once('line', (line) => {
        clearTimeout(timer);
        try {
          const event = JSON.parse(line);
          if (event.event !== 'listening' || typeof event.url !== 'string') throw new Error('unexpected first line');
          resolve(event);
        } catch {
          reject(new Error(`development server printed ${JSON.stringify(line)} instead of its listening line`));
        }
      });
      child.once('error', (error) => { clearTimeout(timer); reject(error); });
      exited.then(({ code, signal }) => {
        clearTimeout(timer);
        reject(new Error(`development server ended before listening (code ${code}, signal ${signal})`));
      });
    });
    url = listening.url;
    // Anything printed later is not read; keep the pipe from filling up.
    child.stdout.resume();
  } catch (error) {
    child.kill('SIGKILL');
    await exited;
    running.delete(killOnExit);
    seedArgs.cleanup();
    error.message += stderr ? `\n--- server stderr ---\n${stderr}` : '';
    throw error;
  }

  let stopped = null;
  return {
    url,
    // With updateServer: the HTTPS update server's address and its certificate file.
    updateUrl: listening.updateUrl ?? null,
    updateCaFile: listening.updateCaFile ?? null,
    async control(controlPath, body) {
      const name = String(controlPath).replace(/^\/+/, '').replace(/^__test\//, '');
      const answer = await fetch(`${url}/__test/${name}`, body === undefined
        ? { method: 'GET' }
        : { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
      const text = await answer.text();
      if (!answer.ok) throw new Error(`control ${name} failed with ${answer.status}: ${text}`);
      return text === '' ? {} : JSON.parse(text);
    },
    stop() {
      if (!stopped) {
        stopped = (async () => {
          if (child.exitCode === null && child.signalCode === null) {
            child.kill('SIGTERM');
            const timer = setTimeout(() => child.kill('SIGKILL'), 3000);
            await exited;
            clearTimeout(timer);
          }
          running.delete(killOnExit);
          seedArgs.cleanup();
        })();
      }
      return stopped;
    },
    get stderr() {
      return stderr;
    },
  };
}
