import type { ColorMode } from '../../court/modes';
import { streakAccent } from '../courtLook';
import { formatScore } from '../../session/wording';
import { streakSuffix } from './hudValues';
import { SoundIcon } from './SoundIcon';
import { StatTile } from './StatTile';

export interface HeaderBarProps {
  score: number;
  streak: number;
  /** multiplier of the current streak */
  multiplier: number;
  mode: ColorMode;
  target: number;
  remaining: number;
  trashed: number;
  soundOn: boolean;
  onToggleSound: () => void;
}

/**
 * Opaque court only: word mark, score tiles and the sound toggle, in one row from the medium
 * breakpoint. Below it the row has no room for all five tiles: the word mark, the score and the
 * sound toggle share the first line, the four other tiles the second, in equal columns.
 */
export function HeaderBar(p: HeaderBarProps) {
  return (
    <header className="flex flex-wrap items-stretch gap-px border-b border-arena-700/70 bg-arena-950/80 text-chalk select-none">
      <div className="flex items-center bg-dunk-600 px-3 py-2 sm:px-4">
        <span className="display text-[19px] leading-none tracking-[0.025em] sm:text-[23px]">
          <span className="text-white">Hoop</span>
          <span className="text-arena-950">sweep</span>
        </span>
      </div>
      <StatTile label="Score" value={formatScore(p.score)} big />
      <div className="order-2 grid basis-full grid-cols-4 gap-px border-t border-arena-800 md:contents [&>:first-child]:border-l-0 md:[&>:first-child]:border-l">
        <StatTile label="Streak" value={p.streak} suffix={streakSuffix(p.multiplier)} accent={streakAccent(p.mode)} />
        <StatTile label="Cible" value={p.target} suffix="%" accent="#43e39b" />
        <StatTile label="Restants" value={p.remaining} />
        <StatTile label="Corbeille" value={p.trashed} accent="#6fd3ff" />
      </div>
      <div className="order-1 ml-auto flex items-center px-3 md:order-none">
        <button
          type="button"
          aria-pressed={p.soundOn}
          onClick={p.onToggleSound}
          className="flex items-center gap-2 rounded-md border border-arena-600 bg-arena-850 px-2.5 py-1.5 text-[11px] font-medium text-chalk-dim hover:border-dunk-500 hover:text-chalk"
        >
          <SoundIcon on={p.soundOn} />
          <span className="hidden sm:inline">{p.soundOn ? 'Son activé' : 'Muet'}</span>
        </button>
      </div>
    </header>
  );
}
