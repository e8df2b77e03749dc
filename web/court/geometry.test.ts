import { describe, expect, it } from 'vitest';
import { clampCourtSize, courtGeometry, easeOutBack, peakControl, presetFactor, quadPoint } from './geometry';

describe('courtGeometry', () => {
  it('lays out the 960 × 540 start size', () => {
    const g = courtGeometry(960, 540);
    expect(g.ballR).toBeCloseTo(31.32, 6);
    expect(g.hoopW).toBeCloseTo(225.6, 6);
    expect(g.rim.x).toBeCloseTo(744, 6);
    expect(g.rim.y).toBeCloseTo(186.3, 6);
    expect(g.rest.x).toBeCloseTo(216, 6);
    expect(g.rest.y).toBeCloseTo(369.9, 6);
    expect(g.bin.x).toBeCloseTo(849.6, 6);
    expect(g.bin.y).toBeCloseTo(440.1, 6);
    expect(g.floorY).toBeCloseTo(488.7, 6);
    expect(g.maxPull).toBeCloseTo(129.6, 6);
    expect(g.hoopLeft).toBeCloseTo(631.2, 6);
    expect(g.hoopTop).toBeCloseTo(45.3, 6);
    expect(g.rimR).toBeCloseTo(31.96, 6);
    expect(g.gaugeW).toBe(340);
  });

  it('puts the drawn rim of the 240-unit hoop frame exactly on the aim point', () => {
    for (const [w, h] of [
      [320, 300],
      [960, 540],
      [1700, 600],
    ]) {
      const g = courtGeometry(w, h);
      const unit = g.hoopW / 240;
      expect(g.hoopLeft + 120 * unit).toBeCloseTo(g.rim.x, 9);
      expect(g.hoopTop + 150 * unit).toBeCloseTo(g.rim.y, 9);
      expect(34 * unit).toBeCloseTo(g.rimR, 9);
    }
  });

  it('clamps a tiny play area to 320 × 300 and uses the minimum sizes there', () => {
    const size = clampCourtSize(200, 100);
    expect(size).toEqual({ w: 320, h: 300 });
    const g = courtGeometry(size.w, size.h);
    expect(g.ballR).toBe(19);
    expect(g.hoopW).toBe(132);
    expect(g.maxPull).toBeCloseTo(70.4, 9);
    expect(g.rimR).toBeCloseTo(18.7, 9);
    expect(g.gaugeW).toBe(170);
    expect(clampCourtSize(3000, 2000)).toEqual({ w: 3000, h: 2000 });
  });

  it.each([
    // w, h, field, expected
    [1240, 600, 'ballR', 34.8],
    [690, 690, 'ballR', 40],
    [2000, 600, 'ballR', 34.8],
    [987.3, 540, 'hoopW', 232],
    [980, 540, 'hoopW', 230.3],
    [561, 540, 'hoopW', 132],
    [600, 540, 'hoopW', 141],
    [500, 500, 'maxPull', 110],
    [1000, 500, 'maxPull', 120],
  ] as const)('%s × %s gives %s = %s', (w, h, field, expected) => {
    expect(courtGeometry(w, h)[field]).toBeCloseTo(expected, 9);
  });

  it.each([
    // The name chip keeps its full width on a desktop's court, and narrows on a phone's.
    [960, 540, 190],
    [540, 490, 190],
    [356, 490, 105.9],
  ])('%s × %s lets the turning name chip be %s px wide', (w, h, expected) => {
    expect(courtGeometry(w, h).chipW).toBeCloseTo(expected, 1);
  });
});

describe('curve helpers', () => {
  it('quadPoint runs from p0 through the control pull to p1', () => {
    const seg = { p0: { x: 0, y: 0 }, c: { x: 50, y: -100 }, p1: { x: 100, y: 0 } };
    expect(quadPoint(seg, 0)).toEqual({ x: 0, y: 0 });
    expect(quadPoint(seg, 1)).toEqual({ x: 100, y: 0 });
    expect(quadPoint(seg, 0.5)).toEqual({ x: 50, y: -50 });
  });

  it('peakControl puts the curve midpoint at the requested height', () => {
    const a = { x: 10, y: 400 };
    const b = { x: 700, y: 180 };
    const c = peakControl(a, b, 90);
    expect(c.x).toBe(355);
    expect(quadPoint({ p0: a, c, p1: b }, 0.5).y).toBeCloseTo(90, 9);
  });

  it('easeOutBack starts at 0, ends at 1 and overshoots to about 1.10 near 0.58', () => {
    expect(easeOutBack(0)).toBeCloseTo(0, 12);
    expect(easeOutBack(1)).toBe(1);
    let best = { t: 0, v: 0 };
    for (let t = 0; t <= 1; t += 0.001) if (easeOutBack(t) > best.v) best = { t, v: easeOutBack(t) };
    expect(best.v).toBeCloseTo(1.1, 2);
    expect(best.t).toBeCloseTo(0.58, 1);
  });
});

describe('difficulty presets', () => {
  it.each([
    ['detente', 0.68],
    ['standard', 1],
    ['nba', 1.45],
  ] as const)('%s has the needle factor %s', (key, k) => {
    expect(presetFactor(key)).toBe(k);
  });
});
