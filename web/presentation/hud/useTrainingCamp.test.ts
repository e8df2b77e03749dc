import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useStreakModes } from './useStreakModes';
import { useTrainingCamp } from './useTrainingCamp';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function camp(isFreeMode = true) {
  const play = vi.fn();
  const onLevelStart = vi.fn();
  const hook = renderHook((p: { free: boolean }) => useTrainingCamp({ isFreeMode: p.free, play, onLevelStart }), {
    initialProps: { free: isFreeMode },
  });
  return { play, onLevelStart, hook, run: () => hook.result.current.run };
}

const advance = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
const bank = { made: true, kind: 'bank' as const };

describe('training camp', () => {
  it('starts level 1 when free mode comes on, and fails it when the time runs out', () => {
    const c = camp(false);
    expect(c.onLevelStart).not.toHaveBeenCalled();
    c.hook.rerender({ free: true });
    expect(c.onLevelStart).toHaveBeenCalledOnce();
    expect(c.run()).toMatchObject({ index: 0, state: 'playing', timeLeft: 60 });
    advance(59_000);
    expect(c.run().timeLeft).toBe(1);
    expect(c.play).not.toHaveBeenCalled();
    advance(1000);
    expect(c.run()).toMatchObject({ state: 'failed', timeLeft: 0, failure: 'timeUp' });
    expect(c.play).toHaveBeenCalledWith('error');
    // A late ball no longer counts for the failed level.
    act(() => void c.hook.result.current.levelStep(bank, false));
    expect(c.run().counters.baskets).toBe(0);
    // Retry: a fresh timer for a fresh level 1.
    act(() => c.hook.result.current.startLevel(0));
    expect(c.run()).toMatchObject({ state: 'playing', timeLeft: 60 });
    advance(1000);
    expect(c.run().timeLeft).toBe(59);
  });

  it('keeps the countdown rhythm across a restart while playing', () => {
    const c = camp();
    advance(1500);
    expect(c.run().timeLeft).toBe(59);
    act(() => c.hook.result.current.startLevel(0));
    expect(c.run().timeLeft).toBe(60);
    advance(500);
    expect(c.run().timeLeft).toBe(59);
  });

  it('completes on the goal with the swish cue, and stops the countdown', () => {
    const c = camp();
    for (let i = 0; i < 5; i++) act(() => void c.hook.result.current.levelStep(bank, false));
    expect(c.run().state).toBe('complete');
    expect(c.play).toHaveBeenCalledWith('swish');
    advance(120_000);
    expect(c.run()).toMatchObject({ state: 'complete', timeLeft: 60 });
    act(() => c.hook.result.current.startLevel(1));
    expect(c.run()).toMatchObject({ index: 1, state: 'playing', timeLeft: 40 });
    act(() => c.hook.result.current.startLevel(5));
    expect(c.run().index).toBe(1);
  });

  it('counts nothing outside free mode', () => {
    const c = camp(false);
    act(() => void c.hook.result.current.levelStep(bank, false));
    expect(c.run().counters.baskets).toBe(0);
  });
});

describe('streak modes hook', () => {
  it('raises the freeze trigger at each cold start and resets to normal', () => {
    const { result } = renderHook(() => useStreakModes());
    const swish = { made: true, kind: 'swish' as const };
    for (let i = 0; i < 4; i++) act(() => void result.current.stepModes(swish));
    expect([result.current.mode, result.current.iceTrigger]).toEqual(['ice', 2]);
    act(() => result.current.resetModes());
    expect([result.current.mode, result.current.modesRef.current.swishRun, result.current.iceTrigger]).toEqual([
      'normal',
      0,
      2,
    ]);
  });
});
