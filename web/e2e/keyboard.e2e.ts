// The overlay played with the keyboard alone, in Chromium, with a fake host: a whole session, what
// the live region says, the overlay's accessibility tree, and a court that keeps still under reduced
// motion.
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, expect, it } from 'vitest';
import { openBrowser, serveDist, type Browser, type StaticServer } from './harness';

interface Setup {
  files: { path: string; name: string; ext: string; size_kb: number }[];
  freeMode?: boolean;
}

// Runs in the page before its scripts: the host's bridge answering what the overlay asks, every
// command written down, every line the live region is given, and every transform the court's
// shake layer gets.
function fakeHost(setup: Setup) {
  const callbacks = new Map<number, (value: unknown) => void>();
  const handlers = new Map<string, { eventId: number; handler: number }>();
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  let next = 1;
  // Targets 34 then 30, coin tosses "lucky": the same game every run.
  Math.random = () => 0;
  const answers: Record<string, (args: Record<string, unknown>) => unknown> = {
    get_app_status: () => ({ is_installed: true, is_onboarded: true }),
    get_free_mode: () => setup.freeMode ?? false,
    get_target_files_info: () => setup.files,
    take_refused_items: () => [],
    event_listen: (args) => {
      const eventId = next++;
      handlers.set(args.event as string, { eventId, handler: args.handler as number });
      return eventId;
    },
    event_unlisten: () => null,
  };
  const told: string[] = [];
  const shakes: string[] = [];
  // The court hands its particle field to a probe the page never defines: the most alive at once.
  const particles = { peak: 0 };
  Object.assign(window, {
    __hoopsweepProbe(field: { count: number }) {
      const watch = () => {
        particles.peak = Math.max(particles.peak, field.count);
        requestAnimationFrame(watch);
      };
      watch();
    },
  });
  new MutationObserver((records) => {
    for (const r of records) {
      for (const node of r.addedNodes) {
        if (node instanceof HTMLElement && node.parentElement?.id === 'hs-announcer') told.push(node.textContent ?? '');
      }
      if (r.type === 'attributes' && r.target instanceof HTMLElement && r.target.dataset.shakeLayer !== undefined) {
        shakes.push(r.target.style.transform);
      }
    }
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['style'] });
  Object.assign(window, {
    hostBridge: {
      invoke(cmd: string, args: Record<string, unknown> = {}) {
        calls.push({ cmd, args });
        return Promise.resolve(answers[cmd]?.(args) ?? true);
      },
      transformCallback(callback: (value: unknown) => void) {
        const id = next++;
        callbacks.set(id, callback);
        return id;
      },
    },
    hostEventRegistry: { unregisterListener: () => {} },
    keyHost: { calls, told, shakes, particles, subscribed: () => handlers.size },
  });
}

declare global {
  interface Window {
    keyHost: {
      calls: { cmd: string; args: Record<string, unknown> }[];
      told: string[];
      shakes: string[];
      particles: { peak: number };
      subscribed(): number;
    };
  }
}

const info = (path: string) => {
  const base = path.split('/').pop()!;
  const dot = base.lastIndexOf('.');
  return { path, name: base.slice(0, dot), ext: base.slice(dot + 1), size_kb: 12 };
};
const shotsDir = join(import.meta.dirname, 'screenshots');

let server: StaticServer;
let browser: Browser;
let page: Page;

beforeAll(async () => {
  await mkdir(shotsDir, { recursive: true });
  server = await serveDist();
  browser = await openBrowser({ width: 1280, height: 860 });
});
afterEach(async () => {
  await page?.close();
  expect(browser.foreignRequests).toEqual([]);
});
afterAll(async () => {
  await browser?.close();
  await server?.close();
});

async function open(setup: Setup, { reducedMotion = false } = {}) {
  page = await browser.context.newPage();
  if (reducedMotion) await page.emulateMedia({ reducedMotion: 'reduce' });
  await page.addInitScript(fakeHost, setup);
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => window.keyHost.subscribed() === 2);
  await page.getByTestId('play-area').waitFor();
  // The shake layer, watched by the init script.
  await page.evaluate(() => {
    const layer = document.querySelector<HTMLElement>('[data-testid="play-area"] > div.absolute');
    if (layer) layer.dataset.shakeLayer = '';
  });
}

const phase = () => page.getByTestId('play-area').getAttribute('data-phase');
const untilIdle = () =>
  page.waitForFunction(
    () => document.querySelector('[data-testid="play-area"]')?.getAttribute('data-phase') === 'idle',
  );

/**
 * Holds Space, takes the pull down to 15 % with ↑ once it has grown past it (a slow needle), and
 * lets go as the needle comes near the target; a miss lets go at once, too soft to fly.
 */
async function keyShot(make: boolean) {
  await untilIdle();
  await page.keyboard.down(' ');
  if (!make) {
    await page.waitForTimeout(120);
    await page.keyboard.up(' ');
    return;
  }
  await page.waitForTimeout(250);
  await page.keyboard.press('ArrowUp');
  await page.waitForFunction(
    () => {
      const reading = Number(document.querySelector('[data-testid="gauge-readout"]')?.textContent);
      const target = Number(document.querySelector('[data-testid="target-sign"]')?.textContent?.replace(/\D/g, ''));
      return reading >= target - 5 && reading <= target + 3;
    },
    undefined,
    { polling: 'raf', timeout: 8000 },
  );
  await page.keyboard.up(' ');
}

it('plays a whole session from the keyboard, says what happens in order, and never shakes under reduced motion', async () => {
  await open({ files: [info('/d/a.pdf'), info('/d/b.txt')] }, { reducedMotion: true });
  expect(await page.evaluate(() => document.documentElement.hasAttribute('data-calm'))).toBe(true);
  // The court has the keyboard from the start.
  expect(await page.evaluate(() => document.activeElement?.getAttribute('data-testid'))).toBe('play-area');

  await keyShot(true);
  await page.waitForFunction(() => window.keyHost.calls.some((c) => c.cmd === 'send_to_recycle_bin'));
  await keyShot(false);
  await page.waitForFunction(() => window.keyHost.told.some((t) => t.startsWith('Raté')));
  await page.screenshot({ path: join(shotsDir, 'keyboard-reduced-motion-miss.png') });
  await keyShot(true);

  const card = page.getByRole('dialog', { name: 'Session terminée' });
  await card.waitFor({ timeout: 8000 });
  // The card's closing button has the keyboard: Enter closes the overlay.
  expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('Fermer [Échap]');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.keyHost.calls.some((c) => c.cmd === 'close_overlay'));

  const calls = await page.evaluate(() => window.keyHost.calls);
  expect(calls.filter((c) => c.cmd === 'send_to_recycle_bin').map((c) => c.args.path)).toEqual([
    '/d/a.pdf',
    '/d/b.txt',
  ]);
  const told = (await page.evaluate(() => window.keyHost.told)).filter((t) => !t.startsWith('Mode '));
  const patterns = [
    /^Sur le ballon : a\.pdf, 12 Ko — 2 en attente$/,
    /^Panier ! a\.pdf est dans la corbeille — (swish|panier|rebond gagnant), \+\d+ pts$/,
    /^Sur le ballon : b\.txt, 12 Ko — 1 en attente$/,
    /^Raté, b\.txt n'a pas bougé — trop mou$/,
    /^Panier ! b\.txt est dans la corbeille — (swish|panier|rebond gagnant), \+\d+ pts$/,
    /^Session terminée : 2 fichiers supprimés, [\d\u202f]+ pts\.$/,
  ];
  expect(told).toHaveLength(patterns.length);
  told.forEach((line, i) => expect(line).toMatch(patterns[i]));
  // A miss shakes the court, except when the system asks for less motion.
  const shakes = await page.evaluate(() => window.keyHost.shakes);
  expect(shakes.filter((t) => t !== '' && t !== 'translate(0px, 0px)' && t !== 'translate(0,0)')).toEqual([]);
  // A made shot alone throws over a hundred particles where motion is welcome; here a few per burst.
  expect(await page.evaluate(() => window.keyHost.particles.peak)).toBeLessThanOrEqual(40);
});

it('names every control of the overlay, hides its pictures, and shows where the keyboard is', async () => {
  await open({ files: [info('/d/rapport.pdf'), info('/d/notes.txt')], freeMode: false });
  await page.getByTestId('name-chip').waitFor();
  const tree = await page.locator('body').ariaSnapshot();
  await expect(tree).toMatchFileSnapshot('./__snapshots__/overlay.aria.yml');
  // Every control and region the tree holds has a French name.
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = (await cdp.send('Accessibility.getFullAXTree')) as {
    nodes: { ignored: boolean; role?: { value: string }; name?: { value: string } }[];
  };
  const controls = nodes.filter(
    (n) => !n.ignored && ['button', 'application', 'dialog', 'group'].includes(n.role?.value ?? ''),
  );
  expect(controls.length).toBeGreaterThan(0);
  expect(controls.filter((n) => !n.name?.value)).toEqual([]);
  const application = nodes.find((n) => n.role?.value === 'application');
  expect(application?.name?.value).toMatch(/^Terrain Hoopsweep/);
  // Pictures are not in the tree: no image, canvas or svg is announced.
  expect(
    nodes.filter((n) => !n.ignored && ['image', 'img', 'graphics-document', 'Canvas'].includes(n.role?.value ?? '')),
  ).toEqual([]);

  // The court has the keyboard from the start; its ring shows once a key is used, never for a pointer.
  const outline = () => page.getByTestId('play-area').evaluate((el) => getComputedStyle(el).outlineStyle);
  expect(await outline()).toBe('none');
  await page.keyboard.press('ArrowDown');
  expect(await outline()).toBe('solid');
  await page.screenshot({ path: join(shotsDir, 'keyboard-focus-court.png') });
  expect(await phase()).toBe('idle');
});

it('takes the training camp from the keyboard: level panels answer Enter', async () => {
  await open({ files: [], freeMode: true });
  await page.getByTestId('level-hud').waitFor();
  // Five baskets complete the first level.
  for (let i = 0; i < 5; i++) await keyShot(true);
  const panel = page.getByRole('dialog', { name: 'Mission Réussie !' });
  await panel.waitFor({ timeout: 8000 });
  expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('Niveau Suivant ➔');
  await page.screenshot({ path: join(shotsDir, 'keyboard-focus-level-panel.png') });
  await page.keyboard.press('Enter');
  await page.getByTestId('level-hud').waitFor();
  // The court has the keyboard back as the panel goes.
  expect(await page.evaluate(() => document.activeElement?.getAttribute('data-testid'))).toBe('play-area');
  const told = await page.evaluate(() => window.keyHost.told);
  expect(told).toContain('Niveau 1 : Les Fondations. Marquez 5 paniers avant la fin du chronomètre. 60 secondes.');
  expect(told).toContain('Mission réussie ! Niveau 1 : Les Fondations. Entrée : niveau suivant.');
  expect(told.at(-1)).toBe("Niveau 2 : Tireur d'Élite. Réussissez 3 Swishs parfaits (écart ≤ 2%). 40 secondes.");
});
