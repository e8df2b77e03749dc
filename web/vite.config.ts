import { statSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { viteSingleFile } from 'vite-plugin-singlefile';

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

// One self-contained index.html: the host embeds it and serves it from memory,
// so scripts, styles, fonts and pictures are all inlined.
export default defineConfig({
  plugins: [react(), tailwindcss(), downloadWeight(), viteSingleFile({ removeViteModuleLoader: true })],
  base: './',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 100_000_000,
    cssCodeSplit: false,
    reportCompressedSize: false,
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
