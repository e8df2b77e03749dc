import { defineConfig } from 'vitest/config';

// Benchmarks against the built page (run `npx vite build` first). They print figures and assert nothing.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.bench.ts'],
    testTimeout: 180_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
