// Builds the page with the real court in the overlay, for browser tests and benchmarks of the court.
// While the overlay root still mounts its stand-in, the build swaps the stand-in for the court;
// once it mounts the court itself, the swap finds nothing to do and this is the shipped page.
import { createServer, type Server } from 'node:http';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import type { AddressInfo } from 'node:net';
import { build, type Plugin } from 'vite';

const web = resolve(import.meta.dirname, '..');

const courtInOverlay: Plugin = {
  name: 'court-in-overlay',
  enforce: 'pre',
  resolveId(source, importer) {
    if (source === './CourtSlot' && importer?.replace(/\\/g, '/').endsWith('shell/OverlayApp.tsx')) {
      return join(web, 'e2e/fixtures/courtInOverlay.ts');
    }
    return null;
  },
};

export interface CourtPage {
  origin: string;
  close(): Promise<void>;
}

export async function serveCourtPage(): Promise<CourtPage> {
  const outDir = await mkdtemp(join(tmpdir(), 'hoopsweep-court-page-'));
  await build({
    root: web,
    configFile: join(web, 'vite.config.ts'),
    logLevel: 'silent',
    plugins: [courtInOverlay],
    build: { outDir, emptyOutDir: true },
  });
  const html = await readFile(join(outDir, 'index.html'));
  const server: Server = createServer((req, res) => {
    if (req.url === '/' || req.url?.startsWith('/index.html')) {
      res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' }).end(html);
    } else res.writeHead(404).end();
  });
  await new Promise<void>((r) => server.listen(0, '127.0.0.1', r));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    close: async () => {
      await new Promise<void>((r) => server.close(() => r()));
      await rm(outDir, { recursive: true, force: true });
    },
  };
}
