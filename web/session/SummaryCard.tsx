// End-of-session card, drawn by the court over its frame while a summary is set.
import type { SyntheticEvent } from 'react';
import { useDunk } from './DunkProvider';
import { sessionSound } from './soundSeam';
import { summaryWords } from './summaryText';
import { formatDuration, formatScore } from './wording';
import { SummaryTile } from './SummaryTile';
import { recoveryLine } from './undoModel';

const stop = (e: SyntheticEvent) => e.stopPropagation();

const secondaryButton =
  'flex-1 rounded-lg border border-swish/50 bg-swish/20 px-4 py-3 text-xs font-bold whitespace-nowrap text-swish transition hover:bg-swish/30 active:scale-95';

export interface SummaryCardProps {
  /** Leaves the court and closes the overlay holding it; a browser's court has none. */
  onExit?: () => void;
  /** Opens the recycle bin, before the court is left. */
  onOpenBin?: () => void;
}

export function SummaryCard({ onExit, onOpenBin }: SummaryCardProps) {
  const { summary, swishes, score, dismissSummary, refill, undo, canRestore, restoreAll, overlay } = useDunk();
  if (!summary) return null;
  const free = summary.isFreeMode;
  const words = summaryWords(summary.dunks, free, overlay?.desktop ?? null);

  // Each button first clicks and clears the card, then does its own job.
  const press = (action: () => void) => () => {
    sessionSound().play('ui');
    dismissSummary();
    action();
  };

  const openBin = press(() => {
    onOpenBin?.();
    onExit?.();
  });
  const loadMore = press(() => refill(5));
  // The card stays: it then says what came back and what could not.
  const bringBack = () => {
    sessionSound().play('ui');
    restoreAll();
  };
  const recovery = recoveryLine(undo);
  // Inside the overlay this button is the Escape key it names: it leaves the court.
  const close = press(() => onExit?.());

  const host = overlay != null;
  return (
    <div
      className="absolute inset-0 z-50 flex items-center justify-center bg-black/75 p-6 backdrop-blur-md select-none"
      onPointerDown={stop}
      onPointerUp={stop}
    >
      <div
        role="dialog"
        aria-label={words.kicker}
        className="anim-pop w-full max-w-md rounded-2xl border border-arena-600 bg-arena-950 p-6 text-center shadow-2xl"
      >
        <div className="display text-[13px] text-dunk-400">{words.kicker}</div>
        <div className="display display-wrap mt-2 text-[44px] text-chalk">
          {summary.dunks} <span className="text-swish">{words.unit}</span>
        </div>
        <p className="mt-2 text-xs text-pretty text-chalk-dim">{words.note}</p>
        {recovery && (
          <p className="mt-1.5 text-xs font-semibold text-swish" role="status">
            {recovery}
          </p>
        )}
        <div className="mt-5 grid grid-cols-3 gap-2 overflow-hidden rounded-lg border border-arena-800 bg-arena-900/80 p-2">
          <SummaryTile label="Swishs réussis" value={String(summary.swishes ?? swishes)} />
          <SummaryTile label="Score total" value={formatScore(summary.score ?? score)} />
          <SummaryTile label="Temps de jeu" value={formatDuration(summary.durationSeconds)} />
        </div>
        <div className="mt-6 flex flex-wrap gap-2.5">
          {host && !free && (
            <button type="button" className={secondaryButton} onClick={openBin}>
              🗑️ Ouvrir la corbeille
            </button>
          )}
          {host && !free && canRestore && (
            <button type="button" className={secondaryButton} onClick={bringBack}>
              ↩ Tout récupérer
            </button>
          )}
          {!host && (
            <button type="button" className={secondaryButton} onClick={loadMore}>
              🏀 Charger 5 fichiers
            </button>
          )}
          <button
            type="button"
            className="flex-1 rounded-lg bg-dunk-500 px-5 py-3 text-xs font-bold whitespace-nowrap text-white shadow-lg shadow-dunk-500/20 transition hover:bg-dunk-400 active:scale-95"
            onClick={close}
          >
            {words.close}
          </button>
        </div>
      </div>
    </div>
  );
}
