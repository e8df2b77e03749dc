import { describe, expect, it } from 'vitest';
import {
  classify,
  firstTarget,
  formatGauge,
  formatPower,
  needleSpeed,
  nextTarget,
  pointsFor,
  resolveOutcome,
  stepNeedle,
  streakMultiplier,
} from './scoring';

const heads = () => 0.2;
const tails = () => 0.7;

describe('classification', () => {
  it.each([
    [0, false, 'swish'],
    [2.0, false, 'swish'],
    [2.01, false, 'bank'],
    [8.0, false, 'bank'],
    [15.01, false, 'airball'],
    [60, false, 'airball'],
    [0, true, 'airball'],
  ] as const)('delta %s (weak %s) is %s', (delta, weak, kind) => {
    expect(
      classify(delta, weak, () => {
        throw new Error('no coin outside the 8..15 band');
      }),
    ).toBe(kind);
  });

  it('tosses a coin from just above 8 up to and including 15', () => {
    expect(classify(8.01, false, heads)).toBe('lucky');
    expect(classify(15.0, false, heads)).toBe('lucky');
    expect(classify(15.0, false, tails)).toBe('rimout');
    expect(classify(12, false, () => 0.5)).toBe('rimout');
  });

  it('draws the weak line at power 0.14: 0.1399 with a perfect needle is a weak air ball', () => {
    const weak = resolveOutcome(50, 50, 0.1399, 4);
    expect(weak).toMatchObject({ kind: 'airball', made: false, weak: true, points: 0, delta: 0 });
    const ok = resolveOutcome(50, 50, 0.14, 0);
    expect(ok).toMatchObject({ kind: 'swish', made: true, weak: false });
  });

  it('keeps the unrounded delta and the release values in the outcome', () => {
    expect(resolveOutcome(37.25, 40, 0.5, 0, heads)).toEqual({
      kind: 'bank',
      made: true,
      delta: 2.75,
      gauge: 37.25,
      target: 40,
      power: 0.5,
      points: 80,
      weak: false,
    });
  });
});

describe('points', () => {
  it.each([
    [0, 1],
    [2, 1],
    [3, 2],
    [4, 2],
    [5, 3],
    [6, 3],
    [7, 4],
    [9, 4],
    [10, 5],
    [40, 5],
  ])('streak %s multiplies by %s', (streak, m) => {
    expect(streakMultiplier(streak)).toBe(m);
  });

  it.each([
    ['swish', 0, 1, 165],
    ['bank', 3, 0.5, 159],
    ['swish', 10, 1, 825],
    ['lucky', 0, 0.14, 44],
    ['rimout', 10, 1, 0],
    ['airball', 10, 1, 0],
  ] as const)('%s at streak %s and power %s scores %s', (kind, streak, power, pts) => {
    expect(pointsFor(kind, streak, power)).toBe(pts);
  });

  it('rounds exact halves up', () => {
    // 40 × (1 + 0.65 p) is 52.5 and 60 × 2 × (1 + 0.65 p) is 158.5 at these powers.
    expect(pointsFor('lucky', 0, 0.3125 / 0.65)).toBe(53);
    expect(pointsFor('bank', 3, (158.5 / 120 - 1) / 0.65)).toBe(159);
  });
});

describe('needle', () => {
  const sweep = (power: number, k: number, sizeKb?: number) => 1 / needleSpeed(power, k, sizeKb);

  it.each([
    [0, 1, 3.57],
    [1, 1, 1.11],
    [1, 0.68, 1.63],
    [1, 1.45, 0.77],
  ])('at power %s with factor %s a full sweep takes %s s', (power, k, seconds) => {
    expect(sweep(power, k)).toBeCloseTo(seconds, 2);
  });

  it.each([
    [0, 1],
    [1, 1],
    [842, 1.209],
    [486_320, 1.406],
    [10 ** 6.3, 1.45],
    [5_000_000, 1.45],
  ])('the nba size factor for %s KB is %s', (size, factor) => {
    expect(needleSpeed(0.5, 1.45, size) / needleSpeed(0.5, 1.45, 0)).toBeCloseTo(factor, 3);
  });

  it('applies no size factor below 1.2, and none without a size', () => {
    expect(needleSpeed(0.5, 1, 5_000_000)).toBe(needleSpeed(0.5, 1, 0));
    expect(needleSpeed(0.5, 1.45, undefined)).toBe(needleSpeed(0.5, 1.45, 1));
  });

  it('sweeps up to 100 and back down, then wraps', () => {
    const speed = 0.5; // one sweep in 2 s
    expect(stepNeedle(0, speed, 0.5).gauge).toBeCloseTo(50, 9);
    expect(stepNeedle(0, speed, 1).gauge).toBeCloseTo(100, 9);
    expect(stepNeedle(0, speed, 1.5).gauge).toBeCloseTo(50, 9);
    const wrapped = stepNeedle(1.9, speed, 0.2);
    expect(wrapped.gphase).toBeCloseTo(0.1, 9);
    expect(wrapped.gauge).toBeCloseTo(10, 9);
  });
});

describe('targets and gauge figures', () => {
  it('draws the first target in 34..79 and later ones in 30..84', () => {
    expect([firstTarget(() => 0), firstTarget(() => 0.99999)]).toEqual([34, 79]);
    expect([nextTarget(() => 0), nextTarget(() => 0.99999)]).toEqual([30, 84]);
  });

  it.each([
    [0, '00'],
    [7.4, '07'],
    [99.6, '100'],
    [100, '100'],
  ])('gauge %s reads %s', (g, text) => {
    expect(formatGauge(g)).toBe(text);
  });

  it('writes the power as a whole percent', () => {
    expect([formatPower(0), formatPower(0.456), formatPower(1)]).toEqual(['0%', '46%', '100%']);
  });
});
