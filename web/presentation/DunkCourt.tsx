// The game court: one ball at a time, the hoop on the right and the recycle bin below it.
// Markup state changes only at phase changes, shot results and session changes; every per-frame
// value is written straight into elements held by reference.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { isInsideHost } from '../shell/bridge';
import { closeOverlay } from '../session/closeOverlay';
import { useDunk } from '../session/DunkProvider';
import { SummaryCard } from '../session/SummaryCard';
import type { FileItem } from '../session/types';
import { nextBall, followQueue } from '../court/ballQueue';
import { buildFlight, type SegmentAction } from '../court/flight';
import {
  INITIAL_COURT_SIZE,
  clampCourtSize,
  courtGeometry,
  presetFactor,
  type CourtSize,
  type DifficultyKey,
  type Point,
} from '../court/geometry';
import {
  firstTarget,
  formatGauge,
  formatPower,
  nextTarget,
  resolveOutcome,
  streakMultiplier,
  type ShotBanner,
  type ShotOutcome,
} from '../court/scoring';
import {
  MIN_RELEASE_POWER,
  aimGuidePath,
  applyPull,
  beginAim,
  createShotState,
  decayShake,
  floatCrossedRest,
  gaugePanelPos,
  isSettled,
  pressAccepted,
  pullBandPath,
  resetToIdle,
  showsAimGuide,
  showsPullBand,
  startFlight,
  startReturn,
  stepShot,
  type ShotPhase,
} from '../court/shotCycle';
import { CourtBackdrop } from './court/CourtBackdrop';
import { DifficultySelector } from './court/DifficultySelector';
import { GaugePanel } from './court/GaugePanel';
import { QueueRail } from './court/QueueRail';
import { ShotBannerView } from './court/ShotBannerView';
import { ShotHints } from './court/ShotHints';
import { TargetSign } from './court/TargetSign';
import { BallGraphic } from './graphics/BallGraphic';
import { BinGraphic } from './graphics/BinGraphic';
import { HoopGraphic } from './graphics/HoopGraphic';
import { ParticleField } from './particles/ParticleField';
import { soundEngine } from './sound/SoundEngine';
import { timeSpentSeconds } from '../court/levels';
import { levelFailureText } from './hud/levelWords';
import {
  aimTrail,
  flightRingColor,
  flightSparkColor,
  flightTrail,
  gaugeGlow,
  madeConfettiPalette,
  shatterBurst,
  sunsetEntryConfetti,
  swishRingColor,
} from './courtLook';
import { FreezeOverlay } from './freeze/FreezeOverlay';
import { BottomBar } from './hud/BottomBar';
import { EmptyCourtPanel } from './hud/EmptyCourtPanel';
import { HeaderBar } from './hud/HeaderBar';
import { showEmptyCourt } from './hud/hudValues';
import { Legend } from './hud/Legend';
import { LevelCompletePanel, LevelFailedPanel, LevelHud, raiseEscape } from './hud/levelPanels';
import { ModeBadge } from './hud/ModeBadge';
import { useStreakModes } from './hud/useStreakModes';
import { useTrainingCamp } from './hud/useTrainingCamp';

export interface DunkCourtProps {
  /** Called once per made shot, after the ball reached the bin, with the file's name and item id. */
  onFileDunked?: (name: string, id: string) => void;
  /** The overlay's look: no background, frame, header or controls. */
  transparent?: boolean;
}

export const PLAY_AREA_LABEL =
  'Terrain Hoopsweep : cliquez-glissez vers le bas pour charger la jauge, relâchez pour tirer. Échap annule la session.';

const BANNER_MS = 1750;
const COLD_BANNER_MS = 620;
const RIM_LIT_MS = 700;
const PULSE_MS = 900;
const REFILL_AFTER_CANCEL_MS = 700;
/** Quiet time after which a court at rest stops its idle motions until something wakes it. */
export const REST_AFTER_MS = 6000;

const PLAY_BG = 'linear-gradient(180deg,#0a0e15 0%,#111823 46%,#1a1410 74%,#241a12 100%)';
const CARD_SHADOW = '0 40px 120px -30px rgba(0,0,0,.9)';

function pixelRatio(): number {
  return Math.min(2, (typeof window !== 'undefined' && window.devicePixelRatio) || 1);
}

export function DunkCourt({ onFileDunked, transparent = false }: DunkCourtProps) {
  const session = useDunk();
  const { queue, trashed, summary, isFreeMode, pulse } = session;

  const [size, setSize] = useState<CourtSize>(INITIAL_COURT_SIZE);
  const g = useMemo(() => courtGeometry(size.w, size.h), [size]);
  const [renderPhase, setRenderPhase] = useState<ShotPhase>('idle');
  const [active, setActive] = useState<FileItem | null>(() => queue[0] ?? null);
  const [target, setTarget] = useState(() => firstTarget());
  const [banner, setBanner] = useState<ShotBanner | null>(null);
  const [firstHint, setFirstHint] = useState(true);
  const [netKey, setNetKey] = useState(0);
  const [rimLit, setRimLit] = useState(false);
  const [binKick, setBinKick] = useState(0);
  const [difficulty, setDifficulty] = useState<DifficultyKey>('standard');
  const [pulseLit, setPulseLit] = useState(false);
  // Streak modes recolour the court; the mode step of each finished shot decides them.
  const modes = useStreakModes();
  const { mode, sunsetMisses, iceTrigger, resetModes } = modes;

  // Current values for the long-lived handlers and the frame loop, refreshed at every render.
  const shot = useRef(createShotState()).current;
  const geoRef = useRef(g);
  geoRef.current = g;
  const activeRef = useRef(active);
  activeRef.current = active;
  const targetRef = useRef(target);
  targetRef.current = target;
  const sessionRef = useRef(session);
  sessionRef.current = session;
  const kRef = useRef(1);
  // Inside the overlay there is no selector: the needle always runs at the standard speed.
  kRef.current = transparent ? 1 : presetFactor(difficulty);
  const onDunkedRef = useRef(onFileDunked);
  onDunkedRef.current = onFileDunked;
  const camp = useTrainingCamp({
    isFreeMode,
    play: (cue) => soundEngine.play(cue),
    onLevelStart: () => {
      resetModes();
      resetToIdle(shot);
      setRenderPhase('idle');
    },
  });
  const { startLevel } = camp;
  // The file on the ball when it was released: the one a made shot sends to the bin.
  const shotFileRef = useRef<FileItem | null>(null);

  const playRef = useRef<HTMLDivElement>(null);
  const shakeRef = useRef<HTMLDivElement>(null);
  const ballRef = useRef<HTMLDivElement>(null);
  const panelRef = useRef<HTMLDivElement>(null);
  const barRef = useRef<HTMLDivElement>(null);
  const needleRef = useRef<HTMLDivElement>(null);
  const readoutRef = useRef<HTMLSpanElement>(null);
  const powerRef = useRef<HTMLSpanElement>(null);
  const aimGuideRef = useRef<SVGPathElement>(null);
  const pullBandRef = useRef<SVGPathElement>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const fieldRef = useRef<ParticleField | null>(null);
  const visibleRef = useRef(true);
  // Wakes the frame loop, which sleeps once the court has been at rest a while (see its effect).
  const wakeRef = useRef(() => {});
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>()).current;
  const bannerTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  function later(ms: number, fn: () => void) {
    const t = setTimeout(() => {
      timers.delete(t);
      fn();
    }, ms);
    timers.add(t);
  }

  // ---- mode and level hooks -------------------------------------------------------------

  /** Mode step of a finished shot; returns whether it started the cold sequence. */
  function modeStep(outcome: ShotOutcome): boolean {
    const step = modes.stepModes(outcome);
    if (step.enteredSunset) {
      soundEngine.play('fire');
      const { rim } = geoRef.current;
      const c = sunsetEntryConfetti;
      fieldRef.current?.confetti(rim.x, rim.y + c.dy, c.count, c.palette, c.power);
    }
    return step.startedCold;
  }

  // Trails and palettes follow the mode in force after the latest mode step.
  const currentMode = () => modes.modesRef.current.mode;

  function emitAimTrail() {
    const dot = aimTrail(currentMode(), shot.ball, geoRef.current.ballR);
    if (dot) fieldRef.current?.trail(dot.x, dot.y, dot.color, dot.size);
  }

  /** The court's burst when the ice shatters. */
  function onShatter() {
    const b = shatterBurst(geoRef.current);
    shot.shake = b.shake;
    wakeRef.current();
    const field = fieldRef.current;
    field?.confetti(b.confetti.x, b.confetti.y, b.confetti.count, b.confetti.palette, b.confetti.power);
    field?.ring(b.ring.x, b.ring.y, b.ring.color, b.ring.size);
    field?.sparks(b.sparks.x, b.sparks.y, b.sparks.count, b.sparks.color, b.sparks.speed);
  }

  // ---- shot ---------------------------------------------------------------------------

  function showBanner(b: Omit<ShotBanner, 'id'>, ms: number) {
    if (bannerTimer.current) clearTimeout(bannerTimer.current);
    setBanner({ ...b, id: Date.now() });
    bannerTimer.current = setTimeout(() => {
      bannerTimer.current = null;
      setBanner(null);
    }, ms);
  }

  function runActions(actions: SegmentAction[]) {
    const field = fieldRef.current;
    for (const a of actions) {
      switch (a.type) {
        case 'netPass':
          setNetKey((k) => k + 1);
          setRimLit(true);
          // Each pass schedules its own end; a later pass does not postpone an earlier one.
          later(RIM_LIT_MS, () => setRimLit(false));
          break;
        case 'binKick':
          setBinKick((k) => k + 1);
          break;
        case 'cue':
          soundEngine.play(a.cue);
          break;
        case 'ring':
          field?.ring(a.at.x, a.at.y, flightRingColor[a.tone], a.size);
          break;
        case 'sparks':
          field?.sparks(a.at.x, a.at.y, a.n, flightSparkColor[a.tone], a.speed);
          break;
        case 'dust':
          field?.dust(a.at.x, a.at.y, a.n);
          break;
      }
    }
  }

  function resolveShot() {
    if (!activeRef.current) return;
    shotFileRef.current = activeRef.current;
    const outcome = resolveOutcome(shot.gauge, targetRef.current, shot.power, sessionRef.current.streak);
    startFlight(shot, buildFlight(outcome.kind, shot.ball, geoRef.current, outcome.weak), outcome);
    setRenderPhase('flight');
    soundEngine.play('release');
    const field = fieldRef.current;
    field?.sparks(shot.ball.x, shot.ball.y, 16, '#ffb07e', 240);
    field?.ring(shot.ball.x, shot.ball.y, 'rgba(255,176,126,.8)', 12);
  }

  /**
   * The released file if it is still queued as the same file. A list that arrived during the
   * flight may reuse its id for another file; that one was never shot at.
   */
  function flownFile(queue: readonly FileItem[]): FileItem | null {
    const shotAt = shotFileRef.current;
    const queued = shotAt && queue.find((f) => f.id === shotAt.id);
    return queued && queued.name === shotAt.name && queued.ext === shotAt.ext ? shotAt : null;
  }

  function finishShot() {
    const outcome = shot.outcome;
    const s = sessionRef.current;
    const file = flownFile(s.queue);
    if (!outcome || !file) {
      // The file left the queue during the flight: no points, report or banner.
      startReturn(shot, 0.4);
      shot.flight = null;
      setRenderPhase('return');
      return;
    }
    const g = geoRef.current;
    const field = fieldRef.current;
    const next = nextBall(s.queue, file, outcome.made);
    const startedCold = modeStep(outcome);

    if (outcome.made) {
      const swish = outcome.kind === 'swish';
      field?.confetti(g.bin.x, g.bin.y - 14, swish ? 65 : 36, madeConfettiPalette(currentMode()), swish ? 1.15 : 0.9);
      if (swish) {
        field?.ring(g.rim.x, g.rim.y, swishRingColor(currentMode()), 22);
      }
      if (streakMultiplier(s.streak) >= 2 && !startedCold) soundEngine.play('fire');
    } else {
      shot.shake = outcome.kind === 'airball' ? 13 : 8;
      field?.sparks(shot.ball.x, shot.ball.y, 12, '#ff4f5a', 150);
    }

    if (outcome.made) onDunkedRef.current?.(file.name, file.id);
    if (s.isFreeMode) camp.levelStep(outcome, startedCold);
    showBanner(
      { kind: outcome.kind, delta: outcome.delta, pts: outcome.points, weak: outcome.weak },
      startedCold ? COLD_BANNER_MS : BANNER_MS,
    );
    s.registerShot(file, outcome);

    activeRef.current = next;
    setActive(next);
    setFirstHint(false);

    startReturn(shot, outcome.made ? 0.52 : 0.46);
    shot.outcome = null;
    shot.flight = null;
    setRenderPhase('return');

    const t = nextTarget();
    targetRef.current = t;
    setTarget(t);
  }

  // ---- frame --------------------------------------------------------------------------

  const lastWritten = useRef({ readout: '00', power: '0%', glow: '' }).current;

  function writeFrame(dt: number) {
    const g = geoRef.current;
    const ph = shot.phase;
    const ball = ballRef.current;
    if (ball) {
      ball.style.transform = `translate3d(${shot.ball.x}px,${shot.ball.y}px,0) rotate(${shot.rot}rad) scale(${shot.scale})`;
    }
    const panel = panelRef.current;
    const gaugeShown = ph === 'aim' || ph === 'flight';
    if (panel) panel.style.opacity = gaugeShown ? '1' : '0';
    if (ph === 'aim') shot.gpos = gaugePanelPos(shot.ball, g);
    if (gaugeShown) {
      if (panel) panel.style.transform = `translate3d(${shot.gpos.x}px,${shot.gpos.y}px,0)`;
      if (needleRef.current) needleRef.current.style.left = `${shot.gauge}%`;
      const readout = formatGauge(shot.gauge);
      if (readoutRef.current && readout !== lastWritten.readout) {
        readoutRef.current.textContent = readout;
        lastWritten.readout = readout;
      }
      const power = formatPower(ph === 'aim' ? shot.power : shot.frozenPower);
      if (powerRef.current && power !== lastWritten.power) {
        powerRef.current.textContent = power;
        lastWritten.power = power;
      }
      const glow = gaugeGlow(shot.gauge, targetRef.current);
      if (barRef.current && glow !== lastWritten.glow) {
        barRef.current.style.boxShadow = glow;
        lastWritten.glow = glow;
      }
    }
    const band = pullBandRef.current;
    if (band) {
      if (showsPullBand(shot)) {
        band.setAttribute('d', pullBandPath(g.rest, shot.ball));
        band.style.opacity = '1';
      } else band.style.opacity = '0';
    }
    const guide = aimGuideRef.current;
    if (guide) {
      if (showsAimGuide(shot)) {
        guide.setAttribute('d', aimGuidePath(shot.ball, g));
        guide.style.opacity = String(0.18 + 0.5 * shot.power);
      } else guide.style.opacity = '0';
    }
    const layer = shakeRef.current;
    if (shot.shake > 0.15) {
      shot.shake = decayShake(shot.shake, dt);
      const a = Math.random() * Math.PI * 2;
      if (layer) layer.style.transform = `translate(${Math.cos(a) * shot.shake}px,${Math.sin(a) * shot.shake}px)`;
    } else if (shot.shake !== 0) {
      shot.shake = 0;
      if (layer) layer.style.transform = 'translate(0,0)';
    }
  }

  function tick(dt: number) {
    const ev = stepShot(shot, dt, geoRef.current, {
      k: kRef.current,
      sizeKb: activeRef.current?.sizeKb,
      random: Math.random,
    });
    if (shot.phase === 'aim') emitAimTrail();
    if (ev.actions) runActions(ev.actions);
    if (ev.trailAt) {
      const t = flightTrail(currentMode());
      fieldRef.current?.trail(ev.trailAt.x, ev.trailAt.y, t.color, t.size);
    }
    if (ev.flightDone) finishShot();
    if (ev.settled) setRenderPhase('idle');
    writeFrame(dt);
    fieldRef.current?.step(dt);
  }

  // ---- input --------------------------------------------------------------------------

  function pointerAt(e: PointerEvent | MouseEvent): Point {
    const r = playRef.current!.getBoundingClientRect();
    return { x: e.clientX - r.left, y: e.clientY - r.top };
  }

  function onPointerDown(e: PointerEvent) {
    const s = sessionRef.current;
    const accepted = pressAccepted({
      button: e.button,
      freeMode: s.isFreeMode,
      levelPlaying: camp.runRef.current.state === 'playing',
      summaryShown: s.summary != null,
      hasActiveFile: activeRef.current != null,
      phase: shot.phase,
    });
    if (!accepted) return;
    soundEngine.unlock();
    const at = pointerAt(e);
    try {
      playRef.current!.setPointerCapture(e.pointerId);
    } catch {
      // A synthetic or already-released pointer cannot be captured; the window still gets its release.
    }
    wakeRef.current();
    beginAim(shot, at);
    setRenderPhase('aim');
    setFirstHint(false);
    soundEngine.play('grab');
    fieldRef.current?.ring(shot.ball.x, shot.ball.y, 'rgba(246,196,83,.7)', 10);
  }

  function onPointerMove(e: PointerEvent) {
    if (shot.phase !== 'aim') return;
    applyPull(shot, pointerAt(e), geoRef.current);
  }

  function onPointerUp() {
    if (shot.phase !== 'aim') return;
    if (shot.power < MIN_RELEASE_POWER) {
      startReturn(shot, 0.3);
      setRenderPhase('return');
      return;
    }
    resolveShot();
  }

  function onContextMenu(e: MouseEvent) {
    e.preventDefault();
    if (shot.phase !== 'aim') return;
    startReturn(shot, 0.25);
    setRenderPhase('return');
  }

  function onKeyDown(e: KeyboardEvent) {
    if (e.key !== 'Escape') return;
    const s = sessionRef.current;
    if (isInsideHost()) {
      soundEngine.play('ui');
      s.dismissSummary();
      startLevel(0);
      // The overlay root hears the same key: whichever comes first closes, once.
      if (!e.defaultPrevented) closeOverlay();
      e.preventDefault();
      return;
    }
    if (s.summary != null) {
      soundEngine.play('ui');
      s.dismissSummary();
      return;
    }
    if (s.queue.length > 0) {
      soundEngine.play('error');
      resetToIdle(shot);
      shot.ball = { ...geoRef.current.rest };
      setRenderPhase('idle');
      activeRef.current = null;
      setActive(null);
      resetModes();
      s.cancelSession();
      later(REFILL_AFTER_CANCEL_MS, () => sessionRef.current.refill(5));
    }
  }

  // The handlers above are recreated per render; the listeners and the loop call the latest ones.
  const handlers = useRef({ tick, onPointerDown, onPointerMove, onPointerUp, onContextMenu, onKeyDown });
  handlers.current = { tick, onPointerDown, onPointerMove, onPointerUp, onContextMenu, onKeyDown };

  // ---- effects ------------------------------------------------------------------------

  useLayoutEffect(() => {
    const area = playRef.current!;
    const measure = () => {
      const r = area.getBoundingClientRect();
      setSize((old) => {
        const next = clampCourtSize(r.width, r.height);
        return next.w === old.w && next.h === old.h ? old : next;
      });
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const ro = new ResizeObserver(measure);
    ro.observe(area);
    return () => ro.disconnect();
  }, []);

  useLayoutEffect(() => {
    if (canvasRef.current && !fieldRef.current) {
      fieldRef.current = new ParticleField(canvasRef.current);
      // Benchmarks load the page with a probe that receives the particle field; pages never define it.
      (window as Window & { __hoopsweepProbe?: (f: ParticleField) => void }).__hoopsweepProbe?.(fieldRef.current);
    }
    fieldRef.current?.resize(g.w, g.h, pixelRatio());
    wakeRef.current();
    if (shot.phase === 'idle' || shot.phase === 'return') {
      shot.ball = { ...g.rest };
      if (ballRef.current) {
        ballRef.current.style.transform = `translate3d(${g.rest.x}px,${g.rest.y}px,0) rotate(${shot.rot}rad) scale(${shot.scale})`;
      }
    }
  }, [g, shot]);

  useEffect(() => {
    const area = playRef.current!;
    const down = (e: PointerEvent) => handlers.current.onPointerDown(e);
    const move = (e: PointerEvent) => handlers.current.onPointerMove(e);
    const up = () => handlers.current.onPointerUp();
    const menu = (e: MouseEvent) => handlers.current.onContextMenu(e);
    const key = (e: KeyboardEvent) => handlers.current.onKeyDown(e);
    area.addEventListener('pointerdown', down);
    area.addEventListener('pointermove', move);
    area.addEventListener('contextmenu', menu);
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', up);
    window.addEventListener('keydown', key);
    return () => {
      area.removeEventListener('pointerdown', down);
      area.removeEventListener('pointermove', move);
      area.removeEventListener('contextmenu', menu);
      window.removeEventListener('pointerup', up);
      window.removeEventListener('pointercancel', up);
      window.removeEventListener('keydown', key);
    };
  }, []);

  // The frame loop runs while something moves. Once the ball has idled on its rest point for
  // REST_AFTER_MS with no particle left and nothing shaking, the court rests: the float stops as
  // the ball passes its rest point, the loop asks for no more frames, and the looping decorations
  // (the light sweep, the hint's ring) stop at the end of their current round, where they are
  // invisible. In software painting every moving pixel costs a repaint and a copy of the window;
  // a court nobody plays costs nothing. Input, a shatter, a resize and every render wake it.
  useEffect(() => {
    const area = playRef.current!;
    let raf = 0;
    let last = 0;
    let busySince = performance.now();

    const rest = (on: boolean) => {
      if (on) area.setAttribute('data-resting', '');
      else area.removeAttribute('data-resting');
      for (const el of area.querySelectorAll<HTMLElement>('.sweep, [data-rest-pause]')) {
        if (!on) el.style.animationPlayState = '';
        else {
          const stop = () => {
            if (area.hasAttribute('data-resting')) el.style.animationPlayState = 'paused';
          };
          el.addEventListener('animationiteration', stop, { once: true });
        }
      }
    };

    const frame = (now: number) => {
      raf = 0;
      const dt = Math.min(0.05, Math.max(0, (now - last) / 1000));
      last = now;
      if (!visibleRef.current) return;
      const bobBefore = shot.bob;
      handlers.current.tick(dt);
      const g = geoRef.current;
      const still = isSettled(shot, g) && (fieldRef.current?.count ?? 0) === 0;
      if (!still) busySince = now;
      else if (now - busySince >= REST_AFTER_MS && floatCrossedRest(bobBefore, shot)) {
        shot.ball = { ...g.rest };
        if (ballRef.current) {
          ballRef.current.style.transform = `translate3d(${g.rest.x}px,${g.rest.y}px,0) rotate(${shot.rot}rad) scale(${shot.scale})`;
        }
        rest(true);
        return;
      }
      raf = requestAnimationFrame(frame);
    };

    const wake = () => {
      busySince = performance.now();
      if (raf || !visibleRef.current) return;
      rest(false);
      last = busySince;
      raf = requestAnimationFrame(frame);
    };
    wakeRef.current = wake;

    // A hidden page gets no frames; its decorations stop where they are, and come back with it.
    const onVisibility = () => {
      if (!document.hidden) return wake();
      cancelAnimationFrame(raf);
      raf = 0;
      area.setAttribute('data-resting', '');
      for (const el of area.querySelectorAll<HTMLElement>('.sweep, [data-rest-pause]')) el.style.animationPlayState = 'paused';
    };
    document.addEventListener('visibilitychange', onVisibility);

    let io: IntersectionObserver | undefined;
    if (typeof IntersectionObserver !== 'undefined') {
      io = new IntersectionObserver(
        (entries) => {
          for (const e of entries) visibleRef.current = e.isIntersecting;
          wake();
        },
        { threshold: 0.05 },
      );
      io.observe(area);
    }
    wake();
    return () => {
      wakeRef.current = () => {};
      document.removeEventListener('visibilitychange', onVisibility);
      cancelAnimationFrame(raf);
      io?.disconnect();
    };
  }, [shot]);

  // Whatever a render changed may move something: the loop looks again.
  useEffect(() => wakeRef.current());

  useEffect(
    () => () => {
      for (const t of timers) clearTimeout(t);
      timers.clear();
      if (bannerTimer.current) clearTimeout(bannerTimer.current);
    },
    [timers],
  );

  // The active ball follows the queue only when its file has left it.
  useEffect(() => {
    setActive((cur) => {
      const next = followQueue(cur, queue);
      activeRef.current = next;
      return next;
    });
  }, [queue]);

  const hasSummary = summary != null;
  useEffect(() => {
    if (hasSummary) resetModes();
  }, [hasSummary, resetModes]);


  const firstPulse = useRef(pulse);
  useEffect(() => {
    if (pulse === firstPulse.current) return;
    firstPulse.current = pulse;
    setPulseLit(true);
    const t = setTimeout(() => setPulseLit(false), PULSE_MS);
    return () => clearTimeout(t);
  }, [pulse]);

  // ---- view ---------------------------------------------------------------------------

  // Every button but the sound toggle sounds before it acts.
  const ui = (act: () => void) => () => {
    soundEngine.play('ui');
    act();
  };
  const run = camp.run;
  const emptyCourt =
    !transparent &&
    showEmptyCourt({
      hasActiveFile: active != null,
      hasSummary: summary != null,
      queueLength: queue.length,
      trashedLength: trashed.length,
      skipped: session.skipped,
    });

  const cardClass = transparent
    ? 'relative overflow-hidden rounded-[20px]'
    : `relative overflow-hidden rounded-[20px] border bg-arena-900 transition-shadow duration-500 ${
        pulseLit ? 'border-dunk-500' : 'border-arena-700/80'
      }`;
  const cardStyle = transparent
    ? undefined
    : { boxShadow: pulseLit ? `0 0 0 3px rgba(234,90,36,.28), ${CARD_SHADOW}` : CARD_SHADOW };

  return (
    <section
      id="dunker"
      className="relative z-10 mx-auto w-full max-w-[1240px] px-4 pb-14 sm:px-6"
      onContextMenu={(e) => e.preventDefault()}
    >
      <div className={cardClass} style={cardStyle} data-testid="court-card">
        {!transparent && (
          <HeaderBar
            score={session.score}
            streak={session.streak}
            multiplier={streakMultiplier(session.streak)}
            mode={mode}
            target={target}
            remaining={queue.length}
            trashed={trashed.length}
            soundOn={session.soundOn}
            onToggleSound={() => {
              soundEngine.unlock();
              session.toggleSound();
            }}
          />
        )}
        <div
          ref={playRef}
          role="application"
          aria-label={PLAY_AREA_LABEL}
          data-testid="play-area"
          data-phase={renderPhase}
          className="relative h-[clamp(400px,58vh,600px)] w-full touch-none select-none overflow-hidden"
          style={{ cursor: renderPhase === 'aim' ? 'grabbing' : 'grab', background: transparent ? 'transparent' : PLAY_BG }}
        >
          <div ref={shakeRef} className="absolute inset-0">
            <CourtBackdrop g={g} mode={mode} transparent={transparent} />
            <HoopGraphic width={g.hoopW} left={g.hoopLeft} top={g.hoopTop} lit={rimLit} colorMode={mode} netKey={netKey} />
            <TargetSign x={g.rim.x} top={Math.max(4, g.hoopTop - 62)} target={target} />
            <BinGraphic x={g.bin.x} y={g.bin.y + 0.6 * g.ballR} count={trashed.length} kick={binKick} />
            <svg
              className="pointer-events-none absolute inset-0 h-full w-full"
              viewBox={`0 0 ${g.w} ${g.h}`}
              fill="none"
              aria-hidden="true"
            >
              <path
                ref={aimGuideRef}
                d=""
                stroke="#f6c453"
                strokeWidth={2}
                strokeDasharray="2 9"
                strokeLinecap="round"
                style={{ opacity: 0 }}
                data-testid="aim-guide"
              />
              <path
                ref={pullBandRef}
                d=""
                stroke="#f5f0e6"
                strokeOpacity={0.55}
                strokeWidth={3}
                strokeDasharray="7 6"
                style={{ opacity: 0 }}
                data-testid="pull-band"
              />
            </svg>
            <BallGraphic ref={ballRef} file={active} radius={g.ballR} colorMode={mode} aiming={renderPhase === 'aim'} />
            <GaugePanel
              width={g.gaugeW}
              target={target}
              refs={{ panel: panelRef, bar: barRef, needle: needleRef, readout: readoutRef, power: powerRef }}
            />
            {renderPhase === 'idle' && active && <ShotHints first={firstHint} rest={g.rest} ballR={g.ballR} />}
            <canvas ref={canvasRef} className="pointer-events-none absolute inset-0" />
            {banner && <ShotBannerView key={banner.id} banner={banner} />}
            <FreezeOverlay triggerId={iceTrigger} onShatter={onShatter} />
            <ModeBadge mode={mode} streak={session.streak} sunsetMisses={sunsetMisses} />
            {emptyCourt && <EmptyCourtPanel onLoad={ui(() => session.refill(5))} />}
          </div>
        </div>
        {isFreeMode && run.state === 'playing' && (
          <LevelHud
            levelIndex={run.index}
            basketsInLevel={run.counters.baskets}
            swishesInLevel={run.counters.swishes}
            streakInLevel={run.counters.streak}
            coldTriggered={run.counters.cold}
            timeLeft={run.timeLeft}
            onQuit={raiseEscape}
          />
        )}
        {isFreeMode && run.state === 'complete' && (
          <LevelCompletePanel
            levelIndex={run.index}
            timeSpent={timeSpentSeconds(Date.now(), run.startedAt)}
            score={session.score}
            onNextLevel={ui(() => startLevel(run.index + 1))}
            onReplay={ui(() => startLevel(run.index))}
            onQuit={raiseEscape}
          />
        )}
        {isFreeMode && run.state === 'failed' && (
          <LevelFailedPanel
            levelIndex={run.index}
            reason={run.failure ? levelFailureText[run.failure] : ''}
            onRetry={ui(() => startLevel(0))}
            onQuit={raiseEscape}
          />
        )}
        {summary && <SummaryCard />}
        <BottomBar
          transparent={transparent}
          isFreeMode={isFreeMode}
          queueRail={<QueueRail queue={queue} freeMode={isFreeMode} />}
          onEndTraining={ui(session.requestEndSession)}
          controls={{
            difficulty: <DifficultySelector value={difficulty} onSelect={(key) => ui(() => setDifficulty(key))()} />,
            swishes: session.swishes,
            shots: session.shots,
            airballs: session.airballs,
            queueEmpty: queue.length === 0,
            // The session's skip sounds its own cue.
            onSkip: session.skipActive,
            onRefill: ui(() => session.refill(5)),
            onCancel: () => {
              soundEngine.play('error');
              resetModes();
              session.cancelSession();
              later(REFILL_AFTER_CANCEL_MS, () => sessionRef.current.refill(5));
            },
          }}
        />
      </div>
      {!transparent && <Legend career={session.persisted} />}
    </section>
  );
}
