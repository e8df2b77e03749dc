import { describe, expect, it } from 'vitest';
import {
  countdownTick,
  initialLevelRun,
  levelStep,
  startLevel,
  timeSpentSeconds,
  trainingLevels,
  type LevelRun,
} from './levels';
import { modeStep, resetModes, type ShotResultLike } from './modes';

type Kind = ShotResultLike['kind'];

/** Plays kinds in a level the way the court does: mode step first, then the level step. */
function playLevel(index: number, kinds: Kind[]) {
  let run = startLevel(initialLevelRun(0), index, 0);
  let modes = resetModes();
  const completedAt: number[] = [];
  kinds.forEach((kind, i) => {
    const shot = { kind, made: kind === 'swish' || kind === 'bank' || kind === 'lucky' };
    const m = modeStep(modes, shot);
    modes = m.state;
    const step = levelStep(run, shot, m.startedCold);
    if (step.completed) completedAt.push(i + 1);
    run = step.run;
  });
  return { run, completedAt };
}

describe('level goals', () => {
  it.each<[string, number, Kind[], number[]]>([
    ['level 1: five made shots of any kind', 0, ['bank', 'airball', 'lucky', 'swish', 'bank', 'bank'], [6]],
    ['level 2: swishes need not be consecutive', 1, ['swish', 'bank', 'swish', 'airball', 'swish'], [5]],
    [
      'level 3: the streak restarts at a miss',
      2,
      ['bank', 'bank', 'bank', 'rimout', 'bank', 'lucky', 'swish', 'bank'],
      [8],
    ],
    ['level 4: two consecutive swishes', 3, ['bank', 'swish', 'swish'], [3]],
    ['level 4: swish, bank, swish is not enough', 3, ['swish', 'bank', 'swish'], []],
    [
      'level 5: eight made with three swishes is short; a ninth swish completes',
      4,
      ['swish', 'bank', 'swish', 'bank', 'swish', 'bank', 'bank', 'bank', 'swish'],
      [9],
    ],
  ])('%s', (_, index, kinds, completedAt) => {
    const { run, completedAt: got } = playLevel(index, kinds);
    expect(got).toEqual(completedAt);
    expect(run.state).toBe(completedAt.length ? 'complete' : 'playing');
  });

  it('stops counting once the level is over', () => {
    const { run } = playLevel(0, ['bank', 'bank', 'bank', 'bank', 'bank', 'bank']);
    expect(run.counters.baskets).toBe(5);
    const failed = { ...run, state: 'failed' } as LevelRun;
    expect(levelStep(failed, { made: true, kind: 'swish' }, false).run).toBe(failed);
  });
});

describe('starting a level and the countdown', () => {
  it('starts any of the five levels and ignores other indexes, keeping the last failure', () => {
    const failed: LevelRun = { ...initialLevelRun(0), index: 3, state: 'failed', timeLeft: 0, failure: 'timeUp' };
    const restarted = startLevel(failed, 0, 5000);
    expect(restarted).toMatchObject({ index: 0, state: 'playing', timeLeft: 60, startedAt: 5000, failure: 'timeUp' });
    expect(trainingLevels.map((l) => startLevel(failed, l.id - 1, 0).timeLeft)).toEqual([60, 40, 35, 30, 45]);
    for (const bad of [-1, 5, 1.5, NaN]) expect(startLevel(failed, bad, 0)).toBe(failed);
  });

  it('fails the level on the tick that finds one second or less', () => {
    let run = { ...initialLevelRun(0), timeLeft: 2 };
    let tick = countdownTick(run);
    expect([tick.run.timeLeft, tick.failed]).toEqual([1, false]);
    tick = countdownTick(tick.run);
    expect(tick).toMatchObject({ failed: true, run: { state: 'failed', timeLeft: 0, failure: 'timeUp' } });
    // A full level fails exactly targetSeconds ticks after it began.
    run = startLevel(run, 3, 0);
    let ticks = 0;
    while (run.state === 'playing') {
      run = countdownTick(run).run;
      ticks++;
    }
    expect(ticks).toBe(30);
  });

  it('rounds the time spent and never shows less than a second', () => {
    expect(timeSpentSeconds(1000, 1000)).toBe(1);
    expect(timeSpentSeconds(13_500, 1000)).toBe(13);
    expect(timeSpentSeconds(14_500, 1000)).toBe(14);
  });
});
