import { statSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

/** The Windows executable of this tree, when it has been built. */
export const windowsExe = join(import.meta.dirname, '..', 'build-windows', 'hoopsweep.exe');

// The product page gives the download's weight: the size of the Windows executable from its
// build, written into the document. The executable embeds this page, so scripts/build-windows
// builds the page again once the executable exists, until the two agree.
function downloadWeight(): Plugin {
  return {
    name: 'hoopsweep-download-weight',
    transformIndexHtml() {
      let bytes: number;
      try {
        bytes = statSync(windowsExe).size;
      } catch {
        return [];
      }
      return [{ tag: 'meta', attrs: { name: 'hoopsweep-exe-bytes', content: String(bytes) }, injectTo: 'head' }];
    },
  };
}

// index.html and a few files beside it in assets/, all of which the host embeds and serves from
// memory. The overlay loads only the entry and what it imports; the product page and the guided
// demo are a chunk of their own, with their styles, fetched only in a browser. Names carry no hash:
// nothing caches these files, and the program's build lists them by name.
export default defineConfig({
  plugins: [react(), tailwindcss(), downloadWeight()],
  base: './',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    reportCompressedSize: false,
    rollupOptions: {
      output: {
        entryFileNames: 'assets/[name].js',
        chunkFileNames: 'assets/[name].js',
        assetFileNames: 'assets/[name][extname]',
      },
    },
  },
  test: {
    environment: 'jsdom',
    include: ['**/*.test.ts', '**/*.test.tsx'],
    exclude: ['node_modules/**', 'dist/**', 'e2e/**'],
    setupFiles: ['./test-setup.ts'],
    // Court tests run whole frames of the game; leave room for a busy machine.
    testTimeout: 15_000,
  },
});
