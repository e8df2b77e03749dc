import { describe, expect, it } from 'vitest';
import { buildFlight, flightDuration, type FlightSegment, type SegmentAction } from './flight';
import { courtGeometry, quadPoint } from './geometry';

const g = courtGeometry(960, 540);
const S = { x: 216, y: 480 };

function summary(segs: FlightSegment[]) {
  return segs.map((s) => [s.dur, s.spin, s.s1 ?? null]);
}

const kinds = (a: SegmentAction[] | undefined) => (a ?? []).map((x) => (x.type === 'cue' ? `cue:${x.cue}` : x.type));

const binArrival = ['netPass', 'binKick', 'cue:bin', 'sparks'];

describe('buildFlight', () => {
  it.each([
    [
      'swish',
      false,
      1.04,
      [
        [0.74, 2.6, null],
        [0.3, 1.2, 0.2],
      ],
      [['netPass', 'cue:swish', 'ring', 'sparks'], binArrival],
    ],
    [
      'bank',
      false,
      1.37,
      [
        [0.7, 2.4, null],
        [0.19, 3, null],
        [0.18, 2, null],
        [0.3, 1, 0.2],
      ],
      [['cue:rim', 'sparks'], [], ['netPass', 'cue:drop'], binArrival],
    ],
    [
      'lucky',
      false,
      1.37,
      [
        [0.7, 2.4, null],
        [0.19, 3, null],
        [0.18, 2, null],
        [0.3, 1, 0.2],
      ],
      [['cue:rim', 'sparks'], [], ['netPass', 'cue:drop'], binArrival],
    ],
    [
      'rimout',
      false,
      1.64,
      [
        [0.7, 2.4, null],
        [0.26, 4, null],
        [0.34, 5, null],
        [0.34, 4, null],
      ],
      [['cue:rim', 'sparks'], [], ['cue:buzzer', 'dust'], []],
    ],
    [
      'airball',
      false,
      1.12,
      [
        [0.72, 2.8, null],
        [0.4, 4, null],
      ],
      [['cue:airball'], ['cue:buzzer', 'dust']],
    ],
    [
      'airball',
      true,
      0.84,
      [
        [0.5, 3, null],
        [0.34, 4, null],
      ],
      [[], ['cue:airball', 'dust']],
    ],
  ] as const)(
    '%s (weak %s) lasts %s s with its spins, scales and landmark effects',
    (kind, weak, total, rows, actions) => {
      const segs = buildFlight(kind, S, g, weak);
      expect(flightDuration(segs)).toBeCloseTo(total, 9);
      expect(summary(segs)).toEqual(rows);
      expect(segs.map((s) => kinds(s.onEnd))).toEqual(actions);
      expect(segs[0].p0).toEqual(S);
      for (let i = 1; i < segs.length; i++) expect(segs[i].p0).toEqual(segs[i - 1].p1);
    },
  );

  it('ends made shots in the bin after passing through the rim', () => {
    for (const kind of ['swish', 'bank', 'lucky'] as const) {
      const segs = buildFlight(kind, S, g, false);
      expect(segs.at(-1)!.p1).toEqual(g.bin);
      expect(segs.at(-2)!.p1).toEqual(g.rim);
    }
  });

  it('arcs the first segment so its midpoint reaches the apex above the rim', () => {
    const [first] = buildFlight('swish', S, g, false);
    expect(quadPoint(first, 0.5).y).toBeCloseTo(g.rim.y - 0.155 * g.h, 9);
  });

  it('places the effects at the landmarks', () => {
    const R = g.rim;
    const swish = buildFlight('swish', S, g, false);
    expect(swish[0].onEnd).toContainEqual({ type: 'ring', at: R, tone: 'swish', size: 16 });
    expect(swish[0].onEnd).toContainEqual({
      type: 'sparks',
      at: { x: R.x, y: R.y + 8 },
      n: 20,
      tone: 'swish',
      speed: 190,
    });
    expect(swish[1].onEnd).toContainEqual({
      type: 'sparks',
      at: { x: g.bin.x, y: g.bin.y - 10 },
      n: 22,
      tone: 'bin',
      speed: 200,
    });
    const bank = buildFlight('bank', S, g, false);
    expect(bank[0].p1).toEqual({ x: R.x - 0.85 * g.rimR, y: R.y - 5 });
    expect(bank[1].p1.x).toBeGreaterThan(R.x); // bounces over the middle of the rim
    const lucky = buildFlight('lucky', S, g, false);
    expect(lucky[1].p1.x).toBeLessThan(R.x); // higher, falling back on the near side
    expect(lucky[1].p1.y).toBeLessThan(bank[1].p1.y);
  });

  it('lands misses just above the floor, inside the court until the last roll', () => {
    const rim = buildFlight('rimout', S, g, false);
    const L = rim[2].p1;
    expect(L.y).toBeCloseTo(g.floorY - 0.25 * g.ballR, 9);
    expect(rim[3].p1).toEqual({ x: L.x + 46, y: L.y });
    const air = buildFlight('airball', S, g, false);
    expect(air[1].p1.y).toBeCloseTo(g.floorY - 0.25 * g.ballR, 9);
    const weak = buildFlight('airball', S, g, true);
    expect(weak[1].p1.y).toBeCloseTo(g.floorY - 0.2 * g.ballR, 9);
    expect(weak[0].p1.x).toBeCloseTo(S.x + 0.42 * (g.rim.x - S.x), 9);
  });

  it('keeps the bounce and landing points off the right wall of a narrow court', () => {
    const narrow = courtGeometry(320, 300);
    for (const kind of ['rimout', 'airball'] as const) {
      const segs = buildFlight(kind, { x: 72, y: 230 }, narrow, false);
      for (const s of segs.slice(0, kind === 'rimout' ? 3 : 2)) {
        expect(s.p1.x).toBeLessThanOrEqual(narrow.w - narrow.ballR + 1e-9);
      }
    }
  });
});
