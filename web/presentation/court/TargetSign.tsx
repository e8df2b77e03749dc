// "CIBLE" sign above the hoop.
export function TargetSign({ x, top, target }: { x: number; top: number; target: number }) {
  return (
    <div
      data-testid="target-sign"
      className="pointer-events-none absolute rounded-lg border border-swish/30 bg-arena-950/88 px-3 py-1.5 text-center shadow-[0_10px_30px_rgba(0,0,0,.6)] backdrop-blur-[2px]"
      style={{ left: x, top, transform: 'translateX(-50%)' }}
    >
      <div className="display mb-1 text-[11px] leading-none tracking-[0.26em] text-chalk-dim/75">CIBLE</div>
      <div
        className="display tnum text-[38px] leading-[0.82] text-swish sm:text-[46px]"
        style={{ textShadow: '0 0 24px rgba(67,227,155,.5)' }}
      >
        {target}
        <span className="text-[19px]">%</span>
      </div>
    </div>
  );
}
