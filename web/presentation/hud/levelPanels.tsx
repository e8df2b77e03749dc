import type { PointerEvent, ReactNode } from 'react';
import { LOW_TIME_SECONDS, trainingLevels, type LevelCounters } from '../../court/levels';
import { levelProgress, levelWords } from './levelWords';
import { frenchText } from '../../theme/typography';
import { formatScore } from '../../session/wording';

function QuitButton({ onQuit }: { onQuit: () => void }) {
  return (
    <button
      type="button"
      onClick={onQuit}
      className="rounded-md border border-arena-600 bg-arena-850 px-3 py-1.5 text-[11px] font-semibold text-chalk-dim hover:border-dunk-500 hover:text-chalk"
    >
      Quitter [Échap]
    </button>
  );
}

export interface LevelHudProps {
  levelIndex: number;
  basketsInLevel: number;
  swishesInLevel: number;
  streakInLevel: number;
  coldTriggered: boolean;
  timeLeft: number;
  /** Leaves the court (inside the overlay: level 1 again, overlay closed). */
  onQuit: () => void;
}

/**
 * The running challenge: its name, progress, the stopwatch and a way out. It sits under the
 * mode badge, clear of the result banner in the middle and of the target sign on the right.
 */
export function LevelHud(p: LevelHudProps) {
  const level = trainingLevels[p.levelIndex];
  const words = levelWords[p.levelIndex];
  if (!level || !words) return null;
  const counters: LevelCounters = {
    baskets: p.basketsInLevel,
    swishes: p.swishesInLevel,
    streak: p.streakInLevel,
    cold: p.coldTriggered,
  };
  const { text, percent } = levelProgress(level, counters);
  const low = p.timeLeft <= LOW_TIME_SECONDS;
  return (
    <div
      className="pointer-events-none absolute top-16 left-4 z-20 w-[min(300px,calc(100%-32px))] rounded-xl border border-dunk-500/40 bg-arena-950/85 px-4 py-3 text-chalk shadow-lg backdrop-blur-sm"
      data-testid="level-hud"
    >
      <div className="flex items-start justify-between gap-3">
        <div className="min-w-0">
          <div className="text-[10px] font-semibold tracking-[0.2em] text-dunk-400 uppercase">{words.subtitle}</div>
          <div className="display text-[18px] leading-none tracking-[0.02em]">{frenchText(words.title)}</div>
        </div>
        <div
          className={`display tnum shrink-0 text-[24px] leading-none ${low ? 'animate-pulse text-red-400' : 'text-chalk'}`}
          data-testid="level-timer"
          data-low={low}
        >
          ⏱️ {p.timeLeft}s
        </div>
      </div>
      <div className="mt-2 flex items-center justify-between gap-3 text-[12px] text-chalk-dim">
        <span className="tnum" data-testid="level-progress">
          {text}
        </span>
        <span className="tnum font-bold text-swish">{percent}%</span>
      </div>
      <div className="mt-1.5 h-1.5 overflow-hidden rounded-full bg-arena-800">
        <div
          className="h-full rounded-full bg-swish transition-[width] duration-300"
          style={{ width: `${percent}%` }}
        />
      </div>
      {/* Only the button takes presses: the court stays playable under the panel. */}
      <div className="pointer-events-auto mt-2.5 flex justify-end">
        <QuitButton onQuit={p.onQuit} />
      </div>
    </div>
  );
}

/** Covers the court; presses on it never reach the court or the window. */
function PanelShell({ children, testId, label }: { children: ReactNode; testId: string; label: string }) {
  const stop = (e: PointerEvent) => e.stopPropagation();
  return (
    <div
      role="dialog"
      aria-label={label}
      className="absolute inset-0 z-40 flex items-center justify-center bg-arena-950/70 p-4 backdrop-blur-[3px]"
      onPointerDown={stop}
      onPointerUp={stop}
      data-testid={testId}
    >
      <div className="anim-pop flex w-full max-w-[420px] flex-col items-center gap-3 rounded-2xl border border-arena-700 bg-arena-900/95 px-6 py-6 text-center text-chalk shadow-2xl">
        {children}
      </div>
    </div>
  );
}

/** The panel's answer: it takes the keyboard as the panel opens, so Enter gives it. */
function PrimaryButton({ children, onClick }: { children: ReactNode; onClick: () => void }) {
  return (
    <button
      type="button"
      autoFocus
      onClick={onClick}
      className="display rounded-lg bg-dunk-500 px-5 py-2.5 text-[19px] tracking-[0.025em] text-white hover:bg-dunk-400 active:scale-[0.98]"
    >
      {children}
    </button>
  );
}

function SecondaryButton({
  children,
  onClick,
  first = false,
}: {
  children: ReactNode;
  onClick: () => void;
  first?: boolean;
}) {
  return (
    <button
      type="button"
      autoFocus={first}
      onClick={onClick}
      className="rounded-lg border border-arena-600 bg-arena-850 px-4 py-2 text-[12px] font-semibold text-chalk hover:border-dunk-500"
    >
      {children}
    </button>
  );
}

export interface LevelCompletePanelProps {
  levelIndex: number;
  timeSpent: number;
  score: number;
  onNextLevel: () => void;
  onReplay: () => void;
  /** Leaves the court (inside the overlay: level 1 again, overlay closed). */
  onQuit: () => void;
}

export function LevelCompletePanel(p: LevelCompletePanelProps) {
  const words = levelWords[p.levelIndex];
  const hasNext = p.levelIndex + 1 < trainingLevels.length && p.levelIndex >= 0;
  return (
    <PanelShell testId="level-complete" label="Mission Réussie !">
      <h3 className="display display-wrap text-[38px] text-swish">{frenchText('Mission Réussie ! 🏆')}</h3>
      <div className="display text-[20px] leading-none tracking-[0.02em]">
        {frenchText(words?.title ?? 'Niveau Terminé')}
      </div>
      <div className="text-[22px]">⭐⭐⭐</div>
      <div className="flex gap-8">
        <Figure label="Temps" value={`${p.timeSpent}s`} />
        <Figure label="Score" value={formatScore(p.score)} />
      </div>
      {hasNext ? (
        <PrimaryButton onClick={p.onNextLevel}>Niveau Suivant ➔</PrimaryButton>
      ) : (
        <p className="text-[14px] font-semibold text-gold">
          {frenchText("👑 Camp d'entraînement terminé à 100% ! Vous êtes le MVP !")}
        </p>
      )}
      <div className="flex flex-wrap justify-center gap-2">
        <SecondaryButton onClick={p.onReplay} first={!hasNext}>
          Rejouer ce niveau 🔄
        </SecondaryButton>
        <QuitButton onQuit={p.onQuit} />
      </div>
    </PanelShell>
  );
}

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div className="flex flex-col items-center">
      <span className="text-[10px] tracking-[0.18em] text-chalk-dim/70 uppercase">{label}</span>
      <span className="display tnum text-[30px] leading-none">{value}</span>
    </div>
  );
}

export interface LevelFailedPanelProps {
  levelIndex: number;
  reason: string;
  onRetry: () => void;
  /** Leaves the court (inside the overlay: level 1 again, overlay closed). */
  onQuit: () => void;
}

export function LevelFailedPanel(p: LevelFailedPanelProps) {
  const words = levelWords[p.levelIndex];
  return (
    <PanelShell testId="level-failed" label="Temps Écoulé !">
      <h3 className="display display-wrap text-[38px] text-buzz">{frenchText('Temps Écoulé ! ⌛')}</h3>
      <div className="display text-[20px] leading-none tracking-[0.02em]">
        {frenchText(words?.title ?? 'Défi Manqué')}
      </div>
      <p className="text-[13px] text-chalk-dim">{frenchText(p.reason)}</p>
      <PrimaryButton onClick={p.onRetry}>Recommencer (Niveau 1) 🔄</PrimaryButton>
      <QuitButton onQuit={p.onQuit} />
    </PanelShell>
  );
}
