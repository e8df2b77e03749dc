// The files waiting for a shot, as chips under the court.
import { fileBadge } from '../../session/fileBadges';
import type { FileItem } from '../../session/types';

const SHOWN = 8;

export function QueueRail({ queue, freeMode }: { queue: readonly FileItem[]; freeMode: boolean }) {
  return (
    <div className="min-w-0 flex-1" data-testid="queue-rail">
      <div className="display mb-1.5 flex items-center justify-between text-[12px] tracking-[0.24em] text-chalk-dim/70">
        <span>{freeMode ? "File d'attente (Mode Illimité)" : "File d'attente"}</span>
        {freeMode && (
          <span
            className="text-[10px] font-semibold tracking-normal text-dunk-400"
            style={{ fontFamily: 'ui-sans-serif, system-ui, sans-serif' }}
          >
            Entraînement actif
          </span>
        )}
      </div>
      <div className="flex flex-wrap items-center gap-1.5">
        {freeMode ? (
          <div className="flex items-center gap-2 rounded-md border border-dunk-500/70 bg-dunk-700/25 px-3 py-1 text-[14px] font-bold text-chalk">
            <span>🏀</span>
            <span className="text-[20px] leading-none text-swish">∞</span>
            <span className="text-[12px] text-chalk-dim">Ballons illimités</span>
          </div>
        ) : queue.length === 0 ? (
          <span className="text-[12px] text-chalk-dim/70">— aucun fichier —</span>
        ) : (
          <>
            {queue.slice(0, SHOWN).map((f, i) => (
              <div
                key={f.id}
                data-testid="queue-chip"
                data-id={f.id}
                className={`flex max-w-[190px] items-center gap-1.5 rounded-md border px-2 py-1 text-[11px] ${
                  i === 0
                    ? 'border-dunk-500/70 bg-dunk-700/25 text-chalk'
                    : 'border-arena-700 bg-arena-850 text-chalk-dim'
                }`}
              >
                <span className="h-2.5 w-2.5 shrink-0 rounded-[2px]" style={{ background: fileBadge(f.ext).bg }} />
                <span className="min-w-0 truncate">{f.name}</span>
                <span className="shrink-0 text-[9px] text-chalk-dim/70">.{f.ext}</span>
              </div>
            ))}
            {queue.length > SHOWN && <span className="text-[11px] text-chalk-dim/70">+{queue.length - SHOWN}</span>}
          </>
        )}
      </div>
    </div>
  );
}
