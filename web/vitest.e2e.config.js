import { defineConfig } from 'vitest/config';

// Browser end-to-end tests: each file starts its own development servers on free loopback
// ports and its own Chromium, so files may run side by side; two at a time keeps a small
// machine responsive.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.js'],
    globalSetup: ['./e2e/support/globalSetup.js'],
    testTimeout: 30_000,
    hookTimeout: 60_000,
    teardownTimeout: 20_000,
    fileParallelism: true,
    maxWorkers: 2,
    pool: 'forks',
  },
});
