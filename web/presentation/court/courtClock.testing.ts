// The court's clock in a page test: animation frames run by hand at a time the test sets, no
// canvas, and the sound engine's cues written down instead of played. Installed before each
// test of the file that asks for it, taken away after.
import { act } from '@testing-library/react';
import { afterEach, beforeEach, vi } from 'vitest';
import { soundEngine } from '../sound/SoundEngine';

export interface CourtClock {
  /** Frames asked for and not run yet. */
  frames: FrameRequestCallback[];
  /** The page's time, in milliseconds. */
  now: number;
  /** The cues played, in order. */
  cues: string[];
  /** Runs animation frames of `ms` each, for `total` milliseconds. */
  run(total: number, ms?: number): void;
}

export function courtClock({ frameMs = 20 } = {}): CourtClock {
  const clock: CourtClock = {
    frames: [],
    now: 0,
    cues: [],
    run(total, ms = frameMs) {
      for (let t = 0; t < total - 1e-9; t += ms) {
        clock.now += ms;
        const due = clock.frames;
        clock.frames = [];
        act(() => due.forEach((f) => f(clock.now)));
      }
    },
  };
  beforeEach(() => {
    clock.frames = [];
    clock.now = 0;
    clock.cues = [];
    vi.spyOn(performance, 'now').mockImplementation(() => clock.now);
    vi.stubGlobal('requestAnimationFrame', (cb: FrameRequestCallback) => clock.frames.push(cb));
    vi.stubGlobal('cancelAnimationFrame', () => {});
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
    vi.spyOn(soundEngine, 'play').mockImplementation((c) => void clock.cues.push(c));
    vi.spyOn(soundEngine, 'unlock').mockImplementation(() => {});
  });
  afterEach(() => {
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  });
  return clock;
}
