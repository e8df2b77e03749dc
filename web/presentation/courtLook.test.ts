import { describe, expect, it } from 'vitest';
import { modeStep, resetModes } from '../court/modes';
import {
  aimTrail,
  bannerHeadline,
  flightRingColor,
  flightSparkColor,
  flightTrail,
  gaugeBands,
  gaugeGlow,
  madeConfettiPalette,
  shatterBurst,
  streakAccent,
  swishRingColor,
} from './courtLook';

describe('banner, gauge and flight display', () => {
  it('colours the swish ring green and the sparks by what the ball met', () => {
    expect(flightRingColor.swish).toBe('rgba(67,227,155,.9)');
    expect(flightSparkColor).toEqual({ swish: '#43e39b', bin: '#6fd3ff', rimIn: '#f6c453', rimOut: '#ff4f5a' });
  });

  it.each([
    ['swish', false, '#43e39b', 'SWISH !'],
    ['bank', false, '#f6c453', 'PANIER'],
    ['lucky', false, '#6fd3ff', 'REBOND GAGNANT'],
    ['rimout', false, '#ff4f5a', 'REBOND RATÉ'],
    ['airball', false, '#ff4f5a', 'AIR BALL'],
    ['airball', true, '#ff4f5a', 'TROP MOU !'],
  ] as const)('banner for %s (weak %s)', (kind, weak, color, text) => {
    expect(bannerHeadline({ kind, weak })).toEqual({ color, text });
  });

  it('cuts the bands to the bar and keeps the green band visible at both ends of the target range', () => {
    expect(gaugeBands(84)).toEqual([
      { left: 69, width: 30, color: 'rgba(234,90,36,.42)' },
      { left: 76, width: 16, color: 'rgba(246,196,83,.6)' },
      { left: 82, width: 4, color: 'rgba(67,227,155,.95)' },
    ]);
    expect(gaugeBands(5)[0]).toEqual({ left: 0, width: 20, color: 'rgba(234,90,36,.42)' });
    expect(gaugeBands(30)[0]).toMatchObject({ left: 15, width: 30 });
  });

  it('glows green within 2, gold within 8, not beyond', () => {
    expect(gaugeGlow(52, 50)).toBe('0 0 22px rgba(67,227,155,.75)');
    expect(gaugeGlow(42, 50)).toBe('0 0 16px rgba(246,196,83,.5)');
    expect(gaugeGlow(41.9, 50)).toBe('0 0 0 rgba(0,0,0,0)');
  });
});

describe('what each mode drives', () => {
  it('uses the mode after the step, so the freezing shot already throws ice confetti', () => {
    const step = modeStep(modeStep(resetModes(), { made: true, kind: 'swish' }).state, { made: true, kind: 'swish' });
    expect(madeConfettiPalette(step.state.mode)).toEqual(['#ffffff', '#c8f3ff', '#5ec8ff', '#38b6ff']);
    expect(swishRingColor(step.state.mode)).toBe('rgba(111,211,255,.95)');
  });

  it('picks trails, accents and ring colors per mode', () => {
    expect(flightTrail('normal')).toEqual({ color: 'rgba(255,176,126,.55)', size: 4 });
    expect(flightTrail('ice')).toEqual({ color: 'rgba(130,224,255,.78)', size: 6 });
    expect(flightTrail('sunset', () => 0.999).color).toBe('#ff8a1faa');
    expect([streakAccent('normal'), streakAccent('ice'), streakAccent('sunset')]).toEqual([
      undefined,
      '#6fd3ff',
      '#ff4db8',
    ]);
    expect(swishRingColor('sunset')).toBe('rgba(67,227,155,.9)');
  });

  it('throws an aim trail only in ice, with probability 0.55', () => {
    const ball = { x: 100, y: 200 };
    expect(aimTrail('normal', ball, 30, () => 0)).toBeNull();
    expect(aimTrail('ice', ball, 30, () => 0.55)).toBeNull();
    const seq = [0.1, 1, 0.2, 0.5];
    expect(aimTrail('ice', ball, 30, () => seq.shift()!)).toEqual({ x: 115, y: 210.5, color: '#d9f7ff', size: 6 });
  });

  it('shatters from the court centre with sparks at the rim', () => {
    const burst = shatterBurst({ w: 960, h: 540, rim: { x: 744, y: 186.3 } });
    expect(burst.shake).toBe(10);
    expect(burst.confetti).toMatchObject({ x: 480, y: 270, count: 110, power: 1.5 });
    expect(burst.ring).toEqual({ x: 480, y: 270, color: 'rgba(182,238,255,.95)', size: 32 });
    expect(burst.sparks).toEqual({ x: 744, y: 186.3, count: 28, color: '#8fe2ff', speed: 240 });
  });
});
