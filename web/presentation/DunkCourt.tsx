// The game court: one ball at a time, the hoop on the right and the recycle bin below it.
// Markup state changes only at phase changes, shot results and session changes; every per-frame
// value is written straight into elements held by reference (see useCourtPaint).
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useDunk } from '../session/DunkProvider';
import { SummaryCard } from '../session/SummaryCard';
import type { FileItem } from '../session/types';
import { followQueue } from '../court/ballQueue';
import { finishShot as endOfShot, type ShotEffect } from '../court/finishShot';
import { buildFlight } from '../court/flight';
import {
  INITIAL_COURT_SIZE,
  clampCourtSize,
  courtGeometry,
  presetFactor,
  type CourtSize,
  type DifficultyKey,
} from '../court/geometry';
import { firstTarget, isMade, resolveOutcome, streakMultiplier, type ShotBanner } from '../court/scoring';
import {
  createShotState,
  floatCrossedRest,
  isSettled,
  pressAccepted,
  resetToIdle,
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
import { useCourtPaint } from './court/useCourtPaint';
import { useFrameLoop } from './court/useFrameLoop';
import { usePointerAim } from './court/usePointerAim';
import { useShotEffects } from './court/useShotEffects';
import { BallGraphic } from './graphics/BallGraphic';
import { BinGraphic } from './graphics/BinGraphic';
import { HoopGraphic } from './graphics/HoopGraphic';
import { soundEngine } from './sound/SoundEngine';
import { timeSpentSeconds } from '../court/levels';
import { levelFailureText } from './hud/levelWords';
import { FreezeOverlay } from './freeze/FreezeOverlay';
import { BottomBar } from './hud/BottomBar';
import { EmptyCourtPanel } from './hud/EmptyCourtPanel';
import { HeaderBar } from './hud/HeaderBar';
import { showEmptyCourt } from './hud/hudValues';
import { Legend } from './hud/Legend';
import { LevelCompletePanel, LevelFailedPanel, LevelHud } from './hud/levelPanels';
import { ModeBadge } from './hud/ModeBadge';
import { useStreakModes } from './hud/useStreakModes';
import { useTrainingCamp } from './hud/useTrainingCamp';
import { useCanvasesReleasedOnUnmount } from './releaseCanvas';

export { REST_AFTER_MS } from './court/useFrameLoop';

export interface DunkCourtProps {
  /** Called once per made shot, after the ball reached the bin, with the file's name and item id. */
  onFileDunked?: (name: string, id: string) => void;
  /** The overlay's look: no background, frame, header or controls. */
  transparent?: boolean;
  /**
   * Leaving the court closes what holds it (the overlay): its quit buttons and its summary's
   * closing button call this. Without it the court is the browser's, and Escape is its own.
   */
  onExit?: () => void;
}

export const PLAY_AREA_LABEL =
  'Terrain Hoopsweep : cliquez-glissez vers le bas pour charger la jauge, relâchez pour tirer. Échap annule la session.';

const PULSE_MS = 900;
const REFILL_AFTER_CANCEL_MS = 700;

const PLAY_BG = 'linear-gradient(180deg,#0a0e15 0%,#111823 46%,#1a1410 74%,#241a12 100%)';
const CARD_SHADOW = '0 40px 120px -30px rgba(0,0,0,.9)';

export function DunkCourt({ onFileDunked, transparent = false, onExit }: DunkCourtProps) {
  const session = useDunk();
  const { queue, trashed, summary, isFreeMode, pulse } = session;

  const [size, setSize] = useState<CourtSize>(INITIAL_COURT_SIZE);
  const g = useMemo(() => courtGeometry(size.w, size.h), [size]);
  const [renderPhase, setRenderPhase] = useState<ShotPhase>('idle');
  const [active, setActive] = useState<FileItem | null>(() => queue[0] ?? null);
  const [target, setTarget] = useState(() => firstTarget());
  // The banner of the last shot, with the ball it was about: its "Annuler" brings back that file only.
  const [banner, setBanner] = useState<(ShotBanner & { fileId: string | null }) | null>(null);
  const [firstHint, setFirstHint] = useState(true);
  const [difficulty, setDifficulty] = useState<DifficultyKey>('standard');
  const [pulseLit, setPulseLit] = useState(false);
  // Streak modes recolour the court; the end of each shot decides them.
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
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const { refs: els, paint, placeBall } = useCourtPaint();
  // Trails and palettes follow the mode in force after the latest mode step.
  const fx = useShotEffects(canvasRef, g, () => modes.modesRef.current.mode);
  const refills = useRef(new Set<ReturnType<typeof setTimeout>>()).current;
  const bannerTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  // ---- shot ---------------------------------------------------------------------------

  function showBanner(b: Omit<ShotBanner, 'id'>, ms: number, fileId: string | null) {
    if (bannerTimer.current) clearTimeout(bannerTimer.current);
    setBanner({ ...b, id: Date.now(), fileId });
    bannerTimer.current = setTimeout(() => {
      bannerTimer.current = null;
      setBanner(null);
    }, ms);
  }

  /** The court's burst when the ice shatters. */
  function onShatter() {
    shot.shake = fx.shatter();
    wake();
  }

  function shoot() {
    if (!activeRef.current) return;
    shotFileRef.current = activeRef.current;
    const outcome = resolveOutcome(shot.gauge, targetRef.current, shot.power, sessionRef.current.streak);
    startFlight(shot, buildFlight(outcome.kind, shot.ball, geoRef.current, outcome.weak), outcome);
    setRenderPhase('flight');
    fx.release(shot.ball);
  }

  function runEffect(e: ShotEffect<FileItem>) {
    switch (e.type) {
      case 'dunked':
        onDunkedRef.current?.(e.file.name, e.file.id);
        break;
      case 'levelStep':
        camp.levelStep(e.outcome, e.startedCold);
        break;
      case 'banner':
        showBanner(e.banner, e.ms, shotFileRef.current?.id ?? null);
        break;
      case 'register':
        sessionRef.current.registerShot(e.file, e.outcome);
        break;
      default: {
        const shake = fx.runShotSight(e, shot.ball);
        if (shake !== undefined) shot.shake = shake;
      }
    }
  }

  function finishShot() {
    const s = sessionRef.current;
    const end = endOfShot({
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
    setRenderPhase('return');
    if (end.scored) {
      targetRef.current = end.target;
      setTarget(end.target);
    }
  }

  // ---- frame --------------------------------------------------------------------------

  function frame(dt: number) {
    const bobBefore = shot.bob;
    const ev = stepShot(shot, dt, geoRef.current, {
      k: kRef.current,
      sizeKb: activeRef.current?.sizeKb,
      random: Math.random,
    });
    if (shot.phase === 'aim') fx.aimTrail(shot.ball);
    if (ev.actions) fx.runActions(ev.actions);
    if (ev.trailAt) fx.flightTrail(ev.trailAt);
    if (ev.flightDone) finishShot();
    if (ev.settled) setRenderPhase('idle');
    paint(shot, geoRef.current, targetRef.current, dt);
    fx.step(dt);
    return {
      still: isSettled(shot, geoRef.current) && fx.particles() === 0,
      atRestPoint: floatCrossedRest(bobBefore, shot),
    };
  }

  // Every canvas of the court (backdrop, hoop glows, ball shadows, particles) gives its pixels
  // back when the court goes, not when the collector finds it: a court is built per showing.
  useCanvasesReleasedOnUnmount(playRef);
  const wake = useFrameLoop(playRef, {
    frame,
    rest: () => {
      shot.ball = { ...geoRef.current.rest };
      placeBall(shot, shot.ball);
    },
  });

  // ---- input --------------------------------------------------------------------------

  usePointerAim(playRef, shot, {
    accepts: (button) => {
      const s = sessionRef.current;
      return pressAccepted({
        button,
        freeMode: s.isFreeMode,
        levelPlaying: camp.runRef.current.state === 'playing',
        summaryShown: s.summary != null,
        hasActiveFile: activeRef.current != null,
        phase: shot.phase,
      });
    },
    geometry: () => geoRef.current,
    onGrab: () => {
      soundEngine.unlock();
      wake();
      setRenderPhase('aim');
      setFirstHint(false);
      soundEngine.play('grab');
      fx.grab(shot.ball);
    },
    onShoot: shoot,
    onDrop: () => setRenderPhase('return'),
  });

  /** The browser's cancel: the session ends with nothing moved, and new demo files come 700 ms later. */
  function cancelSession() {
    soundEngine.play('error');
    resetModes();
    sessionRef.current.cancelSession();
    const t = setTimeout(() => {
      refills.delete(t);
      sessionRef.current.refill(5);
    }, REFILL_AFTER_CANCEL_MS);
    refills.add(t);
  }

  /** Escape in the browser: a shown summary goes, else a session with files queued is cancelled. */
  function onEscape() {
    const s = sessionRef.current;
    if (s.summary != null) {
      soundEngine.play('ui');
      s.dismissSummary();
      return;
    }
    if (s.queue.length > 0) {
      resetToIdle(shot);
      shot.ball = { ...geoRef.current.rest };
      setRenderPhase('idle');
      activeRef.current = null;
      setActive(null);
      cancelSession();
    }
  }
  const escapeRef = useRef(onEscape);
  escapeRef.current = onEscape;

  // Inside the overlay Escape belongs to the overlay, which closes; in the browser it is the court's.
  const ownsEscape = onExit === undefined;
  useEffect(() => {
    if (!ownsEscape) return;
    const key = (e: KeyboardEvent) => {
      if (e.key === 'Escape') escapeRef.current();
    };
    window.addEventListener('keydown', key);
    return () => window.removeEventListener('keydown', key);
  }, [ownsEscape]);

  /** Leaving the court inside the overlay: level 1 set up again, then the overlay closes. */
  function exit() {
    sessionRef.current.dismissSummary();
    startLevel(0);
    onExit?.();
  }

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
    wake();
    if (shot.phase === 'idle' || shot.phase === 'return') {
      shot.ball = { ...g.rest };
      placeBall(shot, g.rest);
    }
    // placeBall only writes into elements held by refs; running again for its new identity on
    // every render would wake a court at rest.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [g, shot, wake]);

  useEffect(
    () => () => {
      for (const t of refills) clearTimeout(t);
      refills.clear();
      if (bannerTimer.current) clearTimeout(bannerTimer.current);
    },
    [refills],
  );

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
  // Offered once the shot's own file is in the bin (the host has answered), never for another one.
  const undoOf = (b: { kind: ShotBanner['kind']; fileId: string | null }) => {
    const binned = isMade(b.kind) && !isFreeMode && session.undo.stack.find((d) => d.file.id === b.fileId);
    return binned ? ui(() => session.restoreItem(binned.path)) : undefined;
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
          style={{
            cursor: renderPhase === 'aim' ? 'grabbing' : 'grab',
            background: transparent ? 'transparent' : PLAY_BG,
          }}
        >
          <div ref={els.shake} className="absolute inset-0">
            <CourtBackdrop g={g} mode={mode} transparent={transparent} />
            <HoopGraphic
              width={g.hoopW}
              left={g.hoopLeft}
              top={g.hoopTop}
              lit={fx.rimLit}
              colorMode={mode}
              netKey={fx.netKey}
            />
            <TargetSign x={g.rim.x} top={Math.max(4, g.hoopTop - 62)} target={target} />
            <BinGraphic x={g.bin.x} y={g.bin.y + 0.6 * g.ballR} count={trashed.length} kick={fx.binKick} />
            <svg
              className="pointer-events-none absolute inset-0 h-full w-full"
              viewBox={`0 0 ${g.w} ${g.h}`}
              fill="none"
              aria-hidden="true"
            >
              <path
                ref={els.aimGuide}
                d=""
                stroke="#f6c453"
                strokeWidth={2}
                strokeDasharray="2 9"
                strokeLinecap="round"
                style={{ opacity: 0 }}
                data-testid="aim-guide"
              />
              <path
                ref={els.pullBand}
                d=""
                stroke="#f5f0e6"
                strokeOpacity={0.55}
                strokeWidth={3}
                strokeDasharray="7 6"
                style={{ opacity: 0 }}
                data-testid="pull-band"
              />
            </svg>
            <BallGraphic
              ref={els.ball}
              file={active}
              radius={g.ballR}
              chipWidth={g.chipW}
              colorMode={mode}
              aiming={renderPhase === 'aim'}
            />
            <GaugePanel
              width={g.gaugeW}
              target={target}
              refs={{ panel: els.panel, bar: els.bar, needle: els.needle, readout: els.readout, power: els.power }}
            />
            {renderPhase === 'idle' && active && <ShotHints first={firstHint} rest={g.rest} ballR={g.ballR} />}
            <canvas ref={canvasRef} className="pointer-events-none absolute inset-0" />
            {banner && <ShotBannerView key={banner.id} banner={banner} onUndo={undoOf(banner)} />}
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
            onQuit={ui(exit)}
          />
        )}
        {isFreeMode && run.state === 'complete' && (
          <LevelCompletePanel
            levelIndex={run.index}
            timeSpent={timeSpentSeconds(Date.now(), run.startedAt)}
            score={session.score}
            onNextLevel={ui(() => startLevel(run.index + 1))}
            onReplay={ui(() => startLevel(run.index))}
            onQuit={ui(exit)}
          />
        )}
        {isFreeMode && run.state === 'failed' && (
          <LevelFailedPanel
            levelIndex={run.index}
            reason={run.failure ? levelFailureText[run.failure] : ''}
            onRetry={ui(() => startLevel(0))}
            onQuit={ui(exit)}
          />
        )}
        {summary && <SummaryCard onExit={onExit && exit} />}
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
            onCancel: cancelSession,
          }}
        />
      </div>
      {!transparent && <Legend career={session.persisted} />}
    </section>
  );
}
