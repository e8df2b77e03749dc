// Stand-in for the court until it lands: the queued balls as plain buttons,
// each press counting as a swish, and the summary card over it.
import { fileBadge, formatSize } from '../session/fileBadges';
import { useDunk } from '../session/DunkProvider';
import { SummaryCard } from '../session/SummaryCard';
import type { ShotOutcome } from '../session/types';

const swish: ShotOutcome = { kind: 'swish', made: true, delta: 0, gauge: 50, target: 50, power: 0.6, points: 100, weak: false };

export interface CourtProps {
  onFileDunked(name: string, id: string): void;
  transparent?: boolean;
}

export function CourtSlot({ onFileDunked, transparent = false }: CourtProps) {
  const { queue, summary, registerShot } = useDunk();
  return (
    <section
      id="dunker"
      className={`relative min-h-[400px] overflow-hidden rounded-[20px] ${transparent ? '' : 'border border-arena-700/80 bg-arena-900'}`}
      onContextMenu={(e) => e.preventDefault()}
    >
      <div className="flex flex-wrap justify-center gap-2 p-6">
        {queue.map((file) => {
          const badge = fileBadge(file.ext);
          return (
            <button
              key={file.id}
              type="button"
              aria-label={`${file.name}.${file.ext}`}
              className="flex items-center gap-2 rounded-full border border-arena-700/60 bg-arena-950/85 px-3 py-1.5 text-xs backdrop-blur-sm"
              onClick={() => {
                onFileDunked(file.name, file.id);
                registerShot(file, swish);
              }}
            >
              <span className="rounded px-1 text-[10px] font-bold" style={{ color: badge.fg, background: badge.bg }}>
                {badge.label}
              </span>
              {file.name}
              <span className="text-chalk-dim">{formatSize(file.sizeKb)}</span>
            </button>
          );
        })}
      </div>
      {summary && <SummaryCard />}
    </section>
  );
}
