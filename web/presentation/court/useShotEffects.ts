// What a shot looks and sounds like: the particle field over the court, the sound cues, the lit
// rim, the net's swing and the bin's kick. The court says what happened; the colours are chosen here.
import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import type { ShotEffect } from '../../court/finishShot';
import type { SegmentAction } from '../../court/flight';
import type { CourtGeometry, Point } from '../../court/geometry';
import type { ColorMode } from '../../court/modes';
import {
  aimTrail,
  flightRingColor,
  flightSparkColor,
  flightTrail,
  madeConfettiPalette,
  shatterBurst,
  sunsetEntryConfetti,
  swishRingColor,
} from '../courtLook';
import { ParticleField } from '../particles/ParticleField';
import { isCalm } from '../motion';
import { soundEngine } from '../sound/SoundEngine';

const RIM_LIT_MS = 700;
/** With reduced motion, a burst keeps only a few of its particles and nothing trails or shakes. */
const CALM_BURST = 6;
const few = (n: number) => (isCalm() ? Math.min(n, CALM_BURST) : n);

/** The particle and sound effects of a finished shot; the others are the court's own business. */
export type ShotSight = Extract<
  ShotEffect,
  { type: 'sunsetEntry' | 'madeConfetti' | 'swishRing' | 'multiplierFire' | 'miss' }
>;

function pixelRatio(): number {
  return Math.min(2, (typeof window !== 'undefined' && window.devicePixelRatio) || 1);
}

/**
 * `canvas` holds the particles; `g` is the layout in force, `mode` the colour mode after the
 * latest mode step.
 */
export function useShotEffects(canvas: RefObject<HTMLCanvasElement | null>, g: CourtGeometry, mode: () => ColorMode) {
  const fieldRef = useRef<ParticleField | null>(null);
  const geoRef = useRef(g);
  geoRef.current = g;
  const [netKey, setNetKey] = useState(0);
  const [rimLit, setRimLit] = useState(false);
  const [binKick, setBinKick] = useState(0);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>()).current;

  useLayoutEffect(() => {
    if (canvas.current && !fieldRef.current) {
      fieldRef.current = new ParticleField(canvas.current);
      // Benchmarks load the page with a probe that receives the particle field; pages never define it.
      (window as Window & { __hoopsweepProbe?: (f: ParticleField) => void }).__hoopsweepProbe?.(fieldRef.current);
    }
    fieldRef.current?.resize(g.w, g.h, pixelRatio());
  }, [canvas, g]);

  useEffect(
    () => () => {
      for (const t of timers) clearTimeout(t);
      timers.clear();
    },
    [timers],
  );

  const field = () => fieldRef.current;

  /** The actions a flight segment ends with. */
  function runActions(actions: readonly SegmentAction[]) {
    const f = field();
    for (const a of actions) {
      switch (a.type) {
        case 'netPass': {
          setNetKey((k) => k + 1);
          setRimLit(true);
          // Each pass schedules its own end; a later pass does not postpone an earlier one.
          const t = setTimeout(() => {
            timers.delete(t);
            setRimLit(false);
          }, RIM_LIT_MS);
          timers.add(t);
          break;
        }
        case 'binKick':
          setBinKick((k) => k + 1);
          break;
        case 'cue':
          soundEngine.play(a.cue);
          break;
        case 'ring':
          f?.ring(a.at.x, a.at.y, flightRingColor[a.tone], a.size);
          break;
        case 'sparks':
          f?.sparks(a.at.x, a.at.y, few(a.n), flightSparkColor[a.tone], a.speed);
          break;
        case 'dust':
          f?.dust(a.at.x, a.at.y, few(a.n));
          break;
      }
    }
  }

  /** One effect of a finished shot, with the ball at `ball`; returns the shake it asks for, if any. */
  function runShotSight(e: ShotSight, ball: Point): number | undefined {
    const { rim, bin } = geoRef.current;
    const f = field();
    switch (e.type) {
      case 'sunsetEntry': {
        soundEngine.play('fire');
        const c = sunsetEntryConfetti;
        f?.confetti(rim.x, rim.y + c.dy, few(c.count), c.palette, c.power);
        return;
      }
      case 'madeConfetti':
        f?.confetti(bin.x, bin.y - 14, few(e.swish ? 65 : 36), madeConfettiPalette(mode()), e.swish ? 1.15 : 0.9);
        return;
      case 'swishRing':
        f?.ring(rim.x, rim.y, swishRingColor(mode()), 22);
        return;
      case 'multiplierFire':
        soundEngine.play('fire');
        return;
      case 'miss':
        f?.sparks(ball.x, ball.y, few(12), '#ff4f5a', 150);
        return isCalm() ? undefined : e.shake;
    }
  }

  return {
    netKey,
    rimLit,
    binKick,
    runActions,
    runShotSight,
    /** Particles still flying. */
    particles: () => field()?.count ?? 0,
    step: (dt: number) => field()?.step(dt),
    grab: (ball: Point) => field()?.ring(ball.x, ball.y, 'rgba(246,196,83,.7)', 10),
    release: (ball: Point) => {
      soundEngine.play('release');
      field()?.sparks(ball.x, ball.y, few(16), '#ffb07e', 240);
      field()?.ring(ball.x, ball.y, 'rgba(255,176,126,.8)', 12);
    },
    aimTrail: (ball: Point) => {
      if (isCalm()) return;
      const dot = aimTrail(mode(), ball, geoRef.current.ballR);
      if (dot) field()?.trail(dot.x, dot.y, dot.color, dot.size);
    },
    flightTrail: (at: Point) => {
      if (isCalm()) return;
      const t = flightTrail(mode());
      field()?.trail(at.x, at.y, t.color, t.size);
    },
    /** The court's burst when the ice shatters; returns the shake it starts. */
    shatter: (): number => {
      const b = shatterBurst(geoRef.current);
      const f = field();
      f?.confetti(b.confetti.x, b.confetti.y, few(b.confetti.count), b.confetti.palette, b.confetti.power);
      f?.ring(b.ring.x, b.ring.y, b.ring.color, b.ring.size);
      f?.sparks(b.sparks.x, b.sparks.y, few(b.sparks.count), b.sparks.color, b.sparks.speed);
      return isCalm() ? 0 : b.shake;
    },
  };
}
