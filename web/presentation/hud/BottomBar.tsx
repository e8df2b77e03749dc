import type { ReactNode } from 'react';
import { CourtButton } from './CourtButton';
import { SwishRate } from './SwishRate';

export interface BottomBarProps {
  transparent: boolean;
  isFreeMode: boolean;
  /** the file queue (or the practice ball), drawn by the court */
  queueRail: ReactNode;
  onEndTraining: () => void;
  /** opaque court only */
  controls?: {
    /** the needle-speed selector */
    difficulty: ReactNode;
    swishes: number;
    shots: number;
    airballs: number;
    queueEmpty: boolean;
    onSkip: () => void;
    onRefill: () => void;
    onCancel: () => void;
  };
}

export function BottomBar({ transparent, isFreeMode, queueRail, onEndTraining, controls }: BottomBarProps) {
  const frame = transparent
    ? 'mt-3 rounded-xl border border-arena-700/60 bg-arena-950/85 backdrop-blur-sm'
    : 'border-t border-arena-700/70 bg-arena-950/90';
  return (
    // A game surface: a drag across the chips or the buttons selects no text.
    <div
      data-testid="bottom-bar"
      className={`flex flex-col gap-3 p-3 select-none lg:flex-row lg:items-center lg:gap-5 lg:p-4 ${frame}`}
    >
      <div className="min-w-0 flex-1">{queueRail}</div>
      {isFreeMode && <EndTrainingButton onClick={onEndTraining} />}
      {!transparent && controls && (
        <div className="flex flex-wrap items-center gap-2">
          {controls.difficulty}
          <SwishRate swishes={controls.swishes} shots={controls.shots} airballs={controls.airballs} />
          <CourtButton onClick={controls.onSkip} disabled={controls.queueEmpty}>
            Passer
          </CourtButton>
          <CourtButton onClick={controls.onRefill}>+ 5 fichiers</CourtButton>
          <CourtButton onClick={controls.onCancel} disabled={controls.queueEmpty} danger>
            Annuler <kbd className="ml-1 rounded border border-current/40 px-1 text-[9px] opacity-70">Échap</kbd>
          </CourtButton>
        </div>
      )}
    </div>
  );
}

export function EndTrainingButton({ onClick }: { onClick: () => void }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="rounded-lg border border-red-500/50 bg-red-950/60 px-4 py-2 text-[12px] font-bold text-red-200 shadow-md hover:bg-red-900/80 active:scale-95"
    >
      Terminer la session
    </button>
  );
}
