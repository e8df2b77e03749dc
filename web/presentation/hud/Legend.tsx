import { frenchText } from '../../theme/typography';
import type { LifetimeStats } from '../../session/types';
import { careerLine } from './hudValues';

export function LegendDot({ c }: { c: string }) {
  return <span className="inline-block h-2 w-2 rounded-full" style={{ background: c }} />;
}

const items: { c: string; text: string; tone?: string }[] = [
  { c: '#43e39b', text: ' swish ≤ 2 %' },
  { c: '#f6c453', text: ' panier ≤ 8 %' },
  { c: '#ea5a24', text: ' rebond ≤ 15 %' },
  { c: '#ff4f5a', text: ' air ball > 15 %' },
  { c: '#5ec8ff', text: ' 2 swishs = COLD (glace)', tone: 'text-sky-300/85' },
  { c: '#ff4db8', text: ' 3 entrants = glow rouge·rose·orange', tone: 'text-pink-300/85' },
];

/** Opaque court only, under the card: the shot classes, the modes and the career figures. */
export function Legend({ career }: { career: LifetimeStats }) {
  return (
    <div className="mt-3 flex flex-wrap gap-x-4 gap-y-1 px-1 text-[11px] text-chalk-dim/70">
      {items.map((it) => (
        <span key={it.c} className={`flex items-center gap-1.5 ${it.tone ?? ''}`}>
          <LegendDot c={it.c} />
          <span className="whitespace-pre">{it.text}</span>
        </span>
      ))}
      <span className="tnum ml-auto">{frenchText(careerLine(career))}</span>
    </div>
  );
}
