import { describe, expect, it } from 'vitest';
import { nextBall, followQueue } from './ballQueue';
import { buildFlight } from './flight';
import { courtGeometry, quadPoint } from './geometry';
import { resolveOutcome } from './scoring';
import {
  aimGuidePath,
  createShotState,
  decayShake,
  gaugePanelPos,
  pressAccepted,
  pullBandPath,
  pullFrom,
  startFlight,
  startReturn,
  stepShot,
  type PressConditions,
} from './shotCycle';

const g = courtGeometry(960, 540);
const env = { k: 1, sizeKb: 0, random: () => 0.5 };
const o = { x: 500, y: 200 };

describe('pull', () => {
  it.each([
    ['straight down by maxPull', { x: 0, y: g.maxPull }, 1],
    ['straight down by half', { x: 0, y: g.maxPull / 2 }, 0.5],
    ['straight up, far', { x: 0, y: -3 * g.maxPull }, 0.55],
    ['straight sideways, far', { x: 3 * g.maxPull, y: 0 }, 0.7],
    ['nowhere', { x: 0, y: 0 }, 0],
  ])('%s gives power %s', (_, d, power) => {
    expect(pullFrom(o, { x: o.x + d.x, y: o.y + d.y }, g).power).toBeCloseTo(power, 9);
  });

  it('stops the ball at the floor but counts the whole pull', () => {
    // 960 × 540: rest 369.9 + maxPull 129.6 would pass floorY − 6 = 482.7.
    const r = pullFrom(o, { x: o.x, y: o.y + 2 * g.maxPull }, g);
    expect(r.power).toBe(1);
    expect(r.ball.y).toBeCloseTo(g.floorY - 6, 9);
    expect(r.drag.y).toBeCloseTo(g.floorY - 6 - g.rest.y, 9);
    // A tall narrow court leaves room: the ball sits maxPull below rest.
    const tall = courtGeometry(400, 600);
    const r2 = pullFrom(o, { x: o.x, y: o.y + 2 * tall.maxPull }, tall);
    expect(r2.power).toBe(1);
    expect(r2.ball.y).toBeCloseTo(tall.rest.y + tall.maxPull, 9);
  });

  it('never puts the aimed ball right of the middle, above 34 % of the height or past the left wall', () => {
    const tiny = courtGeometry(320, 300);
    for (const d of [
      { x: 900, y: -900 },
      { x: -900, y: 0 },
      { x: 900, y: 900 },
    ]) {
      const { ball } = pullFrom(o, { x: o.x + d.x, y: o.y + d.y }, tiny);
      expect(ball.x).toBeLessThanOrEqual(0.5 * tiny.w);
      expect(ball.x).toBeGreaterThanOrEqual(tiny.ballR);
      expect(ball.y).toBeGreaterThanOrEqual(0.34 * tiny.h);
      expect(ball.y).toBeLessThanOrEqual(tiny.floorY - 6);
    }
  });
});

describe('press', () => {
  const ok: PressConditions = {
    button: 0,
    freeMode: false,
    levelPlaying: false,
    summaryShown: false,
    hasActiveFile: true,
    phase: 'idle',
  };
  it.each([
    ['a primary press on an idle ball', {}, true],
    ['a right button', { button: 2 }, false],
    ['during a flight', { phase: 'flight' }, false],
    ['during the return', { phase: 'return' }, false],
    ['with nothing on the ball', { hasActiveFile: false }, false],
    ['under a summary', { summaryShown: true }, false],
    ['in free mode between levels', { freeMode: true }, false],
    ['in free mode during a level', { freeMode: true, levelPlaying: true }, true],
  ] as const)('%s: accepted %s', (_, patch, accepted) => {
    expect(pressAccepted({ ...ok, ...patch })).toBe(accepted);
  });
});

describe('frame step', () => {
  it('runs a swish segment by segment, each ending exactly on its end point with its effects', () => {
    const s = createShotState();
    s.ball = { x: 216, y: 480 };
    const segs = buildFlight('swish', s.ball, g, false);
    startFlight(s, segs, resolveOutcome(50, 50, 1, 0));
    const ev1 = stepShot(s, 0.5, g, env);
    expect(ev1.actions).toBeUndefined();
    expect(ev1.trailAt).not.toBeNull();
    const ev2 = stepShot(s, 0.3, g, env); // t passes 1 by a lot: the surplus is dropped
    expect(s.ball).toEqual(g.rim);
    expect(s.scale).toBe(1);
    expect(ev2.actions).toBe(segs[0].onEnd);
    expect(ev2.flightDone).toBe(false);
    expect(s.flight).toMatchObject({ i: 1, t: 0 });
    stepShot(s, 0.15, g, env);
    expect(s.scale).toBeCloseTo(0.6, 9); // shrinking halfway to 0.2
    const ev3 = stepShot(s, 0.2, g, env);
    expect(s.ball).toEqual(g.bin);
    expect(s.scale).toBe(0.2);
    expect(ev3.flightDone).toBe(true);
  });

  it('springs back to rest past the point and settles to idle', () => {
    const s = createShotState();
    s.ball = { x: 900, y: 480 };
    s.scale = 0.2;
    s.phase = 'flight';
    startReturn(s, 0.5);
    expect(s.phase).toBe('return');
    stepShot(s, 0.29, g, env); // u = 0.58, near the overshoot peak
    expect(s.ball.x).toBeLessThan(g.rest.x);
    expect(s.scale).toBeCloseTo(0.2 + 0.8 * Math.min(1, 1.6 * 0.58), 9);
    const ev = stepShot(s, 0.25, g, env);
    expect(ev.settled).toBe(true);
    expect(s.phase).toBe('idle');
    expect(s.ret).toBeNull();
    expect(s.ball).toEqual(g.rest);
    expect(s.scale).toBe(1);
  });

  it('bobs the idle ball around rest and sweeps the needle only while aiming', () => {
    const s = createShotState();
    s.ball = { ...g.rest };
    stepShot(s, 0.05, g, env);
    expect(s.ball.y).toBeCloseTo(g.rest.y + 3.2 * Math.sin(1.9 * 0.05), 9);
    expect(s.gauge).toBe(0);
    s.phase = 'aim';
    s.power = 1;
    s.drag = { x: -10, y: 40 };
    stepShot(s, 0.05, g, { ...env, k: 1 });
    expect(s.gauge).toBeCloseTo(100 * 2 * 0.9 * 0.05, 9);
    expect(s.ball.x).toBe(g.rest.x - 10);
    expect(s.scale).toBeCloseTo(1.06, 9);
  });
});

describe('display values', () => {
  it('keeps the gauge panel inside the court, 10 px from the walls and at most h − 52 from the top', () => {
    expect(gaugePanelPos({ x: 20, y: 100 }, g)).toEqual({ x: 10, y: 100 + g.ballR + 20 });
    expect(gaugePanelPos({ x: 950, y: 100 }, g).x).toBe(g.w - g.gaugeW - 10);
    expect(gaugePanelPos({ x: 300, y: 530 }, g).y).toBe(g.h - 52);
    const tight = courtGeometry(320, 300); // gaugeW 170: 320 − 170 − 10 = 140
    expect(gaugePanelPos({ x: 0, y: 0 }, { ...tight, gaugeW: 310 }).x).toBe(10);
  });

  it('draws the band and guide paths', () => {
    expect(pullBandPath({ x: 0, y: 0 }, { x: 10, y: 20 })).toBe('M0 0 Q5 24 10 20');
    const n = aimGuidePath({ x: 216, y: 400 }, g)
      .match(/-?[\d.]+/g)!
      .map(Number);
    expect(n).toHaveLength(6);
    const [x0, y0, cx, cy, x1, y1] = n;
    expect([x0, y0, x1, y1]).toEqual([216, 400, 744, 186.3]);
    expect(cx).toBe(480);
    // The guide's top is where the shot's arc peaks.
    expect(quadPoint({ p0: { x: x0, y: y0 }, c: { x: cx, y: cy }, p1: { x: x1, y: y1 } }, 0.5).y).toBeCloseTo(
      g.rim.y - 0.155 * g.h,
      2,
    );
  });

  it('decays a 13 px shake below 0.15 px in about 0.69 s', () => {
    expect(decayShake(13, 0.68)).toBeGreaterThan(0.15);
    expect(decayShake(13, 0.7)).toBeLessThan(0.15);
    expect(decayShake(10, 0.5)).toBeCloseTo(0.4, 9);
  });
});

describe('ball queue', () => {
  const a = { id: 'a' };
  const b = { id: 'b' };
  const c = { id: 'c' };
  it('follows the queue only when the active file left it', () => {
    expect(followQueue(null, [a, b])).toBe(a);
    expect(followQueue(b, [a, b])).toBe(b);
    expect(followQueue(c, [a, b])).toBe(a);
    expect(followQueue(a, [])).toBeNull();
  });
  it('hands the ball to a file put back at the front only while the ball is at rest', () => {
    expect(followQueue(b, [a, b], [b], true)).toBe(a);
    expect(followQueue(b, [a, b], [b], false)).toBe(b);
    // Files joining at the back leave the ball alone.
    expect(followQueue(b, [b, c], [b], true)).toBe(b);
  });
  it.each([
    ['made, others waiting', [a, b, c], a, true, b],
    ['made, last ball', [a], a, true, null],
    ['missed with two', [a, b], a, false, b],
    ['missed alone', [a], a, false, a],
  ] as const)('%s', (_, queue, active, made, next) => {
    expect(nextBall(queue, active, made)).toBe(next);
  });
});
