import { describe, expect, it } from 'vitest';
import { bandSpan, boundText, cardValue, gaugeTiers, tierFor, valueAt, valueForKey, type TierId } from './gaugeModel';

const tier = (id: TierId) => gaugeTiers.find((t) => t.id === id)!;

it.each([
  [0, 'swish'],
  [2, 'swish'],
  [3, 'bank'],
  [8, 'bank'],
  [9, 'rim'],
  [15, 'rim'],
  [16, 'air'],
  [100, 'air'],
])('a gap of %i %% is a %s', (gap, id) => {
  expect(tierFor(gap).id).toBe(id);
});

it.each([
  [62, 15, 47, 30],
  [6, 15, 0, 21],
  [94, 15, 79, 21],
  [50, 2, 48, 4],
])('the band around %i ± %i starts at %i and spans %i', (target, bound, left, width) => {
  expect(bandSpan(target, bound)).toEqual({ left, width });
});

describe('tier cards', () => {
  it.each([
    [62, 'swish', 61],
    [62, 'bank', 57],
    [62, 'rim', 52],
    [62, 'air', 88],
    [50, 'air', 76],
  ])('target %i, card %s puts the needle at %i', (target, id, value) => {
    expect(cardValue(target, tier(id as TierId))).toBe(value);
  });

  // Near the ends of the scale the card's value is kept on it, even where it then reads another tier.
  it.each([
    [90, 'air', 100],
    [94, 'air', 100],
    [6, 'rim', 0],
    [6, 'bank', 1],
  ])('target %i, card %s stays on the scale: %i', (target, id, value) => {
    expect(cardValue(target, tier(id as TierId))).toBe(value);
  });

  it('writes the bounds', () => {
    expect(gaugeTiers.map(boundText)).toEqual(['≤ 2 %', '≤ 8 %', '≤ 15 %', '> 15 %']);
  });
});

it.each([
  [150, 100, 400, 13],
  [100, 100, 400, 0],
  [40, 100, 400, 0],
  [520, 100, 400, 100],
  [302, 100, 400, 51],
])('pointer at x=%i over a slider at %i, %i wide reads %i', (x, left, width, v) => {
  expect(valueAt(x, left, width)).toBe(v);
});

it.each([
  ['ArrowLeft', 10, 9],
  ['ArrowLeft', 0, 0],
  ['ArrowRight', 99, 100],
  ['ArrowRight', 100, 100],
  ['Home', 40, 0],
  ['End', 40, 100],
  ['ArrowUp', 40, null],
  ['a', 40, null],
])('key %s at %i gives %s', (key, value, expected) => {
  expect(valueForKey(key, value)).toBe(expected);
});
