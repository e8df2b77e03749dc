import { describe, expect, it } from 'vitest';
import { finishShot, type ShotEndInput, type ShotFile } from './finishShot';
import { resetModes, type ModeState } from './modes';
import type { ShotKind, ShotOutcome } from './scoring';

const pdf: ShotFile = { id: 'target_0', name: 'rapport', ext: 'pdf' };
const docx: ShotFile = { id: 'target_1', name: 'rapport', ext: 'docx' };

const outcome = (kind: ShotKind, extra: Partial<ShotOutcome> = {}): ShotOutcome => ({
  kind,
  made: kind === 'swish' || kind === 'bank' || kind === 'lucky',
  delta: 1,
  gauge: 35,
  target: 34,
  power: 1,
  points: kind === 'swish' ? 100 : 0,
  weak: false,
  ...extra,
});

function end(kind: ShotKind | null, over: Partial<ShotEndInput<ShotFile>> = {}) {
  return finishShot({
    outcome: kind && outcome(kind),
    queue: [pdf, docx],
    shotAt: pdf,
    streak: 0,
    modes: resetModes(),
    freeMode: false,
    random: () => 0.5,
    ...over,
  });
}

const types = (r: ReturnType<typeof end>) => (r.scored ? r.effects.map((e) => e.type) : null);

describe('finishShot', () => {
  it('sends a made file to the bin, reports it before the session hears of it, and puts the next file on the ball', () => {
    const r = end('swish');
    expect(r).toMatchObject({ scored: true, next: docx, target: 30 + Math.floor(0.5 * 55), returnSeconds: 0.52 });
    expect(types(r)).toEqual(['madeConfetti', 'swishRing', 'dunked', 'banner', 'register']);
    expect(r.scored && r.effects).toContainEqual({
      type: 'banner',
      banner: { kind: 'swish', delta: 1, pts: 100, weak: false },
      ms: 1750,
    });
    expect(r.scored && r.effects.at(-1)).toEqual({ type: 'register', file: pdf, outcome: outcome('swish') });
  });

  it.each([
    ['an air ball', 'airball', [pdf, docx], 13, docx],
    ['a rim-out', 'rimout', [pdf, docx], 8, docx],
    ['the only file', 'airball', [pdf], 13, pdf],
  ] as const)('misses %s: a shake, no report, the ball to the back of the queue', (_, kind, queue, shake, next) => {
    const r = end(kind, { queue: [...queue] });
    expect(r).toMatchObject({ scored: true, next, returnSeconds: 0.46 });
    expect(r.scored && r.effects.slice(0, 1)).toEqual([{ type: 'miss', shake }]);
    expect(types(r)).toEqual(['miss', 'banner', 'register']);
  });

  it.each([
    ['the file left the queue', { queue: [docx] }],
    ['a new list gave its id to another file', { queue: [{ ...pdf, ext: 'xlsx' }] }],
    ['the flight ended without an outcome', { outcome: null }],
    ['nothing was on the ball', { shotAt: null }],
  ])('brings the ball back with nothing else when %s', (_, over) => {
    expect(end('swish', over)).toEqual({ scored: false, returnSeconds: 0.4 });
  });

  it('still scores the flown file when the same list is fetched again during the flight', () => {
    expect(end('swish', { queue: [{ ...pdf }, { ...docx }] })).toMatchObject({ scored: true, next: docx });
  });

  it('lets the modes decide the cues: sunset entry, the multiplier fire, and the freeze that cuts both short', () => {
    const madeTwice: ModeState = { mode: 'normal', swishRun: 0, madeRun: 2, sunsetMisses: 0 };
    const third = end('bank', { modes: madeTwice, streak: 2 });
    expect(types(third)).toEqual(['sunsetEntry', 'madeConfetti', 'dunked', 'banner', 'register']);
    expect(third.scored && third.modeStep.state.mode).toBe('sunset');

    expect(types(end('bank', { streak: 3 }))).toContain('multiplierFire');

    const swishedOnce: ModeState = { mode: 'sunset', swishRun: 1, madeRun: 5, sunsetMisses: 0 };
    const cold = end('swish', { modes: swishedOnce, streak: 5, freeMode: true });
    expect(types(cold)).toEqual(['madeConfetti', 'swishRing', 'dunked', 'levelStep', 'banner', 'register']);
    expect(cold.scored && cold.effects).toContainEqual(
      expect.objectContaining({ type: 'levelStep', startedCold: true }),
    );
    expect(cold.scored && cold.effects).toContainEqual(expect.objectContaining({ type: 'banner', ms: 620 }));
    expect(cold.scored && cold.modeStep.state.mode).toBe('ice');
  });
});
