export function SummaryTile({ label, value }: { label: string; value: string }) {
  return (
    <div className="bg-arena-850 px-3 py-2">
      <div className="text-[9px] tracking-[0.16em] text-chalk-dim/70 uppercase">{label}</div>
      <div className="tnum display text-[26px] text-chalk">{value}</div>
    </div>
  );
}
