import { describe, expect, it } from 'vitest';
import { modeStep, multiplierFires, resetModes, type ColorMode, type ModeState, type ShotResultLike } from './modes';

type Kind = ShotResultLike['kind'];
const made = (k: Kind) => k === 'swish' || k === 'bank' || k === 'lucky';

// The session streak's multiplier before each shot, as the scorer computes it.
const multiplier = (streak: number) => (streak >= 10 ? 5 : streak >= 7 ? 4 : streak >= 5 ? 3 : streak >= 3 ? 2 : 1);

/** Plays kinds from a fresh court; returns per shot the mode, cold start and "fire" count. */
function play(kinds: Kind[], from: ModeState = resetModes()) {
  let state = from;
  let streak = 0;
  return kinds.map((kind) => {
    const shot = { kind, made: made(kind) };
    const step = modeStep(state, shot);
    const fires =
      (step.enteredSunset ? 1 : 0) + (multiplierFires(shot.made, multiplier(streak), step.startedCold) ? 1 : 0);
    streak = shot.made ? streak + 1 : 0;
    state = step.state;
    return { mode: state.mode, cold: step.startedCold, fires, misses: state.sunsetMisses };
  });
}

describe('mode step', () => {
  it.each<[string, Kind[], ColorMode[], boolean[], number[]]>([
    ['swish, swish', ['swish', 'swish'], ['normal', 'ice'], [false, true], [0, 0]],
    [
      'bank×3 then swish×2: sunset gives way to ice, no fire on the cold shot',
      ['bank', 'bank', 'bank', 'swish', 'swish'],
      ['normal', 'normal', 'sunset', 'sunset', 'ice'],
      [false, false, false, false, true],
      [0, 0, 1, 1, 0],
    ],
    [
      'bank×4: sunset at the third, the fourth fires on its ×2',
      ['bank', 'bank', 'bank', 'bank'],
      ['normal', 'normal', 'sunset', 'sunset'],
      [false, false, false, false],
      [0, 0, 1, 1],
    ],
    [
      'bank, swish, swish: ice wins over sunset',
      ['bank', 'swish', 'swish'],
      ['normal', 'normal', 'ice'],
      [false, false, true],
      [0, 0, 0],
    ],
    [
      'four swishes start the cold sequence twice',
      ['swish', 'swish', 'swish', 'swish'],
      ['normal', 'ice', 'ice', 'ice'],
      [false, true, false, true],
      [0, 0, 0, 0],
    ],
    [
      'ice stays on made shots and ends at the first miss; sunset needs three fresh made shots',
      ['swish', 'swish', 'lucky', 'bank', 'rimout', 'bank', 'bank'],
      ['normal', 'ice', 'ice', 'ice', 'normal', 'normal', 'normal'],
      [false, true, false, false, false, false, false],
      [0, 0, 0, 1, 0, 0, 0],
    ],
    [
      'swish, bank, swish does not freeze',
      ['swish', 'bank', 'swish'],
      ['normal', 'normal', 'sunset'],
      [false, false, false],
      [0, 0, 1],
    ],
  ])('%s', (_, kinds, modes, colds, fires) => {
    const run = play(kinds);
    expect(run.map((r) => r.mode)).toEqual(modes);
    expect(run.map((r) => r.cold)).toEqual(colds);
    expect(run.map((r) => r.fires)).toEqual(fires);
  });

  it('counts sunset misses even when not consecutive, back to normal at the fourth', () => {
    const run = play(['bank', 'bank', 'bank', 'bank', 'airball', 'bank', 'rimout', 'airball', 'rimout']);
    expect(run.slice(3).map((r) => [r.mode, r.misses])).toEqual([
      ['sunset', 0],
      ['sunset', 1],
      ['sunset', 1],
      ['sunset', 2],
      ['sunset', 3],
      ['normal', 0],
    ]);
  });

  it('reset returns to normal with every counter at zero', () => {
    const sunset = play(['bank', 'bank', 'bank', 'rimout']);
    expect(sunset.at(-1)).toMatchObject({ mode: 'sunset', misses: 1 });
    expect(resetModes()).toEqual({ mode: 'normal', swishRun: 0, madeRun: 0, sunsetMisses: 0 });
    // After a reset a single swish no longer completes a pair.
    expect(play(['swish'], resetModes())[0].cold).toBe(false);
  });
});
