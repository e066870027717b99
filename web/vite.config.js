import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { mqttFromSources } from './vite-plugins/mqttFromSources.js';

// The desktop build embeds whatever lands in outDir; CMake passes its own outDir so that
// several build trees never share one output folder.
export default defineConfig(({ command }) => ({
  plugins: [react(), command === 'build' && mqttFromSources(fileURLToPath(new URL('.', import.meta.url)))],
  base: '/',
  build: { outDir: 'dist', emptyOutDir: true },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{js,jsx}'],
    setupFiles: ['./src/test/setup.js'],
    // A screen's waits give up after five seconds (src/test/setup.js); the test itself must
    // outlast them on a busy machine, or it fails before its own wait has.
    testTimeout: 20000,
  },
}));
