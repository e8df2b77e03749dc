export interface DifficultyChoice {
  key: string;
  label: string;
  note: string;
}

export interface DifficultySelectorProps {
  presets: readonly DifficultyChoice[];
  selected: string;
  onSelect: (key: string) => void;
}

export function DifficultySelector({ presets, selected, onSelect }: DifficultySelectorProps) {
  return (
    <div className="flex items-center gap-2">
      <span className="text-[10px] tracking-[0.16em] text-chalk-dim/60 uppercase">Jauge</span>
      <div className="flex overflow-hidden rounded-md border border-arena-600" role="group" aria-label="Jauge">
        {presets.map((p) => {
          const on = p.key === selected;
          return (
            <button
              key={p.key}
              type="button"
              title={p.note}
              aria-pressed={on}
              onClick={() => onSelect(p.key)}
              className={`px-2.5 py-1.5 text-[11px] font-semibold ${
                on ? 'bg-dunk-500 text-white' : 'bg-arena-850 text-chalk-dim hover:bg-arena-800 hover:text-chalk'
              }`}
            >
              {p.label}
            </button>
          );
        })}
      </div>
    </div>
  );
}
