interface Props {
  items: readonly string[];
  reversed?: boolean;
  tone?: 'orange' | 'dark';
}

const tones = {
  orange: { band: 'bg-dunk-600 text-white', sep: 'text-white/50', fade: '#c33f16' },
  dark: { band: 'bg-arena-950/80 text-chalk-dim', sep: 'text-dunk-500/70', fade: '#080a0f' },
};

export function Marquee({ items, reversed = false, tone = 'dark' }: Props) {
  const t = tones[tone];
  // Two copies side by side: sliding by half the track loops without a seam.
  const loop = [...items, ...items];
  return (
    <div className={`relative z-10 overflow-hidden py-3 ${t.band}`} aria-hidden="true">
      <div className={`marquee-track ${reversed ? 'rev' : ''}`}>
        {loop.map((item, i) => (
          <span key={i} className="display flex shrink-0 items-center text-[17px] whitespace-nowrap">
            <span className="mr-5">{item}</span>
            <span className={`mr-5 ${t.sep}`}>◆</span>
          </span>
        ))}
      </div>
      <div
        className="pointer-events-none absolute inset-y-0 left-0 w-20"
        style={{ background: `linear-gradient(90deg, ${t.fade}, #0000)` }}
      />
      <div
        className="pointer-events-none absolute inset-y-0 right-0 w-20"
        style={{ background: `linear-gradient(270deg, ${t.fade}, #0000)` }}
      />
    </div>
  );
}
