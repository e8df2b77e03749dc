import type { ReactNode } from 'react';
import { DisplayLine, typeset } from '../theme/typography';

interface Props {
  index: string;
  eyebrow: string;
  /** Two lines; the second is drawn outlined. */
  title: [string, string];
  accent?: string;
  side?: ReactNode;
}

export function SectionHeading({ index, eyebrow, title, accent = '#ea5a24', side }: Props) {
  return (
    <div className="mb-10 flex flex-col gap-6 md:flex-row md:items-end md:justify-between">
      <div>
        <div className="mb-4 flex items-center gap-3">
          <span className="display text-[15px]" style={{ color: accent }}>
            {index}
          </span>
          <span className="h-px w-8" style={{ background: accent }} />
          <span className="text-[10px] font-semibold tracking-[0.3em] text-chalk-dim/70 uppercase">{eyebrow}</span>
        </div>
        <h2 className="display text-[clamp(38px,6vw,72px)] text-chalk">
          <DisplayLine text={title[0]} />
          <DisplayLine text={title[1]} className="stroke-text" />
        </h2>
      </div>
      {side && <p className="hidden max-w-sm text-sm leading-relaxed text-chalk-dim md:block">{typeset(side)}</p>}
    </div>
  );
}
