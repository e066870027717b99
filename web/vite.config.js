import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The desktop build embeds whatever lands in outDir; CMake passes its own outDir so that
// several build trees never share one output folder.
export default defineConfig({
  plugins: [react()],
  base: '/',
  build: { outDir: 'dist', emptyOutDir: true },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{js,jsx}'],
    setupFiles: ['./src/test/setup.js'],
  },
});
