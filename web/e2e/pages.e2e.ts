import { stat } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { cutByCourt, makeShot } from './courtPlay';
import { formatWeight } from '../pages/downloadWeight';
import { explorerFiles } from '../pages/explorerModel';
import { openBrowser, serveDist, type Browser, type StaticServer } from './harness';

let server: StaticServer;
let browser: Browser;
let page: Page;
const errors: string[] = [];

beforeAll(async () => {
  server = await serveDist();
  browser = await openBrowser({ width: 1280, height: 800 });
  page = browser.page;
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
});
afterAll(async () => {
  await browser?.close();
  await server?.close();
});

const open = async (query = '') => {
  await page.goto(`${server.origin}/index.html${query}`);
  await page.waitForSelector('#top, [data-testid="demo-step"]');
};
/** The copy is drawn with French non-breaking spaces and word joiners: compare it with the plain text. */
const plain = (s: string | null) => (s ?? '').replace(/[\u00a0\u202f]/g, ' ').replace(/\u2060/g, '');
const queueCount = async () => Number((await page.getByTestId('queue-button').textContent())?.match(/\d+/)?.[0] ?? 0);
const sliderValue = async () => Number(await page.getByRole('slider').getAttribute('aria-valuenow'));
const selectedRows = () =>
  page.$$eval('[data-row][aria-selected="true"]', (rows) => rows.map((r) => (r as HTMLElement).dataset.row));
const row = (name: string) => page.locator(`[data-row="${name}"]`);
// Puts the mock near the top of the view, so that a menu opened on it can be clicked without
// scrolling (a scroll closes the menu). Waits for a smooth scroll in progress to end first.
const explorerToTop = async () => {
  await page.getByTestId('mock-explorer').evaluate(async (el) => {
    const pause = () => new Promise((r) => setTimeout(r, 150));
    for (let y = -1; y !== window.scrollY; await pause()) y = window.scrollY;
    window.scrollBy({ top: el.getBoundingClientRect().top - 80, behavior: 'instant' });
  });
  await settle();
};
/**
 * Waits for the entrance transitions and pop-ins to finish; not for the marquees (endless) nor
 * the notices' lifetime bars (they run as long as the notice lives).
 */
const settle = () =>
  page.evaluate(async () => {
    await new Promise((r) => requestAnimationFrame(r));
    const running = document.getAnimations().filter((a) => {
      const t = a.effect?.getTiming();
      return t?.iterations !== Infinity && Number(t?.duration) <= 1000;
    });
    await Promise.all(running.map((a) => a.finished.catch(() => {})));
  });
// Clicks where the element is, like a person would: the locator's own retries scroll the page,
// and any scroll closes the mock's menu.
const clickAt = async (target: ReturnType<Page['locator']>, button: 'left' | 'right' = 'left') => {
  await settle();
  // The page may still be moving (a smooth scroll, a block growing): wait until the target stands still.
  let b = (await target.boundingBox())!;
  for (let i = 0; i < 20; i++) {
    await page.waitForTimeout(50);
    const again = (await target.boundingBox())!;
    if (again.x === b.x && again.y === b.y) break;
    b = again;
  }
  await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2, { button });
  await settle();
};
const rightClick = (name: string) => clickAt(row(name), 'right');
// Right-clicks a row until its menu shows the item: a late scroll of the page closes the menu, as it
// would for a person, who would simply right-click again.
const openMenuOn = async (name: string, item: string | RegExp) => {
  const entry = page.getByRole('menuitem', { name: item });
  for (let attempt = 0; attempt < 3; attempt++) {
    await rightClick(name);
    if (
      await entry.waitFor({ state: 'visible', timeout: 3000 }).then(
        () => true,
        () => false,
      )
    )
      return;
  }
  throw new Error(`no menu entry ${String(item)} after right-clicking ${name}`);
};
const verb = () => clickAt(page.getByRole('menuitem', { name: /^Dunk it/ }));

describe('product page', () => {
  beforeAll(() => open());

  it('renders every section without errors and without asking another host', async () => {
    for (const id of ['top', 'dunker', 'declenchement', 'geste', 'playbook', 'roadmap', 'capot', 'telecharger']) {
      expect(await page.locator(`#${id}`).count(), id).toBe(1);
    }
    await expect(page.getByText('Le clic droit', { exact: true }).count()).resolves.toBe(1);
    expect(await page.evaluate(() => 'hostBridge' in window)).toBe(false);
    expect(errors).toEqual([]);
    expect(browser.foreignRequests).toEqual([]);
  });

  it('scrolls to each section from the navigation and fills the progress bar', async () => {
    for (const [label, id] of [
      ['Roadmap', 'roadmap'],
      ['Déclenchement', 'declenchement'],
      ['Sous le capot', 'capot'],
      ['Playbook', 'playbook'],
      ['Le geste', 'geste'],
    ]) {
      await page.getByRole('navigation', { name: 'Sections' }).getByRole('button', { name: label }).click();
      // The section's start comes to rest just under the sticky header.
      await expect
        .poll(() => page.evaluate((i) => Math.round(document.getElementById(i)!.getBoundingClientRect().top), id), {
          timeout: 5000,
        })
        .toSatisfy((top: number) => top >= 0 && top < 100);
    }
    const fill = await page.getByTestId('scroll-progress').evaluate((el) => (el as HTMLElement).style.transform);
    expect(Number(fill.match(/scaleX\(([\d.]+)\)/)![1])).toBeGreaterThan(0);
  });

  it('the sample button adds two balls and shows its notice', async () => {
    const before = await queueCount();
    await page.getByRole('button', { name: '🏀 Envoyer 2 fichiers' }).click();
    await expect.poll(queueCount).toBe(before + 2);
    await expect(page.getByText('2 fichiers envoyés au terrain', { exact: true }).isVisible()).resolves.toBe(true);
  });

  describe('gauge simulator', () => {
    beforeAll(async () => {
      await page.getByRole('slider').scrollIntoViewIfNeeded();
      await settle();
    });

    it('follows a drag that leaves the slider and stops when released outside', async () => {
      const box = (await page.getByRole('slider').boundingBox())!;
      await page.mouse.move(box.x + box.width * 0.25, box.y + box.height / 2);
      await page.mouse.down();
      await expect.poll(sliderValue).toBe(25);
      await page.mouse.move(box.x + box.width + 200, box.y - 150);
      await expect.poll(sliderValue).toBe(100);
      await page.mouse.up();
      await page.mouse.move(box.x + box.width * 0.5, box.y + box.height / 2);
      expect(await sliderValue()).toBe(100);
    });

    it('answers the arrow keys, Home and End', async () => {
      const slider = page.getByRole('slider');
      await slider.focus();
      await page.keyboard.press('Home');
      expect(await sliderValue()).toBe(0);
      await page.keyboard.press('ArrowLeft');
      expect(await sliderValue()).toBe(0);
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowRight');
      expect(await sliderValue()).toBe(2);
      await page.keyboard.press('End');
      await page.keyboard.press('ArrowRight');
      expect(await sliderValue()).toBe(100);
    });

    it('keeps the target between 6 and 94 and clips the bands to the scale', async () => {
      const target = () => page.getByTestId('sim-target').textContent();
      const press = async (name: string, times: number) => {
        await page.getByRole('button', { name }).focus();
        for (let i = 0; i < times; i++) await page.keyboard.press('Enter');
      };
      await press('Baisser la cible', 60);
      expect(await target()).toBe('6%');
      const band = await page
        .getByTestId('band-rim')
        .evaluate((el) => [(el as HTMLElement).style.left, (el as HTMLElement).style.width]);
      expect(band).toEqual(['0%', '21%']);
      await press('Monter la cible', 90);
      expect(await target()).toBe('94%');
    });

    it('a tier card sets the needle from the target: the air-ball card at 90 sets 100', async () => {
      await page.getByRole('button', { name: 'Baisser la cible' }).focus();
      for (let i = 0; i < 4; i++) await page.keyboard.press('Enter');
      expect(await page.getByTestId('sim-target').textContent()).toBe('90%');
      await page.getByTestId('tier-air').click();
      expect(await sliderValue()).toBe(100);
      await page.getByTestId('tier-bank').click();
      expect(await sliderValue()).toBe(85);
      expect(await page.getByTestId('sim-tier').textContent()).toBe('Panier avec rebond');
      expect(await page.getByTestId('sim-gap').textContent()).toBe('5%');
    });
  });

  describe('mock Explorer', () => {
    beforeAll(explorerToTop);

    it('selects with plain, Ctrl and Shift clicks, Shift extending from the Ctrl-clicked row', async () => {
      await row('node_modules_backup').click();
      expect(await selectedRows()).toEqual(['node_modules_backup']);
      await row('scan_contrat_signé').click({ modifiers: ['Control'] });
      await row('mix_master_take17_final_final').click({ modifiers: ['Shift'] });
      expect(await selectedRows()).toEqual([
        'node_modules_backup',
        'scan_contrat_signé',
        'CV_moi_2019_ne_pas_jeter',
        'mix_master_take17_final_final',
      ]);
      expect(await page.getByTestId('explorer-status').textContent()).toBe('14 éléments4 sélectionnés');
    });

    it('a right-click inside the selection acts on all of it; on another row it drops the others', async () => {
      await openMenuOn('scan_contrat_signé', /Dunk it \(4\)/);
      // Placement keeps 300 px of room for a menu on several rows: it must fit in it.
      expect((await page.getByTestId('context-menu').boundingBox())!.height).toBeLessThanOrEqual(300);
      await page.keyboard.press('Escape');
      expect(await page.getByTestId('context-menu').count()).toBe(0);

      await openMenuOn('thumbnail_cache_9f2b', 'Dunk it Ctrl+Maj+D');
      expect(await selectedRows()).toEqual(['thumbnail_cache_9f2b']);
      await expect(page.getByRole('menuitem', { name: 'Dunk it Ctrl+Maj+D' }).isVisible()).resolves.toBe(true);
    });

    it('the verb sends a row as a new ball each time, with its notice', async () => {
      const before = await queueCount();
      await openMenuOn('thumbnail_cache_9f2b', /^Dunk it/);
      await verb();
      expect(await page.getByTestId('context-menu').count()).toBe(0);
      await expect
        .poll(() => page.getByText('thumbnail_cache_9f2b.tmp devient un ballon.').first().isVisible())
        .toBe(true);
      await explorerToTop();
      await openMenuOn('thumbnail_cache_9f2b', /^Dunk it/);
      await verb();
      await expect.poll(queueCount).toBe(before + 2);
      await explorerToTop();
      expect(await row('thumbnail_cache_9f2b').getByText('au terrain').count()).toBe(1);
      expect(await row('thumbnail_cache_9f2b').getByTestId('row-state').textContent()).toBe('en jeu');
    });

    it('keeps the menu inside the box near its right and bottom edges, and closes it on an outside press or a scroll', async () => {
      await explorerToTop();
      const explorer = page.getByTestId('mock-explorer');
      const box = (await explorer.boundingBox())!;
      const last = (await row('MOT_DE_PASSE_copie_locale').boundingBox())!;
      await page.mouse.click(box.x + box.width - 10, last.y + last.height / 2, { button: 'right' });
      await settle();
      const menu = (await page.getByTestId('context-menu').boundingBox())!;
      // The menu sits inside the box's 1 px border.
      expect(Math.abs(menu.x - box.x - 1 - (box.width - 250 - 8))).toBeLessThanOrEqual(1);
      expect(Math.abs(menu.y - box.y - 1 - (box.height - 380 - 8))).toBeLessThanOrEqual(1);
      expect(menu.y + menu.height).toBeLessThanOrEqual(box.y + box.height);

      await page.mouse.click(5, 5);
      expect(await page.getByTestId('context-menu').count()).toBe(0);
      await rightClick('MOT_DE_PASSE_copie_locale');
      await page.mouse.wheel(0, 200);
      await expect.poll(() => page.getByTestId('context-menu').count()).toBe(0);
    });

    it('a double-click tells that the mock cannot open files', async () => {
      await explorerToTop();
      await row('scan_contrat_signé').dblclick();
      await expect(page.getByText('Ouverture impossible', { exact: true }).isVisible()).resolves.toBe(true);
    });
  });

  it('the download link announces the download', async () => {
    await page.getByRole('link', { name: /Télécharger pour Windows/ }).click();
    await expect(page.getByText('Téléchargement lancé 🏀', { exact: true }).isVisible()).resolves.toBe(true);
  });

  it('gives the download the size of the Windows executable from the build, and no figure without one', async () => {
    const exe = join(import.meta.dirname, '..', '..', 'build-windows', 'hoopsweep.exe');
    const bytes = await stat(exe).then(
      (s) => s.size,
      () => null,
    );
    const line = plain(await page.getByTestId('download-line').textContent());
    const weight = plain(
      await page.locator('dt', { hasText: 'Poids' }).locator('xpath=following-sibling::dd').textContent(),
    );
    if (bytes === null) {
      expect(line).toBe('Exécutable Windows x64 (.exe)');
      expect(weight).not.toMatch(/Mo/);
    } else {
      expect(line).toBe(`${formatWeight(bytes)} · Exécutable Windows x64 (.exe)`);
      expect(weight).toBe(`${formatWeight(bytes)} · hors ligne`);
    }
  });

  it('made no request to another host and logged no error', () => {
    expect(errors).toEqual([]);
    expect(browser.foreignRequests).toEqual([]);
  });
});

describe('guided demo', () => {
  it('flips between its two steps every 4500 ms and keeps the session across flips', async () => {
    // Time stands still from before the load: it moves only when the test says so.
    const t0 = Date.parse('2026-02-01T10:00:00Z');
    await page.clock.install({ time: t0 });
    await page.clock.pauseAt(t0 + 1000);
    await open('?workflow=demo');
    const step = async () => plain(await page.getByTestId('demo-step').textContent());
    expect(await step()).toBe('Étape 1 : Clic Droit Windows Explorer');
    await row('installeur_obsolete_2011').click({ button: 'right' });
    await page.getByRole('menuitem', { name: /^Dunk it/ }).click();
    await page.clock.runFor(4499);
    expect(await step()).toBe('Étape 1 : Clic Droit Windows Explorer');
    await page.clock.runFor(1);
    expect(await step()).toBe('Étape 2 : Le Parquet & Swish');
    expect(await page.getByTestId('mock-explorer').count()).toBe(0);
    await page.clock.runFor(4499);
    expect(await step()).toBe('Étape 2 : Le Parquet & Swish');
    await page.clock.runFor(1);
    expect(await step()).toBe('Étape 1 : Clic Droit Windows Explorer');
    expect(await row('installeur_obsolete_2011').getByTestId('row-state').textContent()).toBe('en jeu');
    // The Explorer comes back fresh: first row selected, menu closed.
    expect(await selectedRows()).toEqual(['rapport_final_v12_DEFINITIF']);
    expect(errors).toEqual([]);
    expect(browser.foreignRequests).toEqual([]);
  });
});

describe('guided demo with a made shot', () => {
  it('a ball dunked on the court shows in the Explorer as binned, struck through', async () => {
    const b = await openBrowser({ width: 1280, height: 900 });
    try {
      const p = b.page;
      // A fixed random source: the demo queue and the court's choices are the same on every run.
      await b.context.addInitScript(() => {
        Math.random = () => 0.37;
      });
      const t0 = Date.parse('2026-02-01T10:00:00Z');
      await p.clock.install({ time: t0 });
      await p.clock.pauseAt(t0 + 1000);
      await p.goto(`${server.origin}/index.html?workflow=demo`);
      await p.getByTestId('demo-step').waitFor();
      await p.clock.runFor(4500);
      const first = (await p.getByTestId('queue-chip').first().textContent()) ?? '';
      const dunked = explorerFiles
        .filter((f) => first.startsWith(f.name))
        .sort((a, b) => b.name.length - a.name.length)[0];
      expect(dunked, first).toBeDefined();
      await makeShot(p, { clock: true });
      expect(plain(await p.getByTestId('demo-step').textContent())).toBe('Étape 2 : Le Parquet & Swish');
      await p.clock.runFor(4500);
      await p.getByTestId('mock-explorer').waitFor();
      const binned = p.locator(`[data-row="${dunked.id}"]`);
      expect(await binned.getByTestId('row-state').textContent()).toBe('corbeille');
      expect(await binned.evaluate((el) => getComputedStyle(el).opacity)).toBe('0.45');
      expect(await binned.locator('.line-through').count()).toBe(1);
      expect(await p.getByTestId('bin-badge').textContent()).toBe('1');
    } finally {
      await b.close();
    }
  });
});

describe('motion and failures', () => {
  it('shows every block at once and stills the marquees when reduced motion is asked for', async () => {
    const b = await openBrowser({ width: 1280, height: 800 });
    try {
      await b.page.emulateMedia({ reducedMotion: 'reduce' });
      await b.page.goto(`${server.origin}/index.html`);
      await b.page.waitForSelector('#top');
      const hidden = await b.page.$$eval(
        '.reveal',
        (els) => els.filter((e) => getComputedStyle(e).opacity !== '1').length,
      );
      expect(hidden).toBe(0);
      expect(await b.page.$$eval('.reveal:not(.is-in)', (els) => els.length)).toBe(0);
      const anims = await b.page.$$eval('.marquee-track', (els) => els.map((e) => getComputedStyle(e).animationName));
      expect(anims).toEqual(['none', 'none']);
    } finally {
      await b.close();
    }
  });

  it('a render failure shows the incident panel, whose button reloads a working page', async () => {
    const b = await openBrowser({ width: 1280, height: 800 });
    try {
      // Break the viewport observer on the first load only.
      await b.context.addInitScript(() => {
        if (!sessionStorage.getItem('broken-once')) {
          sessionStorage.setItem('broken-once', '1');
          (window as unknown as { IntersectionObserver: unknown }).IntersectionObserver = function () {
            throw new Error('observer unavailable');
          };
        }
      });
      const logged: string[] = [];
      b.page.on('console', (m) => logged.push(m.text()));
      await b.page.goto(`${server.origin}/index.html`);
      await b.page.getByText('Un incident est survenu').waitFor();
      expect(logged.some((t) => t.startsWith('Hoopsweep uncaught error caught by ErrorBoundary:'))).toBe(true);
      await b.page.getByRole('button', { name: 'Réinitialiser la démo' }).click();
      await b.page.waitForSelector('#declenchement');
      expect(await b.page.getByText('Un incident est survenu').count()).toBe(0);
    } finally {
      await b.close();
    }
  });
});

/**
 * Waits until a scroll in progress has come to rest. Meant for pages that ask for reduced motion,
 * where the page scrolls at once (a smooth scroll on a busy machine may stand still for a while).
 */
const scrollRest = (p: Page) =>
  p.evaluate(async () => {
    const pause = () => new Promise((r) => setTimeout(r, 150));
    for (let y = -1; y !== window.scrollY; await pause()) y = window.scrollY;
  });

describe.each([
  [1440, 900],
  [700, 900],
  [390, 844],
])('at %i px wide', (width, height) => {
  let b: Browser;
  beforeAll(async () => {
    b = await openBrowser({ width, height });
  });
  afterAll(() => b?.close());

  it('every road to the court brings its score bar and target sign clear of the sticky header', async () => {
    const p = b.page;
    // Reduced motion: the page jumps where a smooth scroll would glide, to the same place.
    await p.emulateMedia({ reducedMotion: 'reduce' });
    await p.goto(`${server.origin}/index.html`);
    await p.waitForSelector('#top');
    const roads: Array<[string, () => Promise<void>]> = [
      ['Jouer maintenant', () => p.getByRole('link', { name: /Jouer maintenant/ }).click()],
      ['🏀 Envoyer 2 fichiers', () => p.getByRole('button', { name: '🏀 Envoyer 2 fichiers' }).click()],
      [
        "the mock's own Dunk it",
        () => p.getByTestId('mock-explorer').getByRole('button', { name: '🏀 Dunk it' }).click(),
      ],
    ];
    for (const [road, take] of roads) {
      // Start from the far end of the page, so that every road has a long way to go.
      await p.evaluate(() => window.scrollTo({ top: document.body.scrollHeight, behavior: 'instant' }));
      await take();
      await scrollRest(p);
      const at = await p.evaluate(() => {
        const box = (selector: string) => document.querySelector(selector)!.getBoundingClientRect();
        return {
          header: box('[data-sticky-header]').bottom,
          card: box('[data-testid="court-card"]'),
          sign: box('[data-testid="target-sign"]'),
          view: window.innerHeight,
        };
      });
      expect(at.card.top, road).toBeGreaterThanOrEqual(at.header);
      expect(at.sign.top, road).toBeGreaterThanOrEqual(at.header);
      expect(at.sign.bottom, road).toBeLessThanOrEqual(at.view);
      // A court that fits under the header shows whole; a taller one starts just under it.
      if (at.card.height <= at.view - at.header) expect(at.card.bottom, road).toBeLessThanOrEqual(at.view);
      else expect(at.card.top - at.header, road).toBeLessThanOrEqual(16);
    }
  });

  it('the hoop, its target sign, the bin and the turning name chip stay inside the court, on the product page and in the demo', async () => {
    const own = await openBrowser({ width, height });
    try {
      const p = own.page;
      const t0 = Date.parse('2026-02-01T10:00:00Z');
      await p.clock.install({ time: t0 });
      await p.clock.pauseAt(t0 + 1000);
      await p.goto(`${server.origin}/index.html`);
      await p.getByTestId('name-chip').waitFor();
      // A whole turn of the resting ball (0.35 rad a second).
      expect(await cutByCourt(p, { samples: 38, stepMs: 500 })).toEqual([]);
      await p.goto(`${server.origin}/index.html?workflow=demo`);
      await p.clock.runFor(4500);
      await p.getByTestId('name-chip').waitFor();
      // The demo shows its court for one step of 4.5 s.
      expect(await cutByCourt(p, { samples: 8, stepMs: 500 })).toEqual([]);
    } finally {
      await own.close();
    }
  });

  it("the court's header reads in its designed rows", async () => {
    const p = b.page;
    await p.goto(`${server.origin}/index.html`);
    await p.waitForSelector('#top');
    const rows = await p.evaluate(() => {
      const header = document.querySelector('[data-testid="court-card"] header')!;
      const parts: Array<[string, Element]> = [
        ['Hoopsweep', header.firstElementChild!],
        ...['Score', 'Streak', 'Cible', 'Restants', 'Corbeille'].map(
          (label) =>
            [label, document.querySelector(`[data-testid="stat-${label}"]`)!.parentElement!.parentElement!] as [
              string,
              Element,
            ],
        ),
        ['son', header.querySelector('button')!],
      ];
      // Parts whose boxes share a line, line by line from the top.
      const lines = new Map<number, string[]>();
      for (const [name, el] of parts) {
        const r = el.getBoundingClientRect();
        const line = [...lines.keys()].find((top) => Math.abs(top - r.top) < r.height / 2) ?? r.top;
        lines.set(line, [...(lines.get(line) ?? []), name]);
      }
      return [...lines.entries()].sort((x, y) => x[0] - y[0]).map(([, names]) => names);
    });
    // From 768 px one line; below, the word mark, the score and the sound toggle, then the four other tiles.
    expect(rows).toEqual(
      width >= 768
        ? [['Hoopsweep', 'Score', 'Streak', 'Cible', 'Restants', 'Corbeille', 'son']]
        : [
            ['Hoopsweep', 'Score', 'son'],
            ['Streak', 'Cible', 'Restants', 'Corbeille'],
          ],
    );
  });

  it('the guided demo keeps one frame across its flips: neither the step tag nor the page moves', async () => {
    const p = b.page;
    const t0 = Date.parse('2026-02-01T10:00:00Z');
    await p.clock.install({ time: t0 });
    await p.clock.pauseAt(t0 + 1000);
    await p.goto(`${server.origin}/index.html?workflow=demo`);
    await p.getByTestId('mock-explorer').waitFor();
    const frame = () =>
      p.evaluate(() => {
        const box = (id: string) => document.querySelector(`[data-testid="${id}"]`)!.getBoundingClientRect();
        const f = box('demo-frame');
        return {
          tag: box('demo-step').top,
          top: f.top,
          width: f.width,
          height: f.height,
          page: document.documentElement.scrollHeight,
        };
      });
    const explorer = await frame();
    await p.clock.runFor(4500);
    await p.getByTestId('court-card').waitFor();
    expect(await frame()).toEqual(explorer);
    await p.clock.runFor(4500);
    await p.getByTestId('mock-explorer').waitFor();
    expect(await frame()).toEqual(explorer);
    // The court is whole in the frame, taller than the window or not: what does not fit scrolls inside it.
    expect(await p.getByTestId('demo-frame').evaluate((el) => el.scrollHeight >= el.clientHeight)).toBe(true);
  });
});

describe('the game surfaces', () => {
  it('a drag across the queue chips or the summary card selects no text', async () => {
    const b = await openBrowser({ width: 1440, height: 900 });
    try {
      const p = b.page;
      await p.emulateMedia({ reducedMotion: 'reduce' });
      await p.goto(`${server.origin}/index.html`);
      await p.waitForSelector('#top');
      const selected = () => p.evaluate(() => window.getSelection()?.toString() ?? '');
      const drag = async (from: { x: number; y: number }, to: { x: number; y: number }) => {
        await p.mouse.click(5, 5);
        await p.mouse.move(from.x, from.y);
        await p.mouse.down();
        await p.mouse.move(to.x, to.y, { steps: 20 });
        await p.mouse.up();
      };
      // From the top left corner of a block to near its bottom right.
      const across = async (target: ReturnType<Page['locator']>) => {
        const r = (await target.boundingBox())!;
        await drag({ x: r.x + 6, y: r.y + 8 }, { x: r.x + r.width - 6, y: r.y + r.height - 8 });
      };

      // The same drag over the hero's paragraph does select: the gesture itself is sound.
      await across(p.getByText(/ajoute le verbe/).first());
      expect(await selected()).not.toBe('');

      await p.getByRole('link', { name: /Jouer maintenant/ }).click();
      await scrollRest(p);
      await across(p.getByTestId('queue-rail'));
      expect(await selected()).toBe('');

      const pass = p.getByRole('button', { name: 'Passer' });
      while (await pass.isEnabled()) await pass.click();
      const card = p.getByRole('dialog');
      await card.waitFor({ timeout: 10_000 });
      await card.evaluate((el) => el.scrollIntoView({ block: 'center', behavior: 'instant' }));
      await across(card);
      expect(await selected()).toBe('');
    } finally {
      await b.close();
    }
  }, 60_000);
});
