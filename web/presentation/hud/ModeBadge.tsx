import type { ColorMode } from '../../court/modes';
import { glowCount, glowDots } from './hudValues';

export interface ModeBadgeProps {
  mode: ColorMode;
  streak: number;
  sunsetMisses: number;
}

/** Top-left corner of the play area; pops in each time it mounts. */
export function ModeBadge({ mode, streak, sunsetMisses }: ModeBadgeProps) {
  if (mode === 'ice') return <IceBadge />;
  if (mode === 'sunset') return <GlowBadge streak={streak} sunsetMisses={sunsetMisses} />;
  return null;
}

const corner = 'anim-pop pointer-events-none absolute top-4 left-4';

function IceBadge() {
  return (
    <div
      className={`${corner} flex items-center gap-2 rounded-md border border-sky-300/65 bg-sky-950/90 px-3 py-1.5 backdrop-blur-sm`}
      style={{ zIndex: 16, boxShadow: '0 0 24px rgba(94,200,255,.35)' }}
    >
      <span className="text-[16px]">❄️</span>
      <span className="display text-[20px] leading-none tracking-[0.025em] text-sky-200">COLD</span>
      <span className="text-[11px] font-medium text-sky-200/80">bleu glace actif</span>
    </div>
  );
}

function GlowBadge({ streak, sunsetMisses }: { streak: number; sunsetMisses: number }) {
  return (
    <div
      className={`${corner} flex items-center gap-2.5 rounded-md border border-pink-400/60 bg-arena-950/90 px-3 py-1.5 backdrop-blur-sm`}
      style={{ zIndex: 16, boxShadow: '0 0 24px rgba(255,77,184,.35), inset 0 0 18px rgba(255,138,31,.16)' }}
    >
      <span
        className="h-2.5 w-2.5 rounded-full"
        style={{ background: 'linear-gradient(135deg, #ff2438 0%, #ff4db8 50%, #ff8a1f 100%)' }}
      />
      <span
        className="display text-[19px] leading-none tracking-[0.025em]"
        style={{
          backgroundImage: 'linear-gradient(90deg, #ff4b5c, #ff66c4, #ff9d3b)',
          WebkitBackgroundClip: 'text',
          backgroundClip: 'text',
          color: 'transparent',
        }}
      >
        GLOW ×{glowCount(streak)}
      </span>
      <span className="flex gap-1" title="4 tirs échoués = retour couleur normale" data-testid="glow-dots">
        {glowDots(sunsetMisses).map((lit, i) => (
          <span
            key={i}
            data-lit={lit}
            className="h-1.5 w-1.5 rounded-full transition-colors"
            style={{ background: lit ? '#ff6ec7' : 'rgba(245,240,230,.18)' }}
          />
        ))}
      </span>
    </div>
  );
}
