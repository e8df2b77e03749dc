// The recycle bin with the count of files dunked; its lid kicks when a ball lands.
import { useEffect, useState } from 'react';

export interface BinGraphicProps {
  x: number;
  y: number;
  count: number;
  kick: number;
}

export const LID_KICK_MS = 420;

export function BinGraphic({ x, y, count, kick }: BinGraphicProps) {
  const [kicked, setKicked] = useState(false);

  useEffect(() => {
    // 0 is the counter's start value: nothing has landed yet.
    if (!kick) {
      setKicked(false);
      return;
    }
    setKicked(true);
    const t = window.setTimeout(() => setKicked(false), LID_KICK_MS);
    return () => window.clearTimeout(t);
  }, [kick]);

  return (
    <div
      aria-hidden="true"
      className="pointer-events-none absolute text-center"
      style={{ left: x, top: y, transform: 'translate(-50%, -50%)' }}
      data-testid="bin"
      data-kicked={kicked || undefined}
    >
      <div
        style={{
          transform: `scale(${kicked ? 1.09 : 1})`,
          transition: 'transform .18s cubic-bezier(.2,1.6,.4,1)',
        }}
      >
        <svg
          viewBox="0 0 58 70"
          width={58}
          height={70}
          style={{
            display: 'block',
            margin: '0 auto',
            overflow: 'visible',
            filter: 'drop-shadow(0 10px 14px rgba(0,0,0,.6))',
          }}
          aria-hidden="true"
        >
          <defs>
            <linearGradient id="hs-bin" x1="0" y1="0" x2="1" y2="0">
              <stop offset="0%" stopColor="#2b3543" />
              <stop offset="45%" stopColor="#46586c" />
              <stop offset="100%" stopColor="#1d2530" />
            </linearGradient>
          </defs>
          <path
            d="M10 20 L48 20 L43 66 Q42.6 68 40.6 68 H17.4 Q15.4 68 15 66 Z"
            fill="url(#hs-bin)"
            stroke="#6fd3ff"
            strokeOpacity={0.35}
            strokeWidth={1.4}
          />
          <path d="M21 28 L23 60 M29 28 L29 60 M37 28 L35 60" stroke="#9fb2c6" strokeOpacity={0.35} strokeWidth={1.6} />
          <g
            data-testid="bin-lid"
            style={{
              transformBox: 'view-box',
              transformOrigin: '29px 18px',
              transform: kicked ? 'rotate(-22deg) translateY(-3px)' : 'rotate(0deg)',
              transition: 'transform .22s cubic-bezier(.2,1.5,.4,1)',
            }}
          >
            <path
              d="M6 18 L52 18 L49 11 Q48.4 9.6 46.8 9.6 H11.2 Q9.6 9.6 9 11 Z"
              fill="#55687d"
              stroke="#8fa6bd"
              strokeOpacity={0.5}
              strokeWidth={1.2}
            />
            <path
              d="M22 9.6 V6.4 Q22 5 23.6 5 H34.4 Q36 5 36 6.4 V9.6"
              fill="none"
              stroke="#8fa6bd"
              strokeOpacity={0.6}
              strokeWidth={2}
            />
          </g>
        </svg>
      </div>
      <div className="display tnum mt-0.5 text-[13px] leading-none text-ice/90">{String(count).padStart(2, '0')}</div>
      <div className="text-[8px] uppercase tracking-[0.18em] text-chalk-dim/60">corbeille</div>
    </div>
  );
}
