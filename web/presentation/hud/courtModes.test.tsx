// The streak modes as the court drives them: badge, freeze trigger and the resets.
import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { courtGeometry } from '../../court/geometry';
import { DunkProvider } from '../../session/DunkProvider';
import type { FileItem } from '../../session/types';
import { DunkCourt } from '../DunkCourt';
import { courtClock } from '../court/courtClock.testing';

const g = courtGeometry(320, 300);
const files: FileItem[] = ['a', 'b', 'c', 'd'].map((n, i) => ({ id: `target_${i}`, name: n, ext: 'pdf', sizeKb: 10 }));

const clock = courtClock({ frameMs: 40 });

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  vi.spyOn(Math, 'random').mockReturnValue(0); // targets 34, then 30
});
afterEach(() => {
  vi.useRealTimers();
});

/** Full pull down, released when the needle (180 %/s) stands on `target`. */
function swish(target: number) {
  const area = screen.getByTestId('play-area');
  fireEvent.pointerDown(area, { button: 0, clientX: 100, clientY: 100, pointerId: 1 });
  fireEvent.pointerMove(area, { clientX: 100, clientY: 100 + 2 * g.maxPull, pointerId: 1 });
  const ms = (target / 180) * 1000;
  clock.run(ms, ms / Math.ceil(ms / 40));
  fireEvent.pointerUp(window, { pointerId: 1 });
  // The flight (1.04 s) and the return to rest (0.52 s), with room for dropped frame remainders.
  clock.run(2000);
}

const stage = () => document.querySelector('[data-stage]')?.getAttribute('data-stage') ?? 'idle';

// Many rendered frames: give a busy machine room.
it('turns the court cold at the second swish and back to normal on "Annuler"', { timeout: 20_000 }, () => {
  render(
    <DunkProvider initialFiles={files}>
      <DunkCourt />
    </DunkProvider>,
  );
  swish(34);
  expect(screen.queryByText('COLD')).toBeNull();
  swish(30);
  expect(screen.getByText('bleu glace actif')).toBeTruthy();
  expect(clock.cues.filter((c) => c === 'freeze')).toHaveLength(1);
  expect(stage()).not.toBe('idle');
  expect(screen.getByTestId('stat-Streak').style.color).toBe('rgb(111, 211, 255)');

  fireEvent.click(screen.getByRole('button', { name: /^Annuler/ }));
  expect(clock.cues.at(-1)).toBe('error');
  expect(screen.queryByText('bleu glace actif')).toBeNull();
  expect(screen.getByTestId('stat-Streak').style.color).toBe('rgb(245, 240, 230)');
});
