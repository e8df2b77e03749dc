// The path of each shot kind, as quadratic segments with the effects fired where each one ends.
import { peakControl, type CourtGeometry, type Point, type QuadSegment } from './geometry';
import type { ShotKind } from './scoring';

/** The sound cues a flight plays on its way. */
export type FlightCue = 'airball' | 'bin' | 'buzzer' | 'drop' | 'rim' | 'swish';

/** What a burst of sparks greets: a swish, the bin, a rim that lets the ball in, one that spits it out. */
export type FlightTone = 'swish' | 'bin' | 'rimIn' | 'rimOut';

export type SegmentAction =
  | { type: 'netPass' }
  | { type: 'binKick' }
  | { type: 'cue'; cue: FlightCue }
  | { type: 'ring'; at: Point; tone: 'swish'; size: number }
  | { type: 'sparks'; at: Point; n: number; tone: FlightTone; speed: number }
  | { type: 'dust'; at: Point; n: number };

export interface FlightSegment extends QuadSegment {
  dur: number;
  spin: number;
  /** End scale; without it the scale is left alone during the segment and reset to 1 at its end. */
  s1?: number;
  onEnd?: SegmentAction[];
}

const cue = (c: FlightCue): SegmentAction => ({ type: 'cue', cue: c });

function binArrival(b: Point): SegmentAction[] {
  return [
    { type: 'netPass' },
    { type: 'binKick' },
    cue('bin'),
    { type: 'sparks', at: { x: b.x, y: b.y - 10 }, n: 22, tone: 'bin', speed: 200 },
  ];
}

function dropToBin(r: Point, g: CourtGeometry, spin: number): FlightSegment {
  const b = g.bin;
  return {
    p0: r,
    c: { x: r.x + 0.35 * (b.x - r.x), y: r.y + 0.1 * g.h },
    p1: b,
    dur: 0.3,
    spin,
    s1: 0.2,
    onEnd: binArrival(b),
  };
}

export function buildFlight(kind: ShotKind, start: Point, g: CourtGeometry, weak: boolean): FlightSegment[] {
  const S = start;
  const R = g.rim;
  const { w, h, rimR, ballR, floorY } = g;
  const E = R.y - 0.155 * h;

  if (weak) {
    const A = { x: S.x + 0.42 * (R.x - S.x), y: S.y - 0.17 * h };
    const L = { x: Math.min(w - ballR, A.x + 0.05 * w), y: floorY - 0.2 * ballR };
    return [
      { p0: S, c: peakControl(S, A, Math.min(S.y, A.y) - 0.06 * h), p1: A, dur: 0.5, spin: 3 },
      {
        p0: A,
        c: { x: A.x + 0.5 * (L.x - A.x), y: A.y - 0.02 * h },
        p1: L,
        dur: 0.34,
        spin: 4,
        onEnd: [cue('airball'), { type: 'dust', at: L, n: 12 }],
      },
    ];
  }

  switch (kind) {
    case 'swish':
      return [
        {
          p0: S,
          c: peakControl(S, R, E),
          p1: R,
          dur: 0.74,
          spin: 2.6,
          onEnd: [
            { type: 'netPass' },
            cue('swish'),
            { type: 'ring', at: R, tone: 'swish', size: 16 },
            { type: 'sparks', at: { x: R.x, y: R.y + 8 }, n: 20, tone: 'swish', speed: 190 },
          ],
        },
        dropToBin(R, g, 1.2),
      ];

    case 'bank':
    case 'lucky': {
      const A = { x: R.x - 0.85 * rimR, y: R.y - 5 };
      const P =
        kind === 'bank' ? { x: R.x + 0.25 * rimR, y: R.y - 0.055 * h } : { x: R.x - 0.1 * rimR, y: R.y - 0.085 * h };
      return [
        {
          p0: S,
          c: peakControl(S, A, E),
          p1: A,
          dur: 0.7,
          spin: 2.4,
          onEnd: [cue('rim'), { type: 'sparks', at: A, n: 14, tone: 'rimIn', speed: 210 }],
        },
        { p0: A, c: peakControl(A, P, P.y - 0.02 * h), p1: P, dur: 0.19, spin: 3 },
        {
          p0: P,
          c: { x: P.x + 0.5 * (R.x - P.x), y: Math.min(P.y, R.y) - 6 },
          p1: R,
          dur: 0.18,
          spin: 2,
          onEnd: [{ type: 'netPass' }, cue('drop')],
        },
        dropToBin(R, g, 1),
      ];
    }

    case 'rimout': {
      const A = { x: R.x - 0.9 * rimR, y: R.y - 4 };
      const P = { x: Math.min(w - ballR, R.x + 2.1 * rimR), y: R.y - 0.06 * h };
      const L = { x: Math.min(w - ballR, P.x + 0.045 * w), y: floorY - 0.25 * ballR };
      return [
        {
          p0: S,
          c: peakControl(S, A, E),
          p1: A,
          dur: 0.7,
          spin: 2.4,
          onEnd: [cue('rim'), { type: 'sparks', at: A, n: 12, tone: 'rimOut', speed: 200 }],
        },
        { p0: A, c: peakControl(A, P, P.y - 0.03 * h), p1: P, dur: 0.26, spin: 4 },
        {
          p0: P,
          c: { x: P.x + 12, y: P.y + 0.2 * (L.y - P.y) },
          p1: L,
          dur: 0.34,
          spin: 5,
          onEnd: [cue('buzzer'), { type: 'dust', at: L, n: 16 }],
        },
        // The last roll may leave the court: the play area clips it.
        { p0: L, c: { x: L.x + 22, y: L.y - 0.07 * h }, p1: { x: L.x + 46, y: L.y }, dur: 0.34, spin: 4 },
      ];
    }

    default: {
      const A = { x: R.x + 1.25 * rimR, y: R.y - 0.05 * h };
      const L = { x: Math.min(w - ballR, A.x + 0.07 * w), y: floorY - 0.25 * ballR };
      return [
        { p0: S, c: peakControl(S, A, E + 0.02 * h), p1: A, dur: 0.72, spin: 2.8, onEnd: [cue('airball')] },
        {
          p0: A,
          c: { x: A.x + 18, y: A.y + 0.15 * (L.y - A.y) },
          p1: L,
          dur: 0.4,
          spin: 4,
          onEnd: [cue('buzzer'), { type: 'dust', at: L, n: 18 }],
        },
      ];
    }
  }
}

export function flightDuration(segs: readonly FlightSegment[]): number {
  return segs.reduce((t, s) => t + s.dur, 0);
}
