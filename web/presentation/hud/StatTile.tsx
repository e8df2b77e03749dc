import type { ReactNode } from 'react';

export interface StatTileProps {
  label: string;
  value: ReactNode;
  suffix?: string;
  accent?: string;
  big?: boolean;
}

export function StatTile({ label, value, suffix, accent, big }: StatTileProps) {
  return (
    <div className="flex min-w-0 flex-col justify-center border-l border-arena-800 px-2.5 py-1.5 sm:min-w-[74px] sm:px-3">
      <span className="text-[9px] tracking-[0.12em] whitespace-nowrap text-chalk-dim/65 uppercase sm:tracking-[0.18em]">
        {label}
      </span>
      <span className="flex items-baseline gap-1">
        <span
          className={`display tnum leading-none ${big ? 'text-[30px] sm:text-[36px]' : 'text-[24px] sm:text-[28px]'}`}
          style={{ color: accent ?? '#f5f0e6' }}
          data-testid={`stat-${label}`}
        >
          {value}
        </span>
        {suffix && (
          <span className="tnum text-[12px] font-bold" style={{ color: accent ?? '#bdb4a2' }}>
            {suffix}
          </span>
        )}
      </span>
    </div>
  );
}
