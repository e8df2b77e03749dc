// The still layers under the hoop: haze, light, floor and its lines, mode tints, vignette.
import type { CourtGeometry } from '../../court/geometry';
import type { ColorMode } from '../graphics/colorMode';

export function CourtBackdrop({ g, mode, transparent }: { g: CourtGeometry; mode: ColorMode; transparent: boolean }) {
  const { w, h, rim, rest, floorY, hoopW } = g;
  return (
    <>
      <div
        className="pointer-events-none absolute inset-x-0 top-0 h-[42%] opacity-50"
        style={{
          backgroundImage:
            'radial-gradient(circle at 50% 50%, rgba(255,255,255,.22) 1.6px, transparent 2px), radial-gradient(circle at 50% 50%, rgba(234,90,36,.18) 1.6px, transparent 2px)',
          backgroundSize: '13px 11px, 17px 13px',
          backgroundPosition: '0 0, 6px 5px',
          filter: 'blur(2.4px)',
          maskImage: 'linear-gradient(180deg,#000 0%,rgba(0,0,0,.5) 55%,transparent 100%)',
          WebkitMaskImage: 'linear-gradient(180deg,#000 0%,rgba(0,0,0,.5) 55%,transparent 100%)',
        }}
      />
      <div
        className="pointer-events-none absolute inset-0"
        style={{
          background:
            'radial-gradient(60% 42% at 50% -6%, rgba(255,238,200,.16), transparent 70%), radial-gradient(38% 34% at 78% 6%, rgba(111,211,255,.1), transparent 70%)',
        }}
      />
      <div
        aria-hidden="true"
        className="sweep pointer-events-none absolute inset-y-0 left-0 w-[26%]"
        style={{ background: 'linear-gradient(90deg,transparent,rgba(255,241,214,.10),transparent)' }}
      />
      <div
        className="hardwood pointer-events-none absolute inset-x-0 bottom-0 h-[16%]"
        style={{ boxShadow: 'inset 0 14px 26px rgba(0,0,0,.55)' }}
      >
        <div
          className="absolute inset-0"
          style={{ background: 'linear-gradient(180deg, rgba(255,220,170,.22), rgba(0,0,0,.35))' }}
        />
      </div>
      <svg
        className="pointer-events-none absolute inset-0 h-full w-full"
        viewBox={`0 0 ${w} ${h}`}
        preserveAspectRatio="none"
        fill="none"
        stroke="#f5f0e6"
        strokeWidth={2}
        strokeOpacity={0.2}
        aria-hidden="true"
      >
        <line x1={0} y1={floorY} x2={w} y2={floorY} strokeOpacity={0.32} />
        <path d={`M${w} ${floorY - 2} Q${rim.x} ${floorY - 0.145 * h} ${Math.max(0, rim.x - 0.3 * w)} ${floorY - 2}`} />
        <ellipse cx={rim.x} cy={floorY + 7} rx={0.44 * hoopW} ry={0.026 * h} strokeOpacity={0.13} />
        <line x1={rest.x} y1={floorY} x2={rest.x} y2={floorY + 0.03 * h} strokeDasharray="3 5" strokeOpacity={0.1} />
      </svg>
      {mode === 'ice' && (
        <div
          data-testid="cold-tint"
          className="pointer-events-none absolute inset-0"
          style={{
            background:
              'radial-gradient(65% 55% at 78% 34%, rgba(94,200,255,.18), transparent 72%), radial-gradient(60% 50% at 24% 72%, rgba(111,211,255,.12), transparent 70%)',
          }}
        />
      )}
      {mode === 'sunset' && (
        <div
          data-testid="glow-tint"
          className="pointer-events-none absolute inset-0"
          style={{
            background:
              'radial-gradient(58% 52% at 78% 34%, rgba(255,77,184,.2), rgba(255,138,31,.08) 45%, transparent 74%)',
          }}
        />
      )}
      {!transparent && (
        <div
          data-testid="vignette"
          className="pointer-events-none absolute inset-0"
          style={{ boxShadow: 'inset 0 0 140px 40px rgba(0,0,0,.72)' }}
        />
      )}
    </>
  );
}
