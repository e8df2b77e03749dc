// Plays real shots on the court in a browser running on its own clock: pull, wait for the needle
// to come near the target, release. For browser tests of pages that hold the court.
import type { Page } from 'playwright-core';

async function number(page: Page, testId: string): Promise<number> {
  return Number((await page.getByTestId(testId).first().textContent())?.replace(/\D/g, ''));
}

/**
 * Scores a made shot on the ball now on the court and waits until the ball is back at rest.
 * A gentle pull keeps the needle slow enough to stop it within a bank of the target.
 */
export async function makeShot(page: Page): Promise<void> {
  const area = page.getByTestId('play-area');
  const box = (await area.boundingBox())!;
  await page.waitForFunction(() => document.querySelector('[data-testid="play-area"]')?.getAttribute('data-phase') === 'idle');
  const target = await number(page, 'target-sign');
  await page.mouse.move(box.x + box.width * 0.25, box.y + box.height * 0.3);
  await page.mouse.down();
  // About a third of the longest pull: strong enough to fly, slow enough to aim (0.18 × height).
  await page.mouse.move(box.x + box.width * 0.25, box.y + box.height * 0.3 + 0.08 * box.height, { steps: 3 });
  const deadline = Date.now() + 15_000;
  while (Date.now() < deadline) {
    const gauge = await number(page, 'gauge-readout');
    if (Math.abs(gauge - target) <= 4) break;
  }
  await page.mouse.up();
  await page.waitForFunction(
    () => document.querySelector('[data-testid="play-area"]')?.getAttribute('data-phase') === 'idle',
    undefined,
    { timeout: 5000 },
  );
}
