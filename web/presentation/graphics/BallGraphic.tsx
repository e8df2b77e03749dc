// The ball: the element the frame loop moves, turns and scales. Label and name chip turn with it.
import type { Ref } from 'react';
import { fileBadge, formatSize } from '../../session/fileBadges';
import type { FileItem } from '../../session/types';
import type { ColorMode } from './colorMode';

export interface BallGraphicProps {
  file: FileItem | null;
  radius: number;
  aiming: boolean;
  colorMode?: ColorMode;
  ref?: Ref<HTMLDivElement>;
}

const icePulse = 'hs-ice-pulse 1.3s ease-in-out infinite';
const seams = ['M50 3 V97', 'M3 50 H97', 'M16 16 Q50 50 16 84', 'M84 16 Q50 50 84 84'];

export function aimRingStroke(mode: ColorMode, aiming: boolean): string {
  if (mode === 'ice') return '#d6f6ff';
  return aiming ? '#f6c453' : 'transparent';
}

export function ballLabelSize(radius: number): number {
  return Math.max(10, 0.42 * radius);
}

export function BallGraphic({ file, radius, aiming, colorMode = 'normal', ref }: BallGraphicProps) {
  const ice = colorMode === 'ice';
  const size = 2 * radius;
  const badge = file ? fileBadge(file.ext) : null;
  return (
    <div
      ref={ref}
      data-testid="ball"
      style={{
        position: 'absolute',
        left: 0,
        top: 0,
        width: size,
        height: size,
        marginLeft: -radius,
        marginTop: -radius,
        willChange: 'transform',
      }}
    >
      {ice && (
        <>
          <div
            className="absolute inset-0 rounded-full"
            style={{
              background:
                'radial-gradient(circle, rgba(111,211,255,.65) 0%, rgba(168,236,255,.22) 48%, transparent 72%)',
              filter: 'blur(11px)',
              animation: icePulse,
            }}
          />
          <div
            className="absolute inset-0 rounded-full border-[2.5px] border-sky-200/90"
            style={{ animation: icePulse }}
          />
        </>
      )}
      <svg
        viewBox="0 0 100 100"
        width={size}
        height={size}
        style={{
          position: 'absolute',
          inset: 0,
          filter: 'drop-shadow(0 10px 16px rgba(0,0,0,.55))',
          overflow: 'visible',
        }}
        aria-hidden="true"
      >
        <defs>
          <radialGradient id="hs-ball" cx="34%" cy="28%" r="78%">
            <stop offset="0%" stopColor="#ffa869" />
            <stop offset="42%" stopColor="#ef6528" />
            <stop offset="100%" stopColor="#a52f0d" />
          </radialGradient>
          <radialGradient id="hs-ball-ice" cx="34%" cy="28%" r="80%">
            <stop offset="0%" stopColor="#ebfcff" />
            <stop offset="42%" stopColor="#5ec8ff" />
            <stop offset="100%" stopColor="#14679e" />
          </radialGradient>
        </defs>
        <circle
          cx={50}
          cy={50}
          r={47}
          fill={ice ? 'url(#hs-ball-ice)' : 'url(#hs-ball)'}
          style={{ transition: 'fill .28s' }}
        />
        <circle
          cx={50}
          cy={50}
          r={47}
          fill="none"
          stroke={ice ? '#0b4166' : '#6d1e06'}
          strokeWidth={1.6}
          opacity={0.6}
        />
        <g stroke={ice ? '#0a3654' : '#3d1204'} strokeWidth={2.6} opacity={0.85} strokeLinecap="round" fill="none">
          {seams.map((d) => (
            <path key={d} d={d} />
          ))}
        </g>
        <ellipse cx={34} cy={28} rx={13} ry={8} fill="#fff" opacity={ice ? 0.45 : 0.16} transform="rotate(-28 34 28)" />
        <circle
          cx={50}
          cy={50}
          r={47}
          fill="none"
          strokeWidth={3}
          stroke={aimRingStroke(colorMode, aiming)}
          style={{ transition: 'stroke .18s' }}
          data-testid="aim-ring"
        />
      </svg>
      {file && badge && (
        <>
          <div
            className="display pointer-events-none absolute inset-0 flex items-center justify-center font-black tracking-tight text-white/95"
            style={{ fontSize: ballLabelSize(radius), textShadow: '0 2px 5px rgba(0,0,0,.55)' }}
          >
            {badge.label}
          </div>
          <div
            className="pointer-events-none absolute"
            style={{ left: '50%', bottom: 'calc(100% + 8px)', width: 'max-content', transform: 'translateX(-50%)' }}
          >
            <div
              key={file.id}
              data-testid="name-chip"
              data-id={file.id}
              className="anim-pop flex max-w-[190px] items-center gap-1.5 rounded-[3px] border border-arena-600/80 bg-arena-950/92 px-2 py-1 shadow-[0_8px_20px_rgba(0,0,0,.55)]"
            >
              <span className="h-2.5 w-2.5 shrink-0 rounded-[1px]" style={{ background: badge.bg }} />
              <span className="min-w-0 truncate text-[10px] font-medium text-chalk/90 sm:text-[11px]">
                {file.name}.{file.ext}
              </span>
              <span className="tnum ml-auto shrink-0 text-[9px] text-chalk-dim/70">{formatSize(file.sizeKb)}</span>
            </div>
          </div>
        </>
      )}
    </div>
  );
}
