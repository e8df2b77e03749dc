// The court inside the overlay, played with real pointer events in Chromium. A fake host is
// injected before the page's scripts; the clock and Math.random are under the test's control.
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import type { CommandName, FileInfo, HostAnswers } from '../shell/hostApi';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { makeShot } from './courtPlay';
import { openBrowser, serveDist, type Browser, type StaticServer } from './harness';

const files: FileInfo[] = [
  { path: '/home/ana/Documents/rapport.pdf', name: 'rapport', ext: 'pdf', size_kb: 842 },
  { path: '/home/ana/Documents/rapport.docx', name: 'rapport', ext: 'docx', size_kb: 120 },
];

const shots = join(import.meta.dirname, 'screenshots');

// Runs in the page before its scripts: the host bridge answering the overlay's commands, a log of
// every command, and a random source the test sets (0 gives the target 34 and "lucky" coin tosses).
function fakeHost(list: FileInfo[]) {
  const callbacks = new Map<number, (value: unknown) => void>();
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  let next = 1;
  const answers: HostAnswers = {
    get_app_status: () => ({ is_installed: true, is_onboarded: true }),
    get_free_mode: () => false,
    get_target_files_info: () => list,
    event_listen: () => next++,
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
        calls.push({ cmd, args });
        return Promise.resolve(answer(cmd, args));
      },
      transformCallback(callback: (value: unknown) => void) {
        const id = next++;
        callbacks.set(id, callback);
        return id;
      },
    },
    hostEventRegistry: { unregisterListener() {} },
    hostCalls: calls,
  });
}

let server: StaticServer;
let browser: Browser;
let page: Page;

beforeAll(async () => {
  await mkdir(shots, { recursive: true });
  server = await serveDist();
  browser = await openBrowser({ width: 1280, height: 720 });
});
afterAll(async () => {
  await browser?.close();
  await server?.close();
});
afterEach(async () => {
  if (!page?.isClosed()) await page?.close();
});

async function until<T>(read: () => Promise<T>, ok: (v: T) => boolean, what: string): Promise<T> {
  for (let i = 0; i < 200; i++) {
    const v = await read();
    if (ok(v)) return v;
    await new Promise((r) => setTimeout(r, 20));
  }
  throw new Error(`timed out waiting for ${what}`);
}

async function openOverlay(list = files) {
  page = await browser.context.newPage();
  await page.addInitScript(fakeHost, list);
  await page.clock.install({ time: 0 });
  await page.goto(`${server.origin}/index.html`);
  await until(
    () => page.getByTestId('name-chip').count(),
    (n) => n === 1,
    'the first ball',
  );
  // From here on the page's time moves only when the test runs it.
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
  const box = (await page.getByTestId('play-area').boundingBox())!;
  return box;
}

const phase = () => page.getByTestId('play-area').getAttribute('data-phase');
const bins = () =>
  page.evaluate(() =>
    (window as unknown as { hostCalls: { cmd: string; args: { path?: string } }[] }).hostCalls
      .filter((c) => c.cmd === 'send_to_recycle_bin')
      .map((c) => c.args.path),
  );
const hostCmds = () =>
  page.evaluate(() => (window as unknown as { hostCalls: { cmd: string }[] }).hostCalls.map((c) => c.cmd));
const chips = () => page.getByTestId('queue-chip').allTextContents();
const readout = async () => Number(await page.getByTestId('gauge-readout').textContent());

/** Presses on the court and pulls straight down past the longest pull. */
async function aim(box: { x: number; y: number }) {
  await page.mouse.move(box.x + 200, box.y + 120);
  await page.mouse.down();
  await page.mouse.move(box.x + 200, box.y + 420, { steps: 4 });
  await page.clock.runFor(16);
}

/** Lets the needle run until it is within 1 of the target 34. */
async function aimAtTarget(box: { x: number; y: number }) {
  await aim(box);
  for (let i = 0; i < 40 && Math.abs((await readout()) - 34) > 1; i++) await page.clock.runFor(16);
  expect(Math.abs((await readout()) - 34)).toBeLessThanOrEqual(1);
}

describe('court in the overlay', () => {
  it('moves a swished file to the bin only once the flight reached it, then brings the next ball', async () => {
    const box = await openOverlay();
    await page.screenshot({ path: join(shots, 'court-overlay-idle.png') });
    await aimAtTarget(box);
    await page.screenshot({ path: join(shots, 'court-overlay-aim.png') });
    await page.mouse.up();
    expect(await phase()).toBe('flight');
    await page.clock.runFor(480);
    await page.screenshot({ path: join(shots, 'court-overlay-flight.png') });
    await page.clock.runFor(520);
    expect(await bins()).toEqual([]);
    await page.clock.runFor(100);
    expect(await bins()).toEqual(['/home/ana/Documents/rapport.pdf']);
    await until(
      () => page.getByTestId('shot-banner').textContent(),
      (t) => !!t?.includes('SWISH !'),
      'the banner',
    );
    expect(await chips()).toEqual([expect.stringContaining('rapport.docx')]);
    expect(await page.getByTestId('name-chip').textContent()).toContain('rapport.docx');
  });

  it('sends a missed ball to the back of the queue and moves nothing', async () => {
    const box = await openOverlay();
    await aim(box); // the needle has barely left 0: far from the target
    await page.mouse.up();
    await page.clock.runFor(1400);
    await until(chips, (c) => c[0]?.includes('rapport.docx'), 'the missed ball at the back');
    expect((await chips())[1]).toContain('rapport.pdf');
    expect(await bins()).toEqual([]);
  });

  it('shoots nothing on a release under 5 % power', async () => {
    const box = await openOverlay();
    await page.mouse.move(box.x + 200, box.y + 120);
    await page.mouse.down();
    await page.mouse.move(box.x + 200, box.y + 122);
    await page.clock.runFor(50);
    await page.mouse.up();
    expect(await phase()).toBe('return');
    await page.clock.runFor(2000);
    expect(await phase()).toBe('idle');
    expect(await page.getByTestId('shot-banner').count()).toBe(0);
    expect(await bins()).toEqual([]);
  });

  it('cancels an aim on a right click and ignores a press during a flight', async () => {
    const box = await openOverlay();
    await aim(box);
    await page.mouse.down({ button: 'right' });
    await page.mouse.up({ button: 'right' });
    expect(await phase()).toBe('return');
    await page.mouse.up();
    await page.clock.runFor(2000);
    expect(await page.getByTestId('shot-banner').count()).toBe(0);

    await aimAtTarget(box);
    await page.mouse.up();
    const panel = page.getByTestId('gauge-panel');
    const released = await panel.evaluate((el) => (el as HTMLElement).style.transform);
    await page.clock.runFor(200);
    await page.mouse.down();
    expect(await phase()).toBe('flight');
    await page.mouse.up();
    await page.clock.runFor(300);
    // The gauge stays where the shot left, showing the needle and power as released.
    expect(await panel.evaluate((el) => (el as HTMLElement).style.transform)).toBe(released);
    expect(await page.getByTestId('power-readout').textContent()).toBe('100%');
    await page.clock.runFor(1000);
    expect(await bins()).toEqual(['/home/ana/Documents/rapport.pdf']);
  });

  it('hides the overlay on Escape during an aim and leaves the ball idle, without a shot', async () => {
    const box = await openOverlay();
    await aim(box);
    await page.keyboard.press('Escape');
    expect(await hostCmds()).toContain('close_overlay');
    expect(await phase()).toBe('idle');
    await page.mouse.up();
    await page.clock.runFor(2000);
    expect(await bins()).toEqual([]);
    expect(await page.getByTestId('shot-banner').count()).toBe(0);
  });

  it('lets a test on real time score a made shot with the shared helper', async () => {
    // Its own browser: the clock installed by the tests above belongs to their whole context.
    const own = await openBrowser({ width: 1280, height: 720 });
    try {
      page = own.page;
      await page.addInitScript(fakeHost, files);
      await page.goto(`${server.origin}/index.html`);
      await page.getByTestId('name-chip').waitFor();
      await makeShot(page);
      expect(await bins()).toEqual(['/home/ana/Documents/rapport.pdf']);
      await makeShot(page);
      expect(await bins()).toEqual(['/home/ana/Documents/rapport.pdf', '/home/ana/Documents/rapport.docx']);
    } finally {
      await own.close();
    }
  });
});
