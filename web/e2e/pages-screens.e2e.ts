// Screenshots of the browser pages for a person to look at (not assertions):
// SCREENSHOTS=1 npx vitest run -c vitest.e2e.config.ts e2e/pages-screens.e2e.ts
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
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

/** Waits until a scroll in progress has come to rest. */
const scrollRest = (page: Page) =>
  page.evaluate(async () => {
    const pause = () => new Promise((r) => setTimeout(r, 120));
    for (let y = -1; y !== window.scrollY; await pause()) y = window.scrollY;
  });

it.skipIf(!process.env.SCREENSHOTS).each([
  [1440, 900],
  [390, 844],
])(
  'product page, court and demo at %i px',
  async (width, height) => {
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
          window.scrollTo({
            top: el.getBoundingClientRect().top + window.scrollY - (i === 'top' ? 0 : 64),
            behavior: 'instant',
          });
        }, id);
        await page.waitForTimeout(150);
        await page.screenshot({ path: join(outDir, `landing-${width}-${id}.png`) });
      }
      for (const tab of ['Registre', 'recycle_bin.cpp', 'Statistiques']) {
        await page.getByRole('tab', { name: tab }).click();
        await page
          .getByRole('tab', { name: tab })
          .screenshot({ path: join(outDir, `landing-${width}-tab-${tab}.png`) })
          .catch(() => {});
        await page
          .locator('#capot [role="tabpanel"]')
          .evaluate((el) => el.parentElement!.scrollIntoView({ block: 'center' }));
        await page.screenshot({ path: join(outDir, `landing-${width}-capot-${tab}.png`) });
      }

      // The court as the hero's button and the sample button bring it.
      await page.evaluate(() => window.scrollTo({ top: 0, behavior: 'instant' }));
      await page.getByRole('link', { name: /Jouer maintenant/ }).click();
      await scrollRest(page);
      await page.screenshot({ path: join(outDir, `landing-${width}-court.png`) });
      await page.getByRole('button', { name: '🏀 Envoyer 2 fichiers' }).scrollIntoViewIfNeeded();
      await page.getByRole('button', { name: '🏀 Envoyer 2 fichiers' }).click();
      await scrollRest(page);
      await page.screenshot({ path: join(outDir, `landing-${width}-court-sent.png`) });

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
      await page
        .getByRole('button', { name: 'Menu' })
        .click()
        .catch(() => {});
      await page.screenshot({ path: join(outDir, `landing-${width}-navmenu.png`) });
      await page
        .getByRole('button', { name: 'Menu' })
        .click()
        .catch(() => {});

      // The summary card: every ball passed, then the session's own end.
      await page.getByRole('link', { name: /Jouer maintenant/ }).click();
      await scrollRest(page);
      const pass = page.getByRole('button', { name: 'Passer' });
      while (await pass.isEnabled()) await pass.click();
      await page.getByRole('dialog').waitFor({ timeout: 10_000 });
      await page.getByRole('dialog').evaluate((el) => el.scrollIntoView({ block: 'center', behavior: 'instant' }));
      await page.screenshot({ path: join(outDir, `landing-${width}-summary.png`) });

      const t0 = Date.parse('2026-02-01T10:00:00Z');
      await page.clock.install({ time: t0 });
      await page.clock.pauseAt(t0 + 1000);
      await page.goto(`${server.origin}/index.html?workflow=demo`);
      await page.waitForSelector('[data-testid="demo-step"]');
      await page.screenshot({ path: join(outDir, `demo-${width}-explorer.png`), fullPage: true });
      await page.clock.runFor(4500);
      await page.screenshot({ path: join(outDir, `demo-${width}-arena.png`), fullPage: true });
      await page.getByTestId('demo-frame').evaluate((el) => el.scrollTo({ top: el.scrollHeight, behavior: 'instant' }));
      await page.screenshot({ path: join(outDir, `demo-${width}-arena-end.png`), fullPage: true });
    } finally {
      await b.close();
    }
  },
  240_000,
);
