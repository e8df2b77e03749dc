import { describe, expect, it } from 'vitest';
import { dropShadows } from './dropShadowPaint';

describe('dropShadows', () => {
  it.each([
    ['drop-shadow(0 18px 26px rgba(0,0,0,.5))', [{ x: 0, y: 18, blur: 26, color: 'rgba(0,0,0,.5)' }]],
    [
      'drop-shadow(0 0 28px #ff2438eb) drop-shadow(-2px 4 54px #ff4db88c)',
      [
        { x: 0, y: 0, blur: 28, color: '#ff2438eb' },
        { x: -2, y: 4, blur: 54, color: '#ff4db88c' },
      ],
    ],
    ['blur(4px)', []],
  ])('reads %s in the order applied', (filter, chain) => {
    expect(dropShadows(filter)).toEqual(chain);
  });
});
