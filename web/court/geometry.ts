// Court layout: every position on the court derives from the play area's size.

export interface Point {
  x: number;
  y: number;
}

export interface CourtSize {
  w: number;
  h: number;
}

export interface CourtGeometry {
  w: number;
  h: number;
  ballR: number;
  hoopW: number;
  rim: Point;
  rest: Point;
  bin: Point;
  floorY: number;
  maxPull: number;
  hoopLeft: number;
  hoopTop: number;
  rimR: number;
  gaugeW: number;
  /** Widest the ball's name chip may be: turning with the resting ball, it stays on the court. */
  chipW: number;
}

/** Below this pull strength every shot falls short as a weak air ball. */
export const MIN_SHOT_POWER = 0.14;

/** The ball's name chip: at most this wide, this tall, and this far above the ball. */
export const NAME_CHIP = { maxW: 190, h: 26, gap: 8 };
/** Kept clear between the turning chip and the court's edges: the resting ball floats 3.2 px. */
const CHIP_MARGIN = 4;

export const INITIAL_COURT_SIZE: CourtSize = { w: 960, h: 540 };

export function clamp(v: number, lo: number, hi: number): number {
  return Math.max(lo, Math.min(hi, v));
}

/** Measured sizes are clamped from below only; the play area's own style bounds its height. */
export function clampCourtSize(width: number, height: number): CourtSize {
  return { w: Math.max(320, width), h: Math.max(300, height) };
}

/**
 * The chip turns with the ball a whole round at rest, so its far corners sweep a circle round the
 * rest point: on a narrow court that circle would cross the left edge (or the bottom) for a chip
 * of full width.
 */
function chipWidth(rest: Point, ballR: number, h: number): number {
  const room = Math.min(rest.x, h - rest.y) - CHIP_MARGIN;
  const above = ballR + NAME_CHIP.gap + NAME_CHIP.h;
  return Math.min(NAME_CHIP.maxW, 2 * Math.sqrt(Math.max(0, room * room - above * above)));
}

export function courtGeometry(w: number, h: number): CourtGeometry {
  const hoopW = clamp(0.235 * w, 132, 232);
  const rim = { x: 0.775 * w, y: 0.345 * h };
  const ballR = clamp(0.058 * Math.min(w, h), 19, 40);
  const rest = { x: 0.225 * w, y: 0.685 * h };
  return {
    w,
    h,
    ballR,
    hoopW,
    rim,
    rest,
    bin: { x: 0.885 * w, y: 0.815 * h },
    floorY: 0.905 * h,
    maxPull: Math.min(0.24 * h, 0.22 * w),
    // The hoop picture is a 240 × 300 frame with the rim centred at (120, 150), 34 units wide each side.
    hoopLeft: rim.x - hoopW / 2,
    hoopTop: rim.y - 0.625 * hoopW,
    rimR: (hoopW * 34) / 240,
    gaugeW: clamp(0.4 * w, 170, 340),
    chipW: chipWidth(rest, ballR, h),
  };
}

export interface QuadSegment {
  p0: Point;
  c: Point;
  p1: Point;
}

export function quadPoint(seg: QuadSegment, t: number): Point {
  const u = 1 - t;
  return {
    x: u * u * seg.p0.x + 2 * u * t * seg.c.x + t * t * seg.p1.x,
    y: u * u * seg.p0.y + 2 * u * t * seg.c.y + t * t * seg.p1.y,
  };
}

/** Control point of a quadratic curve from a to b whose midpoint (t = 0.5) sits at height peakY. */
export function peakControl(a: Point, b: Point, peakY: number, r = 0.5): Point {
  return { x: a.x + (b.x - a.x) * r, y: (4 * peakY - a.y - b.y) / 2 };
}

/** Overshoots to about 1.10 near t = 0.58, so the returning ball passes its rest point and settles. */
export function easeOutBack(t: number): number {
  const s = t - 1;
  return 1 + 2.70158 * s * s * s + 1.70158 * s * s;
}

export type DifficultyKey = 'detente' | 'standard' | 'nba';

export interface DifficultyPreset {
  key: DifficultyKey;
  /** needle speed factor */
  k: number;
}

export const difficultyPresets: readonly DifficultyPreset[] = [
  { key: 'detente', k: 0.68 },
  { key: 'standard', k: 1 },
  { key: 'nba', k: 1.45 },
];

export function presetFactor(key: DifficultyKey): number {
  return difficultyPresets.find((p) => p.key === key)?.k ?? 1;
}
