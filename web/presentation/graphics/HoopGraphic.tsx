// Backboard, supports, net and rim in one 240 × 300 picture; the rim's centre is at (120, 150).
import { useRef } from 'react';
import type { ColorMode } from '../../court/modes';
import { HoopGlow } from './HoopGlow';

export { hoopFilter } from './HoopGlow';

export interface HoopGraphicProps {
  width: number;
  left: number;
  top: number;
  lit: boolean;
  netKey: unknown;
  colorMode?: ColorMode;
}

interface Strand {
  d: string;
  back: boolean;
}

// Eleven strands from just inside the rim to a narrower, twisted ring 58 units lower.
const strands: Strand[] = Array.from({ length: 11 }, (_, k) => {
  const th = (k / 10) * Math.PI * 2;
  const tx = 120 + 33 * Math.cos(th);
  const ty = 150 + 9.5 * Math.sin(th);
  const bx = 120 + 17 * Math.cos(th + 0.42);
  const by = 208 + 5 * Math.sin(th + 0.42);
  const back = Math.sin(th) < 0;
  const cx = (tx + bx) / 2 + (back ? -3 : 3);
  const cy = (ty + by) / 2;
  return { d: `M${tx} ${ty} Q${cx} ${cy} ${bx} ${by}`, back };
});

const netRings = [
  { cy: 168, rx: 30, ry: 8.4, op: 0.45 },
  { cy: 184, rx: 25.4, ry: 7.2, op: 0.38 },
  { cy: 198, rx: 20.8, ry: 6.0, op: 0.31 },
];

const sunsetCycles = [
  '#ff2438;#ff4db8;#ff8a1f;#ff2438',
  '#ff4db8;#ff8a1f;#ff2438;#ff4db8',
  '#ff8a1f;#ff2438;#ff4db8;#ff8a1f',
];

function pick<T>(mode: ColorMode, normal: T, ice: T, sunset: T): T {
  return mode === 'ice' ? ice : mode === 'sunset' ? sunset : normal;
}

export function HoopGraphic({ width, left, top, lit, netKey, colorMode = 'normal' }: HoopGraphicProps) {
  const m = colorMode;
  const boardStroke = pick(m, '#f5f0e6', '#9fe6ff', 'url(#hs-rim-sunset)');
  const ease3 = 'stroke .3s';
  const svg = useRef<SVGSVGElement>(null);
  return (
    <>
      <HoopGlow hoop={svg} width={width} left={left} top={top} lit={lit} mode={m} />
      <svg
        ref={svg}
        viewBox="0 0 240 300"
        width={width}
        height={width * 1.25}
        data-mode={m}
        style={{
          position: 'absolute',
          left,
          top,
          overflow: 'visible',
          pointerEvents: 'none',
        }}
        aria-hidden="true"
        data-testid="hoop"
      >
        <defs>
          <linearGradient id="hs-board" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor="#f7f3e8" stopOpacity={0.22} />
            <stop offset="100%" stopColor="#cfe3ee" stopOpacity={0.1} />
          </linearGradient>
          <linearGradient id="hs-board-ice" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor="#dff8ff" stopOpacity={0.34} />
            <stop offset="100%" stopColor="#4dbfff" stopOpacity={0.16} />
          </linearGradient>
          <linearGradient id="hs-board-sunset" x1="0" y1="0" x2="1" y2="1">
            <stop offset="0%" stopColor="#ff2438" stopOpacity={0.28} />
            <stop offset="50%" stopColor="#ff4db8" stopOpacity={0.24} />
            <stop offset="100%" stopColor="#ff8a1f" stopOpacity={0.28} />
          </linearGradient>
          <linearGradient id="hs-rim" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor="#ff8443" />
            <stop offset="55%" stopColor="#ea5a24" />
            <stop offset="100%" stopColor="#9d3110" />
          </linearGradient>
          <linearGradient id="hs-rim-ice" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor="#ebfcff" />
            <stop offset="50%" stopColor="#5ec8ff" />
            <stop offset="100%" stopColor="#146ca6" />
          </linearGradient>
          <linearGradient id="hs-rim-sunset" x1="0" y1="0" x2="1" y2="0">
            {sunsetCycles.map((values, i) => (
              <stop key={i} offset={`${i * 50}%`} stopColor={values.split(';')[0]}>
                <animate attributeName="stop-color" values={values} dur="2.8s" repeatCount="indefinite" />
              </stop>
            ))}
          </linearGradient>
          <linearGradient id="hs-net-sunset" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor="#ff3b56" />
            <stop offset="52%" stopColor="#ff6ec7" />
            <stop offset="100%" stopColor="#ffb066" />
          </linearGradient>
        </defs>

        {m === 'sunset' && (
          <ellipse
            cx={120}
            cy={142}
            rx={86}
            ry={68}
            fill="url(#hs-rim-sunset)"
            opacity={0.3}
            style={{ filter: 'blur(22px)' }}
          />
        )}
        {m === 'ice' && (
          <ellipse cx={120} cy={142} rx={82} ry={64} fill="#5ec8ff" opacity={0.28} style={{ filter: 'blur(22px)' }} />
        )}

        <path d="M104 56 L104 -60 M136 56 L136 -60" stroke="#3a4655" strokeWidth={7} strokeLinecap="round" />
        <path d="M96 40 L144 40" stroke="#4a5a6b" strokeWidth={6} strokeLinecap="round" />
        <rect
          x={52}
          y={52}
          width={136}
          height={86}
          rx={7}
          fill={pick(m, 'url(#hs-board)', 'url(#hs-board-ice)', 'url(#hs-board-sunset)')}
          stroke={boardStroke}
          strokeOpacity={pick(m, 0.72, 0.95, 0.95)}
          strokeWidth={4}
        />
        <rect
          x={90}
          y={94}
          width={60}
          height={44}
          rx={3}
          fill="none"
          stroke={boardStroke}
          strokeOpacity={pick(m, 0.6, 0.9, 0.9)}
          strokeWidth={3.4}
        />
        <path
          d="M112 70 h16 M112 78 h16"
          stroke={pick(m, '#ea5a24', '#6fd3ff', '#ff4db8')}
          strokeWidth={3}
          strokeLinecap="round"
          opacity={0.9}
        />

        <g
          key={String(netKey)}
          className="anim-net"
          data-testid="net"
          fill="none"
          strokeLinecap="round"
          stroke={pick(m, '#f5f0e6', '#bfefff', 'url(#hs-net-sunset)')}
          style={{ transition: ease3, transformBox: 'fill-box', transformOrigin: '50% 0%' }}
        >
          {strands.map((s, i) => (
            <path key={i} d={s.d} strokeWidth={s.back ? 1.3 : 2.1} strokeOpacity={s.back ? 0.35 : 0.88} />
          ))}
          {netRings.map((r) => (
            <ellipse key={r.cy} cx={120} cy={r.cy} rx={r.rx} ry={r.ry} strokeWidth={1.5} strokeOpacity={r.op} />
          ))}
        </g>

        <path
          d="M114 138 L114 150 M126 138 L126 150"
          stroke={pick(m, '#c33f16', '#2780b8', '#ff4db8')}
          strokeWidth={5}
          style={{ transition: ease3 }}
        />
        <ellipse
          cx={120}
          cy={150}
          rx={34}
          ry={10}
          fill="none"
          stroke={pick(m, 'url(#hs-rim)', 'url(#hs-rim-ice)', 'url(#hs-rim-sunset)')}
          strokeWidth={lit || m !== 'normal' ? 8 : 6.5}
          style={{ transition: 'stroke-width .2s' }}
          data-testid="rim"
        />
        <ellipse
          cx={120}
          cy={150}
          rx={34}
          ry={10}
          fill="none"
          stroke={pick(m, '#ffd7bd', '#ffffff', '#ffd9ec')}
          strokeWidth={1.2}
          opacity={0.55}
          style={{ transition: ease3 }}
        />
        <path d="M120 232 v16" stroke="#f5f0e6" strokeWidth={1.4} strokeDasharray="3 5" opacity={0.3} />
      </svg>
    </>
  );
}
