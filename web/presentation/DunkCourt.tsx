// The game court: one ball at a time, the hoop on the right and the recycle bin below it. It lays
// the court out and wires it; the shots are conducted by useShotConductor. Markup state changes
// only at phase changes, shot results and session changes; every per-frame value is written
// straight into elements held by reference (see useCourtPaint).
import { useEffect, useId, useRef, useState } from 'react';
import { useDunk } from '../session/DunkProvider';
import { SummaryCard } from '../session/SummaryCard';
import { presetFactor, type DifficultyKey } from '../court/geometry';
import { timeSpentSeconds } from '../court/levels';
import { isMade, streakMultiplier, type ShotBanner } from '../court/scoring';
import { CourtBackdrop } from './court/CourtBackdrop';
import { DifficultySelector } from './court/DifficultySelector';
import { GaugePanel } from './court/GaugePanel';
import { QueueRail } from './court/QueueRail';
import { ShotBannerView } from './court/ShotBannerView';
import { ShotHints } from './court/ShotHints';
import { TargetSign } from './court/TargetSign';
import { useCourtAnnouncements } from './court/useCourtAnnouncements';
import { useKeyboardAim } from './court/useKeyboardAim';
import { usePointerAim } from './court/usePointerAim';
import { useCourtSize } from './court/useCourtSize';
import { useShotConductor } from './court/useShotConductor';
import { BallGraphic } from './graphics/BallGraphic';
import { BinGraphic } from './graphics/BinGraphic';
import { HoopGraphic } from './graphics/HoopGraphic';
import { soundEngine } from './sound/SoundEngine';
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
}

export const PLAY_AREA_LABEL =
  'Terrain Hoopsweep : cliquez-glissez vers le bas pour charger la jauge, relâchez pour tirer. Échap annule la session.';
export const PLAY_AREA_KEYS =
  'Au clavier : maintenez Espace ou Entrée pour tirer le ballon vers le bas, Flèche haut ou bas pour raccourcir ou allonger, relâchez pour tirer. Ctrl+Z ramène le dernier fichier.';

const PULSE_MS = 900;
const REFILL_AFTER_CANCEL_MS = 700;

const PLAY_BG = 'linear-gradient(180deg,#0a0e15 0%,#111823 46%,#1a1410 74%,#241a12 100%)';
const CARD_SHADOW = '0 40px 120px -30px rgba(0,0,0,.9)';

/**
 * Inside the overlay (the session's `overlay`) the court has the overlay's look: no background,
 * frame, header or controls; its quit buttons and its summary leave through the overlay, which
 * owns Escape. In a browser Escape is the court's own.
 */
export function DunkCourt({ onFileDunked }: DunkCourtProps) {
  const session = useDunk();
  const { queue, trashed, summary, isFreeMode, pulse, overlay } = session;
  const transparent = overlay != null;

  const playRef = useRef<HTMLDivElement>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const g = useCourtSize(playRef);
  const [difficulty, setDifficulty] = useState<DifficultyKey>('standard');
  const [pulseLit, setPulseLit] = useState(false);
  // Streak modes recolour the court; the end of each shot decides them.
  const modes = useStreakModes();
  const { mode, sunsetMisses, iceTrigger, resetModes } = modes;
  const sessionRef = useRef(session);
  sessionRef.current = session;
  const camp = useTrainingCamp({
    isFreeMode,
    play: (cue) => soundEngine.play(cue),
    onLevelStart: () => {
      resetModes();
      court.settle();
    },
  });
  const { startLevel } = camp;

  const refills = useRef(new Set<ReturnType<typeof setTimeout>>()).current;

  // Every canvas of the court (backdrop, hoop glows, ball shadows, particles) gives its pixels
  // back when the court goes, not when the collector finds it: a court is built per showing.
  useCanvasesReleasedOnUnmount(playRef);
  const court = useShotConductor({
    area: playRef,
    canvas: canvasRef,
    geometry: g,
    // Inside the overlay there is no selector: the needle always runs at the standard speed.
    needleFactor: transparent ? 1 : presetFactor(difficulty),
    paintsInSoftware: overlay?.paintsInSoftware ?? false,
    session,
    modes,
    camp,
    onFileDunked,
  });
  const { active, target, banner, els } = court;
  const renderPhase = court.phase;
  usePointerAim(playRef, court.aim);
  useKeyboardAim(playRef, court.aim);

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
      court.clearBall();
      cancelSession();
    }
  }
  const escapeRef = useRef(onEscape);
  escapeRef.current = onEscape;

  // Inside the overlay Escape belongs to the overlay, which closes; in the browser it is the court's.
  const ownsEscape = !transparent;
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
    sessionRef.current.overlay?.leave();
  }

  // ---- effects ------------------------------------------------------------------------

  useEffect(
    () => () => {
      for (const t of refills) clearTimeout(t);
      refills.clear();
    },
    [refills],
  );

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

  useCourtAnnouncements({ banner, active, session, camp, mode });

  // Inside the overlay the court takes the keyboard as it comes up, so Space plays at once; a
  // panel or card that closes hands it back.
  const run = camp.run;
  const panelShown = summary != null || (isFreeMode && run.state !== 'playing');
  useEffect(() => {
    if (!transparent || panelShown) return;
    const focused = document.activeElement;
    if (focused === null || focused === document.body || !focused.isConnected) {
      playRef.current?.focus({ preventScroll: true });
    }
  }, [transparent, panelShown]);
  const keysId = useId();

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
          aria-describedby={keysId}
          aria-keyshortcuts="Space Enter ArrowUp ArrowDown Escape Control+Z"
          tabIndex={0}
          data-testid="play-area"
          data-phase={renderPhase}
          className="relative h-[clamp(400px,58vh,600px)] w-full touch-none select-none overflow-hidden"
          style={{
            cursor: renderPhase === 'aim' ? 'grabbing' : 'grab',
            background: transparent ? 'transparent' : PLAY_BG,
          }}
        >
          <span id={keysId} hidden>
            {PLAY_AREA_KEYS}
          </span>
          <div ref={els.shake} className="absolute inset-0">
            <CourtBackdrop g={g} mode={mode} transparent={transparent} />
            <HoopGraphic
              width={g.hoopW}
              left={g.hoopLeft}
              top={g.hoopTop}
              lit={court.rimLit}
              colorMode={mode}
              netKey={court.netKey}
            />
            <TargetSign x={g.rim.x} top={Math.max(4, g.hoopTop - 62)} target={target} />
            <BinGraphic x={g.bin.x} y={g.bin.y + 0.6 * g.ballR} count={trashed.length} kick={court.binKick} />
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
            {renderPhase === 'idle' && active && (
              <ShotHints
                first={court.firstHint}
                rest={g.rest}
                ballR={g.ballR}
                stepped={overlay?.paintsInSoftware ?? false}
              />
            )}
            <canvas ref={canvasRef} aria-hidden="true" className="pointer-events-none absolute inset-0" />
            {banner && <ShotBannerView key={banner.id} banner={banner} onUndo={undoOf(banner)} />}
            <FreezeOverlay triggerId={iceTrigger} onShatter={court.shatter} />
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
        {summary && <SummaryCard onExit={overlay ? exit : undefined} onOpenBin={overlay?.openBin} />}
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
