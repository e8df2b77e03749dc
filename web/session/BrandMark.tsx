import { useId } from 'react';

/** The small logo: a ball dropping into the bin. */
export function BrandMark({ size = 34 }: { size?: number }) {
  // Several marks can share a page; each keeps its own gradient id.
  const gradient = `mk-ball${useId().replace(/:/g, '')}`;
  return (
    <svg width={size} height={size} viewBox="0 0 40 40" aria-hidden="true" focusable="false">
      <defs>
        <radialGradient id={gradient} cx="35%" cy="30%" r="75%">
          <stop offset="0%" stopColor="#ffa869" />
          <stop offset="55%" stopColor="#ef6528" />
          <stop offset="100%" stopColor="#a52f0d" />
        </radialGradient>
      </defs>
      <circle cx="20" cy="13" r="9.5" fill={`url(#${gradient})`} />
      <path
        d="M20 3.5v19M10.5 13h19M13.6 6.3q6.4 6.7 0 13.4M26.4 6.3q-6.4 6.7 0 13.4"
        stroke="#43150a"
        strokeWidth="1.3"
        strokeOpacity="0.8"
        fill="none"
      />
      <path d="M8 25h24l-2.6 12.2H10.6z" fill="#1b2430" stroke="#6fd3ff" strokeOpacity="0.55" strokeWidth="1.6" />
      <path d="M14 28.5l1 7.5M20 28.5v7.5M26 28.5l-1 7.5" stroke="#8fa6bd" strokeOpacity="0.45" strokeWidth="1.4" />
      <path d="M6 25h28" stroke="#f5f0e6" strokeOpacity="0.8" strokeWidth="2.2" strokeLinecap="round" />
      <path d="M20 22.5v2.5" stroke="#43e39b" strokeWidth="1.6" strokeLinecap="round" strokeDasharray="1.5 2" />
    </svg>
  );
}
