import { describe, expect, it } from 'vitest';
import { hazeTile } from './backdropPaint';

describe('hazeTile', () => {
  it.each([1, 2])(
    'blurs the dot grids without losing or gaining light, seamlessly across its edges (ratio %s)',
    (ratio) => {
      const t = hazeTile(ratio);
      expect([t.w, t.h]).toEqual([221 * ratio, 143 * ratio]);
      const alpha = (x: number, y: number) => t.data[(y * t.w + x) * 4 + 3] / 255;
      let sum = 0;
      let peak = 0;
      for (let y = 0; y < t.h; y++)
        for (let x = 0; x < t.w; x++) {
          sum += alpha(x, y);
          peak = Math.max(peak, alpha(x, y));
        }
      // Unblurred, the two grids cover about π·1.8² px per dot: 0.22 on each 13 × 11 cell and 0.18
      // on each 17 × 13 cell, minus their overlap.
      const dot = Math.PI * 1.8 * 1.8;
      const white = (0.22 * dot) / (13 * 11);
      const warm = (0.18 * dot) / (17 * 13);
      expect(sum / (t.w * t.h)).toBeCloseTo(white + warm - white * warm, 2);
      // Blurred: no dot keeps its full strength.
      expect(peak).toBeLessThan(0.12);
      // The tile repeats: its first and last columns and rows are neighbours.
      for (let y = 0; y < t.h; y += 7) expect(Math.abs(alpha(0, y) - alpha(t.w - 1, y))).toBeLessThan(0.01);
      for (let x = 0; x < t.w; x += 7) expect(Math.abs(alpha(x, 0) - alpha(x, t.h - 1))).toBeLessThan(0.01);
    },
  );
});
