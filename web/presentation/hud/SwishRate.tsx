import { airballLine, swishRate } from './hudValues';

export function SwishRate({ swishes, shots, airballs }: { swishes: number; shots: number; airballs: number }) {
  return (
    <div className="ml-auto hidden flex-col items-end sm:flex">
      <span className="display tnum text-[24px] leading-none text-chalk" data-testid="swish-rate">
        {swishRate(swishes, shots)}%
      </span>
      <span className="text-[10px] tracking-[0.05em] text-chalk-dim/70 uppercase">{airballLine(airballs)}</span>
    </div>
  );
}
