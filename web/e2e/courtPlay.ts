// Plays real shots on the court in a browser: pull, wait for the needle to come near the target,
// release. For browser tests of pages that hold the court, on real time or on a paused page clock.
import type { Page } from 'playwright-core';

export interface PlayOptions {
  /** The page's clock is paused (`page.clock`): time moves only by the frames the helper runs. */
  clock?: boolean;
}

const FRAME_MS = 16;
const SETTLE_STEP_MS = 96;

async function number(page: Page, testId: string): Promise<number> {
  return Number((await page.getByTestId(testId).first().textContent())?.replace(/\D/g, ''));
}

const phase = (page: Page) => page.getByTestId('play-area').getAttribute('data-phase');

/** On a paused clock, one animation frame; on real time, nothing (the page runs by itself). */
async function frame(page: Page, { clock }: PlayOptions): Promise<void> {
  if (clock) await page.clock.runFor(FRAME_MS);
}

async function untilIdle(page: Page, opts: PlayOptions, timeoutMs = 5000): Promise<void> {
  if (!opts.clock) {
    await page.waitForFunction(
      () => document.querySelector('[data-testid="play-area"]')?.getAttribute('data-phase') === 'idle',
      undefined,
      { timeout: timeoutMs },
    );
    return;
  }
  // Nothing to aim at while the ball flies or comes back: a few frames per step will do.
  for (let t = 0; t <= timeoutMs; t += SETTLE_STEP_MS) {
    if ((await phase(page)) === 'idle') return;
    await page.clock.runFor(SETTLE_STEP_MS);
  }
  throw new Error('the ball did not come back to rest');
}

/** Presses on the court and pulls straight down by `share` of the longest pull. */
async function pull(page: Page, share: number): Promise<void> {
  const box = (await page.getByTestId('play-area').boundingBox())!;
  const maxPull = Math.min(0.24 * box.height, 0.22 * box.width);
  const x = box.x + box.width * 0.25;
  const y = box.y + box.height * 0.3;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x, y + share * maxPull, { steps: 3 });
}

/**
 * Scores a made shot on the ball now on the court and waits until the ball is back at rest.
 * A gentle pull keeps the needle slow enough to stop it within a bank of the target.
 */
export async function makeShot(page: Page, opts: PlayOptions = {}): Promise<void> {
  await untilIdle(page, opts);
  const target = await number(page, 'target-sign');
  // About a third of the longest pull: strong enough to fly, slow enough to aim.
  await pull(page, 1 / 3);
  const deadline = Date.now() + 15_000;
  while (Date.now() < deadline) {
    await frame(page, opts);
    const gauge = await number(page, 'gauge-readout');
    if (Math.abs(gauge - target) <= 4) break;
  }
  await page.mouse.up();
  await untilIdle(page, opts);
}

/**
 * Misses with the ball now on the court, whatever the needle shows: a pull too weak to reach the
 * hoop is an air ball, and the ball goes to the back of the queue.
 */
export async function missShot(page: Page, opts: PlayOptions = {}): Promise<void> {
  await untilIdle(page, opts);
  await pull(page, 0.1);
  await frame(page, opts);
  await page.mouse.up();
  await untilIdle(page, opts);
}

/**
 * What of the court's furniture its play area cuts (each with the moment and the side), looked at
 * `samples` times, `stepMs` apart, on the paused page clock: at rest the ball turns, and its name
 * chip turns with it.
 */
export async function cutByCourt(page: Page, { samples, stepMs }: { samples: number; stepMs: number }) {
  // The court runs its frames only while it is in sight; the chip's entrance pop runs on the
  // page's own timeline, not on its clock.
  await page.getByTestId('play-area').evaluate((el) => {
    el.scrollIntoView({ block: 'center', behavior: 'instant' });
    for (const a of el.getAnimations({ subtree: true })) if (a.effect?.getTiming().iterations !== Infinity) a.finish();
  });
  const cut: string[] = [];
  for (let i = 1; i <= samples; i++) {
    await page.clock.runFor(stepMs);
    const out = await page.evaluate(() => {
      const court = document.querySelector('[data-testid="play-area"]')!.getBoundingClientRect();
      return ['hoop', 'target-sign', 'bin', 'name-chip'].flatMap((id) => {
        const el = document.querySelector(`[data-testid="${id}"]`);
        if (!el) return [];
        const r = el.getBoundingClientRect();
        const sides = {
          left: court.left - r.left,
          right: r.right - court.right,
          top: court.top - r.top,
          bottom: r.bottom - court.bottom,
        };
        return Object.entries(sides)
          .filter(([, by]) => by > 0.5)
          .map(([side, by]) => `${id} ${by.toFixed(1)} px past the ${side}`);
      });
    });
    cut.push(...out.map((what) => `${what} at ${(i * stepMs) / 1000} s`));
  }
  return cut;
}
