// The conduct of the court's shots: the ball picked up, pulled and let go, its flight, and what the
// shot leads to. The aim is told in court pixels, not pointer events, so any input can drive it.
// Markup state changes only at phase changes and shot results; every per-frame value stays in the
// shot's state and is painted through refs.
import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { followQueue } from '../../court/ballQueue';
import { finishShot, type ShotEffect } from '../../court/finishShot';
import { buildFlight } from '../../court/flight';
import type { CourtGeometry, Point } from '../../court/geometry';
import type { ModeState, ModeStep } from '../../court/modes';
import { firstTarget, resolveOutcome, type ShotBanner, type ShotOutcome } from '../../court/scoring';
import {
  MIN_RELEASE_POWER,
  applyPull,
  beginAim,
  createShotState,
  floatCrossedRest,
  isSettled,
  pressAccepted,
  resetToIdle,
  startFlight,
  startReturn,
  stepShot,
  type ShotPhase,
  type ShotState,
} from '../../court/shotCycle';
import type { DunkContextValue } from '../../session/DunkProvider';
import type { FileItem } from '../../session/types';
import { soundEngine } from '../sound/SoundEngine';
import { useCourtPaint } from './useCourtPaint';
import { useFrameLoop } from './useFrameLoop';
import { useShotEffects } from './useShotEffects';

/** Seconds the ball takes back after a release under the shooting power, and after a cancelled aim. */
const SOFT_RELEASE_RETURN = 0.3;
const CANCEL_RETURN = 0.25;

/** The banner of the last shot, with the ball it was about: its "Annuler" brings back that file only. */
export type CourtBanner = ShotBanner & { fileId: string | null };

/** What a release did: shot the ball, let it spring back under the shooting power, or nothing (no aim). */
export type ReleaseResult = 'shot' | 'soft' | 'none';

/**
 * The aim, for any input. A pointer grabs where it is pressed and pulls by how far it moved since;
 * a key may pull straight down to a share of the longest pull.
 */
export interface ShotAim {
  /** Picks the ball up if the court takes a shot now (a file on the ball, no summary, a level running). */
  grab(): boolean;
  /** Pulls the held ball by `offset` court pixels from where it was picked up (down is +y). */
  pull(offset: Point): void;
  /** Pulls the held ball straight down to `share` (0 to 1) of the longest pull: that share of power. */
  pullTo(share: number): void;
  /** Lets the ball go: a shot from 5 % of power on, else it springs back. */
  release(): ReleaseResult;
  /** Drops the aim without a shot or a cue (the right click). */
  cancel(): void;
  /** Whether the ball is held. */
  holding(): boolean;
}

export interface ShotConductorOptions {
  /** The play area: the frame loop runs while it is seen. */
  area: RefObject<HTMLElement | null>;
  /** The canvas the shot's particles fly on. */
  canvas: RefObject<HTMLCanvasElement | null>;
  /** The layout in force. */
  geometry: CourtGeometry;
  /** The needle's speed factor of the difficulty in force. */
  needleFactor: number;
  /** Where the host paints in software a quiet court rests (see useFrameLoop). */
  paintsInSoftware: boolean;
  session: DunkContextValue;
  /** The streak modes: read at the end of each shot, and committed by it. */
  modes: { modesRef: RefObject<ModeState>; commitModes(step: ModeStep): unknown };
  /** The training camp's running level: a press counts only while it plays, and each shot is counted. */
  camp: {
    runRef: RefObject<{ state: string }>;
    levelStep(outcome: ShotOutcome, startedCold: boolean): unknown;
  };
  /** Called once per made shot, after the ball reached the bin, with the file's name and item id. */
  onFileDunked?: (name: string, id: string) => void;
}

export function useShotConductor(options: ShotConductorOptions) {
  const { area, canvas, geometry: g, session } = options;
  const { queue } = session;

  const [phase, setPhase] = useState<ShotPhase>('idle');
  const [active, setActive] = useState<FileItem | null>(() => queue[0] ?? null);
  const [target, setTarget] = useState(() => firstTarget());
  const [banner, setBanner] = useState<CourtBanner | null>(null);
  const [firstHint, setFirstHint] = useState(true);

  // Current values for the long-lived handlers and the frame loop, refreshed at every render.
  const shot = useRef(createShotState()).current;
  const latest = useRef(options);
  latest.current = options;
  const geoRef = useRef(g);
  geoRef.current = g;
  const activeRef = useRef(active);
  activeRef.current = active;
  const targetRef = useRef(target);
  targetRef.current = target;
  // The file on the ball when it was released: the one a made shot sends to the bin.
  const shotFileRef = useRef<FileItem | null>(null);
  const bannerTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const { refs: els, paint, placeBall } = useCourtPaint();
  // Trails and palettes follow the mode in force after the latest mode step.
  const fx = useShotEffects(canvas, g, () => latest.current.modes.modesRef.current.mode);

  function showBanner(b: Omit<ShotBanner, 'id'>, ms: number, fileId: string | null) {
    if (bannerTimer.current) clearTimeout(bannerTimer.current);
    setBanner({ ...b, id: Date.now(), fileId });
    bannerTimer.current = setTimeout(() => {
      bannerTimer.current = null;
      setBanner(null);
    }, ms);
  }

  // ---- release, flight, result ----------------------------------------------------------

  function shoot() {
    if (!activeRef.current) return;
    shotFileRef.current = activeRef.current;
    const s = latest.current.session;
    const outcome = resolveOutcome(shot.gauge, targetRef.current, shot.power, s.streak);
    startFlight(shot, buildFlight(outcome.kind, shot.ball, geoRef.current, outcome.weak), outcome);
    setPhase('flight');
    fx.release(shot.ball);
  }

  function runEffect(e: ShotEffect<FileItem>) {
    switch (e.type) {
      case 'dunked':
        latest.current.onFileDunked?.(e.file.name, e.file.id);
        break;
      case 'levelStep':
        latest.current.camp.levelStep(e.outcome, e.startedCold);
        break;
      case 'banner':
        showBanner(e.banner, e.ms, shotFileRef.current?.id ?? null);
        break;
      case 'register':
        latest.current.session.registerShot(e.file, e.outcome);
        break;
      default: {
        const shake = fx.runShotSight(e, shot.ball);
        if (shake !== undefined) shot.shake = shake;
      }
    }
  }

  function endFlight() {
    const { session: s, modes } = latest.current;
    const end = finishShot({
      outcome: shot.outcome,
      queue: s.queue,
      shotAt: shotFileRef.current,
      streak: s.streak,
      modes: modes.modesRef.current,
      freeMode: s.isFreeMode,
    });
    if (end.scored) {
      modes.commitModes(end.modeStep);
      for (const e of end.effects) runEffect(e);
      activeRef.current = end.next;
      setActive(end.next);
      setFirstHint(false);
    }
    // A file that left the queue during the flight gets no points, report or banner.
    startReturn(shot, end.returnSeconds);
    shot.outcome = null;
    shot.flight = null;
    setPhase('return');
    if (end.scored) {
      targetRef.current = end.target;
      setTarget(end.target);
    }
  }

  // ---- frame ----------------------------------------------------------------------------

  function frame(dt: number) {
    const bobBefore = shot.bob;
    const ev = stepShot(shot, dt, geoRef.current, {
      k: latest.current.needleFactor,
      sizeKb: activeRef.current?.sizeKb,
      random: Math.random,
    });
    if (shot.phase === 'aim') fx.aimTrail(shot.ball);
    if (ev.actions) fx.runActions(ev.actions);
    if (ev.trailAt) fx.flightTrail(ev.trailAt);
    if (ev.flightDone) endFlight();
    if (ev.settled) setPhase('idle');
    paint(shot, geoRef.current, targetRef.current, dt);
    fx.step(dt);
    return {
      still: isSettled(shot, geoRef.current) && fx.particles() === 0,
      atRestPoint: floatCrossedRest(bobBefore, shot),
    };
  }

  const wake = useFrameLoop(area, {
    frame,
    rest: () => {
      shot.ball = { ...geoRef.current.rest };
      placeBall(shot, shot.ball);
    },
    paintsInSoftware: options.paintsInSoftware,
  });

  // ---- aim ------------------------------------------------------------------------------

  const aimNow: ShotAim = {
    grab() {
      const { session: s, camp } = latest.current;
      const accepted = pressAccepted({
        button: 0,
        freeMode: s.isFreeMode,
        levelPlaying: camp.runRef.current.state === 'playing',
        summaryShown: s.summary != null,
        hasActiveFile: activeRef.current != null,
        phase: shot.phase,
      });
      if (!accepted) return false;
      beginAim(shot, { x: 0, y: 0 });
      soundEngine.unlock();
      wake();
      setPhase('aim');
      setFirstHint(false);
      soundEngine.play('grab');
      fx.grab(shot.ball);
      return true;
    },
    pull(offset) {
      if (shot.phase === 'aim') applyPull(shot, offset, geoRef.current);
    },
    pullTo(share) {
      aimNow.pull({ x: 0, y: Math.min(1, Math.max(0, share)) * geoRef.current.maxPull });
    },
    release() {
      if (shot.phase !== 'aim') return 'none';
      if (shot.power < MIN_RELEASE_POWER) {
        startReturn(shot, SOFT_RELEASE_RETURN);
        setPhase('return');
        return 'soft';
      }
      shoot();
      return 'shot';
    },
    cancel() {
      if (shot.phase !== 'aim') return;
      startReturn(shot, CANCEL_RETURN);
      setPhase('return');
    },
    holding: () => shot.phase === 'aim',
  };
  const aimRef = useRef(aimNow);
  aimRef.current = aimNow;
  // One object for the court's life: an input may keep it in its effects.
  const [aim] = useState<ShotAim>(() => ({
    grab: () => aimRef.current.grab(),
    pull: (offset) => aimRef.current.pull(offset),
    pullTo: (share) => aimRef.current.pullTo(share),
    release: () => aimRef.current.release(),
    cancel: () => aimRef.current.cancel(),
    holding: () => aimRef.current.holding(),
  }));

  // ---- the court's own changes ------------------------------------------------------------

  /** Back to rest at once, whatever the shot was doing (a level starts). */
  function settle() {
    resetToIdle(shot);
    setPhase('idle');
  }

  /** Back to rest with no file on the ball (the browser's Escape cancels the session). */
  function clearBall() {
    resetToIdle(shot);
    shot.ball = { ...geoRef.current.rest };
    setPhase('idle');
    activeRef.current = null;
    setActive(null);
  }

  /** The ice shatters: the court's burst and its shake. */
  function shatter() {
    shot.shake = fx.shatter();
    wake();
  }

  // A new layout puts a ball at rest on its new rest point at once.
  useLayoutEffect(() => {
    wake();
    if (shot.phase === 'idle' || shot.phase === 'return') {
      shot.ball = { ...g.rest };
      placeBall(shot, g.rest);
    }
    // placeBall only writes into elements held by refs; running again for its new identity on
    // every render would wake a court at rest.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [g, shot, wake]);

  // The active ball follows the queue only when its file has left it, or when a file comes back
  // to the front while the ball is at rest. Before the frame is painted: a new list shows its
  // first file on the ball in the court's first frame.
  const queueBefore = useRef(queue);
  useLayoutEffect(() => {
    const before = queueBefore.current;
    queueBefore.current = queue;
    const atRest = shot.phase === 'idle' || shot.phase === 'return';
    setActive((cur) => {
      const next = followQueue(cur, queue, before, atRest);
      activeRef.current = next;
      return next;
    });
  }, [queue, shot]);

  useEffect(
    () => () => {
      if (bannerTimer.current) clearTimeout(bannerTimer.current);
    },
    [],
  );

  return {
    /** The shot's per-frame state, for reading: write to it only through `aim`. */
    shot: shot as Readonly<ShotState>,
    /** The phase as last rendered (per-frame changes never render). */
    phase,
    /** The file on the ball. */
    active,
    target,
    banner,
    /** The first shot's hint shows until the first grab or made shot. */
    firstHint,
    aim,
    /** The elements the frame paints into, for the layout to hold. */
    els,
    /** The rim's light, the net's swing and the bin's kick, for the graphics. */
    rimLit: fx.rimLit,
    netKey: fx.netKey,
    binKick: fx.binKick,
    wake,
    shatter,
    settle,
    clearBall,
  };
}

export type ShotConductor = ReturnType<typeof useShotConductor>;
