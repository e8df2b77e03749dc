// The timing gauge that follows the aimed ball. Mounted for the court's whole life and hidden by
// opacity, so it shows on the very first frame of an aim; the frame loop writes its moving parts.
import type { Ref } from 'react';
import { gaugeBands } from '../courtLook';

export interface GaugePanelRefs {
  panel: Ref<HTMLDivElement>;
  bar: Ref<HTMLDivElement>;
  needle: Ref<HTMLDivElement>;
  readout: Ref<HTMLSpanElement>;
  power: Ref<HTMLSpanElement>;
}

export function GaugePanel({ width, target, refs }: { width: number; target: number; refs: GaugePanelRefs }) {
  return (
    <div
      ref={refs.panel}
      // Its figures change every frame: the result of the shot is told instead.
      aria-hidden="true"
      data-testid="gauge-panel"
      className="pointer-events-none absolute left-0 top-0 rounded-md bg-arena-950/85 px-2 py-1.5"
      style={{ width, opacity: 0 }}
    >
      <div className="mb-1 flex items-end justify-between">
        <span className="display text-[11px] tracking-[0.2em] text-chalk-dim/90">TIMING</span>
        <span className="tnum text-[11px] font-semibold text-chalk/70">
          puissance{' '}
          <span ref={refs.power} className="text-dunk-400" data-testid="power-readout">
            0%
          </span>
        </span>
      </div>
      <div ref={refs.bar} className="relative h-4 overflow-hidden rounded-[3px] border border-chalk/25 bg-arena-950/85">
        {gaugeBands(target).map((b) => (
          <div
            key={b.color}
            className="absolute inset-y-0"
            style={{ left: `${b.left}%`, width: `${b.width}%`, background: b.color }}
          />
        ))}
        <div
          className="absolute inset-y-0 w-px bg-chalk"
          style={{ left: `${target}%`, boxShadow: '0 0 8px rgba(245,240,230,.9)' }}
          data-testid="target-line"
        />
        <div
          ref={refs.needle}
          className="absolute -top-[3px] -bottom-[3px] -ml-[1.5px] w-[3px] rounded-full bg-white"
          style={{ left: '0%', boxShadow: '0 0 10px 2px rgba(255,255,255,.75)' }}
          data-testid="needle"
        />
        <div className="halftone absolute inset-0 opacity-25" />
      </div>
      <div className="mt-1 flex items-center justify-between">
        <span className="tnum text-[10px] text-chalk-dim/85">0</span>
        <span
          ref={refs.readout}
          className="display tnum text-[15px] leading-none text-gold"
          data-testid="gauge-readout"
        >
          00
        </span>
        <span className="tnum text-[10px] text-chalk-dim/85">100</span>
      </div>
    </div>
  );
}
