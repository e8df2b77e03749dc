// The life of one shot: aim, pull, flight along precomputed segments, spring back to rest.
// Pure state updates; the court view turns the returned events into sounds, particles and renders.
import { clamp, easeOutBack, peakControl, quadPoint, type CourtGeometry, type Point } from './geometry';
import type { FlightSegment, SegmentAction } from './flight';
import { needleSpeed, stepNeedle, type ShotOutcome } from './scoring';

export type ShotPhase = 'idle' | 'aim' | 'flight' | 'return';

export interface ShotState {
  phase: ShotPhase;
  ball: Point;
  rot: number;
  scale: number;
  origin: Point;
  drag: Point;
  power: number;
  gauge: number;
  gphase: number;
  flight: { segs: FlightSegment[]; i: number; t: number } | null;
  outcome: ShotOutcome | null;
  ret: { from: Point; t: number; dur: number; s0: number } | null;
  shake: number;
  bob: number;
  gpos: Point;
  frozenPower: number;
}

/** Below this pull a release shoots nothing. */
export const MIN_RELEASE_POWER = 0.05;

export function createShotState(): ShotState {
  return {
    phase: 'idle',
    ball: { x: 0, y: 0 },
    rot: 0,
    scale: 1,
    origin: { x: 0, y: 0 },
    drag: { x: 0, y: 0 },
    power: 0,
    gauge: 0,
    gphase: 0,
    flight: null,
    outcome: null,
    ret: null,
    shake: 0,
    bob: 0,
    gpos: { x: 0, y: 0 },
    frozenPower: 0,
  };
}

export interface PressConditions {
  button: number;
  freeMode: boolean;
  levelPlaying: boolean;
  summaryShown: boolean;
  hasActiveFile: boolean;
  phase: ShotPhase;
}

export function pressAccepted(c: PressConditions): boolean {
  return c.button === 0 && !(c.freeMode && !c.levelPlaying) && !c.summaryShown && c.hasActiveFile && c.phase === 'idle';
}

export function beginAim(s: ShotState, at: Point): void {
  s.phase = 'aim';
  s.origin = { ...at };
  s.drag = { x: 0, y: 0 };
  s.power = 0;
  s.gauge = 0;
  s.gphase = 0;
}

/**
 * Pull strength and ball position for a pointer at `at`. A pull down counts in full; up and sideways
 * count less. The ball is kept left of the middle and above the floor, but a pull stopped by those
 * bounds still counts in full.
 */
export function pullFrom(origin: Point, at: Point, g: CourtGeometry): { power: number; ball: Point; drag: Point } {
  let dx = at.x - origin.x;
  let dy = at.y - origin.y;
  const len = Math.hypot(dx, dy);
  if (len > g.maxPull) {
    dx = (dx / len) * g.maxPull;
    dy = (dy / len) * g.maxPull;
  }
  const eff = dy > 0 ? Math.hypot(dx, dy) : Math.hypot(0.7 * dx, 0.55 * dy);
  const power = clamp(eff / g.maxPull, 0, 1);
  const ball = {
    x: clamp(g.rest.x + dx, g.ballR, 0.5 * g.w),
    y: clamp(g.rest.y + dy, 0.34 * g.h, g.floorY - 6),
  };
  return { power, ball, drag: { x: ball.x - g.rest.x, y: ball.y - g.rest.y } };
}

export function applyPull(s: ShotState, at: Point, g: CourtGeometry): void {
  const r = pullFrom(s.origin, at, g);
  s.power = r.power;
  s.ball = r.ball;
  s.drag = r.drag;
}

export function startReturn(s: ShotState, dur: number): void {
  s.phase = 'return';
  s.ret = { from: { ...s.ball }, t: 0, dur, s0: s.scale };
}

/** Back to rest at once: no flight, return or outcome left (Escape and level starts). */
export function resetToIdle(s: ShotState): void {
  s.phase = 'idle';
  s.flight = null;
  s.ret = null;
  s.outcome = null;
  s.power = 0;
  s.drag = { x: 0, y: 0 };
}

export function startFlight(s: ShotState, segs: FlightSegment[], outcome: ShotOutcome): void {
  s.outcome = outcome;
  s.flight = { segs, i: 0, t: 0 };
  s.phase = 'flight';
  s.drag = { x: 0, y: 0 };
  s.frozenPower = s.power;
}

export interface FrameEnv {
  /** Needle speed factor of the selected difficulty. */
  k: number;
  /** Size of the file on the ball, for the size factor of fast presets. */
  sizeKb: number | undefined;
  random: () => number;
}

export interface FrameEvents {
  /** Effects of the segment that ended in this frame. */
  actions: SegmentAction[] | undefined;
  /** The last segment ended: the shot is to be finished. */
  flightDone: boolean;
  /** The return reached the rest point: the phase is now idle. */
  settled: boolean;
  /** Where a flight trail particle goes this frame, if any. */
  trailAt: Point | null;
}

export function stepShot(s: ShotState, dt: number, g: CourtGeometry, env: FrameEnv): FrameEvents {
  const ev: FrameEvents = { actions: undefined, flightDone: false, settled: false, trailAt: null };
  s.bob += dt;
  const { rest } = g;
  switch (s.phase) {
    case 'idle':
      s.ball.x += (rest.x - s.ball.x) * Math.min(1, 9 * dt);
      s.ball.y = rest.y + 3.2 * Math.sin(1.9 * s.bob);
      s.rot += 0.35 * dt;
      s.scale += (1 - s.scale) * Math.min(1, 8 * dt);
      break;
    case 'aim': {
      const n = stepNeedle(s.gphase, needleSpeed(s.power, env.k, env.sizeKb), dt);
      s.gphase = n.gphase;
      s.gauge = n.gauge;
      s.ball.x = rest.x + s.drag.x;
      s.ball.y = rest.y + s.drag.y + Math.sin(9 * s.bob) * s.power * 2.4;
      s.rot += dt * (0.4 + 2.2 * s.power);
      s.scale = 1 + 0.06 * s.power;
      break;
    }
    case 'flight': {
      const f = s.flight;
      const seg = f?.segs[f.i];
      if (!f || !seg) break;
      f.t += dt / seg.dur;
      if (f.t >= 1) {
        // The rest of dt is dropped: each segment ends exactly on its end point.
        ev.actions = seg.onEnd;
        s.ball = { ...seg.p1 };
        s.scale = seg.s1 ?? 1;
        f.t = 0;
        f.i += 1;
        if (f.i >= f.segs.length) ev.flightDone = true;
      } else {
        s.ball = quadPoint(seg, f.t);
        if (seg.s1 !== undefined) s.scale = 1 + (seg.s1 - 1) * f.t;
        s.rot += dt * seg.spin * 3.4;
        if (env.random() < 0.85) {
          ev.trailAt = { x: s.ball.x + (env.random() - 0.5) * 6, y: s.ball.y + (env.random() - 0.5) * 6 };
        }
      }
      break;
    }
    case 'return': {
      const r = s.ret;
      if (!r) break;
      r.t += dt / r.dur;
      const u = Math.min(1, r.t);
      const e = easeOutBack(u);
      s.ball = { x: r.from.x + (rest.x - r.from.x) * e, y: r.from.y + (rest.y - r.from.y) * e };
      s.scale = r.s0 + (1 - r.s0) * Math.min(1, 1.6 * u);
      s.rot += dt * 2.4 * (1 - u);
      if (u >= 1) {
        s.phase = 'idle';
        s.ret = null;
        ev.settled = true;
      }
      break;
    }
  }
  return ev;
}

/** Top-left of the gauge panel under an aimed ball; on a court narrower than the panel, 10 wins. */
export function gaugePanelPos(ball: Point, g: CourtGeometry): Point {
  return {
    x: Math.max(10, Math.min(g.w - g.gaugeW - 10, ball.x - g.gaugeW / 2)),
    y: Math.min(g.h - 52, ball.y + g.ballR + 20),
  };
}

// Hundredths of a pixel are plenty for a path rewritten every frame, and keep its text short.
const n = (v: number) => Math.round(v * 100) / 100;

export function pullBandPath(rest: Point, ball: Point): string {
  const mx = (rest.x + ball.x) / 2;
  const my = (rest.y + ball.y) / 2 + 14;
  return `M${n(rest.x)} ${n(rest.y)} Q${n(mx)} ${n(my)} ${n(ball.x)} ${n(ball.y)}`;
}

export function aimGuidePath(ball: Point, g: CourtGeometry): string {
  const c = peakControl(ball, g.rim, g.rim.y - 0.155 * g.h);
  return `M${n(ball.x)} ${n(ball.y)} Q${n(c.x)} ${n(c.y)} ${n(g.rim.x)} ${n(g.rim.y)}`;
}

export function showsPullBand(s: ShotState): boolean {
  return s.phase === 'aim' && (Math.abs(s.drag.x) > 3 || Math.abs(s.drag.y) > 3);
}

export function showsAimGuide(s: ShotState): boolean {
  return s.phase === 'aim' && s.power > 0.06;
}

/** Shake amplitude after a frame of dt seconds; 0.0016 per second makes 13 px last about 0.69 s. */
export function decayShake(shake: number, dt: number): number {
  return shake * Math.pow(0.0016, dt);
}

/** The ball idles on its rest point at full size and nothing shakes: only the idle float moves it. */
export function isSettled(s: ShotState, g: CourtGeometry): boolean {
  return s.phase === 'idle' && s.shake === 0 && Math.abs(s.ball.x - g.rest.x) < 0.05 && Math.abs(s.scale - 1) < 0.001;
}

/**
 * Whether the idle float can stop on this frame without a jump: the bob crossed its middle
 * between `before` and the current `bob`, so the ball is back on its rest point.
 */
export function floatCrossedRest(before: number, s: ShotState): boolean {
  return Math.sin(1.9 * before) * Math.sin(1.9 * s.bob) <= 0 && s.bob > before;
}
