// Screenshots of the browser pages for a person to look at (not assertions):
// SCREENSHOTS=1 npx vitest run -c vitest.e2e.config.ts e2e/pages-screens.e2e.ts
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, it } from 'vitest';
import { openBrowser, serveDist, type StaticServer } from './harness';

const outDir = join(import.meta.dirname, '..', 'test-results', 'pages');
let server: StaticServer;

beforeAll(async () => {
  server = await serveDist();
  await mkdir(outDir, { recursive: true });
});
afterAll(() => server?.close());

const sections = ['top', 'dunker', 'declenchement', 'geste', 'playbook', 'roadmap', 'capot', 'telecharger'];

it.skipIf(!process.env.SCREENSHOTS).each([
  [1440, 900],
  [390, 844],
])('product page and demo at %i px', async (width, height) => {
  const b = await openBrowser({ width, height });
  try {
    const { page } = b;
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await page.goto(`${server.origin}/index.html`);
    await page.waitForSelector('#top');
    await page.screenshot({ path: join(outDir, `landing-${width}-full.png`), fullPage: true });
    for (const id of sections) {
      await page.evaluate((i) => {
        const el = document.getElementById(i)!;
        window.scrollTo({ top: el.getBoundingClientRect().top + window.scrollY - (i === 'top' ? 0 : 64), behavior: 'instant' });
      }, id);
      await page.waitForTimeout(150);
      await page.screenshot({ path: join(outDir, `landing-${width}-${id}.png`) });
    }
    // The mock's context menu, opened on a multiple selection.
    await page.evaluate(() => {
      const el = document.querySelector('[data-testid="mock-explorer"]')!;
      window.scrollBy({ top: el.getBoundingClientRect().top - 80, behavior: 'instant' });
    });
    await page.locator('[data-row="node_modules_backup"]').click();
    await page.locator('[data-row="scan_contrat_signé"]').click({ modifiers: ['Shift'] });
    await page.locator('[data-row="scan_contrat_signé"]').click({ button: 'right' });
    await page.screenshot({ path: join(outDir, `landing-${width}-menu.png`) });
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'Menu' }).click().catch(() => {});
    await page.screenshot({ path: join(outDir, `landing-${width}-navmenu.png`) });

    const t0 = Date.parse('2026-02-01T10:00:00Z');
    await page.clock.install({ time: t0 });
    await page.clock.pauseAt(t0 + 1000);
    await page.goto(`${server.origin}/index.html?workflow=demo`);
    await page.waitForSelector('[data-testid="demo-step"]');
    await page.screenshot({ path: join(outDir, `demo-${width}-explorer.png`), fullPage: true });
    await page.clock.runFor(4500);
    await page.screenshot({ path: join(outDir, `demo-${width}-arena.png`), fullPage: true });
  } finally {
    await b.close();
  }
}, 180_000);
