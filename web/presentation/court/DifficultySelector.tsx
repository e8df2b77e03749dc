// Needle speed presets; only the browser court offers them.
import { difficultyPresets, type DifficultyKey } from '../../court/geometry';
import { difficultyWords } from '../courtLook';

export function DifficultySelector({ value, onSelect }: { value: DifficultyKey; onSelect(key: DifficultyKey): void }) {
  return (
    <div className="flex items-center gap-2">
      <span className="text-[10px] uppercase tracking-[0.16em] text-chalk-dim/70">Jauge</span>
      <div className="flex overflow-hidden rounded-md border border-arena-600" role="group" aria-label="Jauge">
        {difficultyPresets.map((p) => (
          <button
            key={p.key}
            type="button"
            title={difficultyWords[p.key].note}
            aria-pressed={p.key === value}
            onClick={() => onSelect(p.key)}
            className={`px-2.5 py-1.5 text-[11px] font-semibold ${
              p.key === value
                ? 'bg-dunk-600 text-white'
                : 'bg-arena-850 text-chalk-dim hover:bg-arena-800 hover:text-chalk'
            }`}
          >
            {difficultyWords[p.key].label}
          </button>
        ))}
      </div>
    </div>
  );
}
