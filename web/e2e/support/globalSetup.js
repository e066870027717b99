import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = fileURLToPath(new URL('../..', import.meta.url));

function run(command, args, env) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { cwd: webDir, env, stdio: ['ignore', 'inherit', 'inherit'] });
    child.on('error', reject);
    child.on('exit', (code, signal) =>
      code === 0 ? resolve() : reject(new Error(`${command} ${args.join(' ')} ended with ${code ?? signal}`)),
    );
  });
}

// Builds the page once per run, with the test seams on, into a folder of its own; every
// test file's development server serves that build. The built-in endpoints stay unset (the
// page falls back to its own origin); tests inject theirs.
export default async function setup(project) {
  const outDir = await mkdtemp(path.join(tmpdir(), 'kelvo-e2e-page-'));
  const env = { ...process.env, VITE_KELVO_TEST_SEAMS: '1' };
  delete env.VITE_KELVO_DEFAULT_SERVER_URL;
  delete env.VITE_KELVO_DIRECTORY_URL;
  try {
    await run(
      process.execPath,
      [path.join(webDir, 'node_modules/vite/bin/vite.js'), 'build', '--logLevel', 'warn', '--outDir', outDir, '--emptyOutDir'],
      env,
    );
  } catch (error) {
    await rm(outDir, { recursive: true, force: true });
    throw error;
  }
  project.provide('webDist', outDir);
  return async () => {
    await rm(outDir, { recursive: true, force: true });
  };
}
