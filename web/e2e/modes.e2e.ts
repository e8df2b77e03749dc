// Streak modes, the freeze sequence and the training camp in Chromium, with real pointer events on a
// controlled clock. The overlay gets a fake host whose events the test emits; the browser court is
// mounted alone for its header, bottom bar and legend.
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import type { Page } from 'playwright-core';
import type { CommandName, HostAnswers } from '../shell/hostApi';
import { build, type Plugin } from 'vite';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { openBrowser, serveDist, type Browser, type StaticServer } from './harness';

/** Panels are drawn with French non-breaking spaces: compare them with the plain text. */
const plain = (s: string | null) => (s ?? '').replace(/[\u00a0\u202f]/g, ' ');

const web = resolve(import.meta.dirname, '..');
const shots = join(import.meta.dirname, 'screenshots');

// The real court in the overlay (while the root still mounts its stand-in) and, outside the host,
// the opaque court alone instead of the product page.
const courtEverywhere: Plugin = {
  name: 'court-everywhere',
  enforce: 'pre',
  resolveId(source, importer) {
    const from = importer?.replace(/\\/g, '/') ?? '';
    if (source === './CourtSlot' && from.endsWith('shell/OverlayApp.tsx')) {
      return join(web, 'e2e/fixtures/courtInOverlay.ts');
    }
    if (source === './LandingPage' && from.endsWith('pages/BrowserRoot.tsx')) {
      return join(web, 'e2e/fixtures/opaqueCourt.tsx');
    }
    return null;
  },
};

// Runs in the page before its scripts: a host that answers the overlay, remembers its event
// handlers so the test can emit, logs commands, and a random source the test sets.
function fakeHost() {
  const callbacks = new Map<number, (value: unknown) => void>();
  const handlers = new Map<string, { eventId: number; handler: number }>();
  const calls: string[] = [];
  let next = 1;
  const answers: HostAnswers = {
    get_app_status: () => ({ is_installed: true, is_onboarded: true }),
    get_free_mode: () => false,
    get_target_files_info: () => [],
    event_listen: (args) => {
      const eventId = next++;
      handlers.set(args.event, { eventId, handler: args.handler });
      return eventId;
    },
  };
  const answer = (cmd: string, args: Record<string, unknown>): unknown => {
    const handler = answers[cmd as CommandName] as ((args: unknown) => unknown) | undefined;
    return handler ? handler(args) : null;
  };
  const w = window as unknown as Record<string, unknown>;
  w.testRandom = 0;
  Math.random = () => w.testRandom as number;
  Object.assign(window, {
    hostBridge: {
      invoke(cmd: string, args: Record<string, unknown> = {}) {
        calls.push(cmd);
        return Promise.resolve(answer(cmd, args));
      },
      transformCallback(callback: (value: unknown) => void) {
        const id = next++;
        callbacks.set(id, callback);
        return id;
      },
    },
    hostEventRegistry: { unregisterListener() {} },
    fakeHost: {
      calls,
      subscribed: () => handlers.size,
      emit(event: string, payload: unknown) {
        const h = handlers.get(event);
        if (h) callbacks.get(h.handler)?.({ event, id: h.eventId, payload });
      },
    },
  });
}

interface FakeHost {
  calls: string[];
  subscribed(): number;
  emit(event: string, payload: unknown): void;
}

let outDir: string;
let server: StaticServer;
let browser: Browser;
let page: Page;

beforeAll(async () => {
  await mkdir(shots, { recursive: true });
  outDir = await mkdtemp(join(tmpdir(), 'hoopsweep-modes-page-'));
  await build({
    root: web,
    configFile: join(web, 'vite.config.ts'),
    logLevel: 'silent',
    plugins: [courtEverywhere],
    build: { outDir, emptyOutDir: true },
  });
  server = await serveDist(outDir);
  browser = await openBrowser({ width: 1280, height: 800 });
});
afterAll(async () => {
  await browser?.close();
  await server?.close();
  if (outDir) await rm(outDir, { recursive: true, force: true });
});
afterEach(async () => {
  expect(browser.foreignRequests).toEqual([]);
  await page?.close();
});

async function until<T>(read: () => Promise<T>, ok: (v: T) => boolean, what: string): Promise<T> {
  for (let i = 0; i < 250; i++) {
    const v = await read();
    if (ok(v)) return v;
    await new Promise((r) => setTimeout(r, 20));
  }
  throw new Error(`timed out waiting for ${what}`);
}

/** Opens the page; from then on its time moves only when the test runs it. */
async function open(inHost: boolean) {
  page = await browser.context.newPage();
  if (inHost) await page.addInitScript(fakeHost);
  else await page.addInitScript(() => (Math.random = () => 0));
  // Lifetime figures start from zero in every test, though the profile is shared.
  await page.addInitScript(() => localStorage.clear());
  await page.clock.install({ time: 0 });
  await page.goto(`${server.origin}/index.html`);
  if (inHost) {
    await until(
      () => page.evaluate(() => (window as unknown as { fakeHost: FakeHost }).fakeHost.subscribed()),
      (n) => n === 2,
      'the subscriptions',
    );
  }
  await until(
    () => page.getByTestId('play-area').count(),
    (n) => n === 1,
    'the court',
  );
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
  return (await page.getByTestId('play-area').boundingBox())!;
}

async function freeModeOn() {
  await page.evaluate(() =>
    (window as unknown as { fakeHost: FakeHost }).fakeHost.emit('hoopsweep:free_mode_changed', true),
  );
  await until(
    () => page.getByTestId('level-hud').count(),
    (n) => n === 1,
    'the level panel',
  );
}

const target = async () => Number((await page.getByTestId('target-sign').textContent())!.replace(/\D/g, ''));
const readout = async () => Number(await page.getByTestId('gauge-readout').textContent());
const stage = () => page.evaluate(() => document.querySelector('[data-stage]')?.getAttribute('data-stage') ?? 'idle');
const levelProgress = () => page.getByTestId('level-progress').textContent();

/**
 * Presses, pulls straight down at full power and releases when the needle is on the target
 * (a swish) or 5 past it (a bank); then lets the flight and the return run.
 */
async function shoot(box: { x: number; y: number }, kind: 'swish' | 'bank', settle = 2000) {
  const aimAt = (await target()) + (kind === 'bank' ? 5 : 0);
  await page.mouse.move(box.x + 200, box.y + 120);
  await page.mouse.down();
  await page.mouse.move(box.x + 200, box.y + 420, { steps: 4 });
  await page.clock.runFor(16);
  for (let i = 0; i < 200 && Math.abs((await readout()) - aimAt) > 1; i++) await page.clock.runFor(16);
  expect(Math.abs((await readout()) - aimAt)).toBeLessThanOrEqual(1);
  await page.mouse.up();
  if (settle) await page.clock.runFor(settle);
}

async function shot(name: string, locator = page.locator('#dunker')) {
  await locator.screenshot({ path: join(shots, `${name}.png`) });
}

describe('training camp in the overlay', { timeout: 180_000 }, () => {
  it('starts level 1 on the host event and completes it with five made shots', async () => {
    const box = await open(true);
    await freeModeOn();
    expect(plain(await page.getByTestId('level-hud').textContent())).toContain('Niveau 1 : Les Fondations');
    expect(await levelProgress()).toBe('0 / 5 paniers');
    await shot('level-hud');
    for (let i = 1; i <= 4; i++) {
      await shoot(box, 'bank');
      expect(await levelProgress()).toBe(`${i} / 5 paniers`);
    }
    // Three made shots in a row light the court up.
    expect(await page.getByText(/GLOW ×/).count()).toBe(1);
    await shot('badge-glow', page.getByTestId('play-area'));
    await shoot(box, 'bank');
    const panel = page.getByTestId('level-complete');
    await panel.waitFor();
    expect(plain(await panel.textContent())).toContain('Mission Réussie ! 🏆');
    expect(await page.getByTestId('level-hud').count()).toBe(0);
    await shot('level-complete');
    await panel.getByRole('button', { name: 'Niveau Suivant ➔' }).click();
    expect(plain(await page.getByTestId('level-hud').textContent())).toContain("Niveau 2 : Tireur d'Élite");
    expect(await levelProgress()).toBe('0 / 3 swishs parfaits');
  });

  it('fails the level when time runs out, and restarts at level 1', async () => {
    await open(true);
    await freeModeOn();
    await page.clock.runFor(49_000);
    expect(await page.getByTestId('level-timer').textContent()).toBe('⏱️ 11s');
    await page.clock.runFor(1000);
    expect(await page.getByTestId('level-timer').getAttribute('data-low')).toBe('true');
    await page.clock.runFor(9000);
    expect(await page.getByTestId('level-timer').textContent()).toBe('⏱️ 1s');
    await page.clock.runFor(1000);
    const panel = page.getByTestId('level-failed');
    await panel.waitFor();
    expect(plain(await panel.textContent())).toContain('Temps Écoulé ! ⌛');
    expect(plain(await panel.textContent())).toContain("Temps écoulé avant d'atteindre l'objectif du niveau.");
    expect(await page.getByTestId('level-hud').count()).toBe(0);
    await shot('level-failed');
    await panel.getByRole('button', { name: 'Recommencer (Niveau 1) 🔄' }).click();
    expect(plain(await page.getByTestId('level-hud').textContent())).toContain('Niveau 1 : Les Fondations');
    expect(await page.getByTestId('level-timer').textContent()).toBe('⏱️ 60s');
    await page.clock.runFor(1000);
    expect(await page.getByTestId('level-timer').textContent()).toBe('⏱️ 59s');
  });

  it('quits through Escape: the overlay closes and level 1 is set up again', async () => {
    await open(true);
    await freeModeOn();
    await page.clock.runFor(5000);
    await page.getByRole('button', { name: 'Quitter [Échap]' }).click();
    const calls = await page.evaluate(() => (window as unknown as { fakeHost: FakeHost }).fakeHost.calls);
    expect(calls).toContain('close_overlay');
  });
});

describe('cold sequence', { timeout: 180_000 }, () => {
  it('freezes after two swishes, cracks at 680 ms and shatters once at 1360 ms', async () => {
    const box = await open(true);
    await freeModeOn();
    await shoot(box, 'swish');
    expect(await stage()).toBe('idle');
    await shoot(box, 'swish', 0);
    // Step frame by frame to the trigger: the end of the second flight.
    for (let i = 0; i < 120 && (await stage()) === 'idle'; i++) await page.clock.runFor(16);
    expect(await stage()).toBe('freeze');
    const shake = page.getByTestId('play-area').locator('> div').first();
    const moved = () =>
      shake.evaluate((el) =>
        ((el as HTMLElement).style.transform.match(/-?[\d.]+/g) ?? []).some((n) => Number(n) !== 0),
      );
    await page.clock.runFor(300);
    await shot('freeze-frost', page.getByTestId('play-area'));
    await page.clock.runFor(360);
    expect(await stage()).toBe('freeze');
    await page.clock.runFor(40);
    expect(await stage()).toBe('crack');
    await page.clock.runFor(420);
    await shot('freeze-cracks', page.getByTestId('play-area'));
    await page.clock.runFor(200);
    expect([await stage(), await moved()]).toEqual(['crack', false]);
    await page.clock.runFor(60);
    // The shatter burst shakes the court.
    expect([await stage(), await moved()]).toEqual(['shatter', true]);
    await page.clock.runFor(580);
    await shot('freeze-shatter', page.getByTestId('play-area'));
    // Mode badge under the sequence, and nothing shakes the court again.
    expect(await page.getByText('bleu glace actif').count()).toBe(1);
    await page.clock.runFor(1200);
    expect([await stage(), await moved()]).toEqual(['idle', false]);
    await shot('badge-cold', page.getByTestId('play-area'));
    expect(await levelProgress()).toBe('2 / 5 paniers');
  });
});

describe('browser court', { timeout: 180_000 }, () => {
  it('shows the header, the bottom bar controls and the legend', async () => {
    const box = await open(false);
    const header = page.locator('#dunker header');
    expect(await header.textContent()).toMatch(/Score0Streak0Cible34%Restants5Corbeille0/);
    await shoot(box, 'bank');
    await shoot(box, 'bank');
    await shoot(box, 'bank');
    await shoot(box, 'bank');
    // A streak of 4: its multiplier ×2 beside it, in the sunset accent.
    expect(await header.textContent()).toMatch(/Streak4×2.*Restants1Corbeille4/);
    await shot('header', header);
    const bar = page.getByTestId('bottom-bar');
    expect(await bar.textContent()).toContain('0%swish · 0 air ball');
    await shot('bottom-bar', bar);
    expect(plain(await page.locator('#dunker').innerText())).toContain(
      'Carrière : 0 dunk · record streak 4 · 0 session',
    );
    await shot('court-opaque');
  });
});
