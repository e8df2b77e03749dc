import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent as ReactPointerEvent } from 'react';
import { soundEngine } from '../presentation/sound/SoundEngine';
import { Fr, frenchText } from '../theme/typography';
import {
  bandSpan,
  boundText,
  cardValue,
  clamp,
  gaugeTiers,
  TARGET_MAX,
  TARGET_MIN,
  tierFor,
  valueAt,
  valueForKey,
  type TierId,
} from './gaugeModel';

const bands = [
  { tier: 'rim' as TierId, bound: 15, color: '#ea5a24', opacity: 0.45 },
  { tier: 'bank' as TierId, bound: 8, color: '#f6c453', opacity: 0.65 },
  { tier: 'swish' as TierId, bound: 2, color: '#43e39b', opacity: 1 },
];

export function GaugeSimulator() {
  const [simTarget, setSimTarget] = useState(62);
  const [simValue, setSimValue] = useState(48);
  const [highlight, setHighlight] = useState<TierId | null>(null);
  const [dragging, setDragging] = useState(false);
  const slider = useRef<HTMLDivElement>(null);
  const valueRef = useRef(simValue);
  valueRef.current = simValue;

  const gap = Math.abs(simValue - simTarget);
  const tier = tierFor(gap);

  const setFromPointer = (clientX: number) => {
    const el = slider.current;
    if (!el) return;
    const r = el.getBoundingClientRect();
    const v = valueAt(clientX, r.left, r.width);
    if (v !== valueRef.current) {
      valueRef.current = v;
      setSimValue(v);
      soundEngine.play('ui');
    }
  };
  const setFromPointerRef = useRef(setFromPointer);
  setFromPointerRef.current = setFromPointer;

  // While dragging, the whole window follows the pointer, so releasing outside the slider ends the drag.
  useEffect(() => {
    if (!dragging) return;
    const move = (e: PointerEvent) => setFromPointerRef.current(e.clientX);
    const up = () => setDragging(false);
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', up);
    return () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      window.removeEventListener('pointercancel', up);
    };
  }, [dragging]);

  const onPointerDown = (e: ReactPointerEvent) => {
    if (e.button !== 0) return;
    e.preventDefault();
    slider.current?.focus();
    soundEngine.unlock();
    setDragging(true);
    setFromPointer(e.clientX);
  };

  const onKeyDown = (e: KeyboardEvent) => {
    const v = valueForKey(e.key, simValue);
    if (v === null) return;
    e.preventDefault();
    setSimValue(v);
  };

  const nudgeTarget = (d: number) => {
    soundEngine.play('ui');
    setSimTarget((t) => clamp(t + d, TARGET_MIN, TARGET_MAX));
  };

  return (
    <div className="grid grid-cols-1 gap-6 lg:grid-cols-[1.35fr_1fr]">
      <div className="rounded-2xl border border-arena-700/80 bg-arena-900/80 p-5 sm:p-7">
        <div className="flex flex-wrap items-end justify-between gap-4">
          <div>
            <div className="text-[10px] font-semibold tracking-[0.3em] text-chalk-dim/70 uppercase">
              Simulateur de relâché
            </div>
            <div className="display display-wrap mt-2 text-[30px] text-chalk">Déplacez l'aiguille</div>
          </div>
          <div className="flex items-center gap-2 rounded-lg border border-arena-700 bg-arena-950/70 px-2 py-1.5">
            <span className="px-1 text-[10px] font-semibold tracking-[0.2em] text-chalk-dim/70 uppercase">cible</span>
            <button
              type="button"
              aria-label="Baisser la cible"
              onClick={() => nudgeTarget(-1)}
              className="h-7 w-7 rounded-md bg-arena-850 text-chalk hover:bg-arena-800"
            >
              −
            </button>
            <span className="display tnum w-12 text-center text-[20px] text-chalk" data-testid="sim-target">
              {simTarget}%
            </span>
            <button
              type="button"
              aria-label="Monter la cible"
              onClick={() => nudgeTarget(1)}
              className="h-7 w-7 rounded-md bg-arena-850 text-chalk hover:bg-arena-800"
            >
              +
            </button>
          </div>
        </div>

        <div className="px-1 pt-9 pb-9">
          <div
            ref={slider}
            role="slider"
            tabIndex={0}
            aria-label="Valeur de la jauge au relâché"
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={simValue}
            onPointerDown={onPointerDown}
            onKeyDown={onKeyDown}
            className="relative h-14 cursor-ew-resize touch-none rounded-md border border-chalk/25 bg-arena-950/85 outline-none select-none focus-visible:ring-2 focus-visible:ring-dunk-500"
          >
            <div className="absolute inset-0 overflow-hidden rounded-md">
              {bands.map((b) => {
                const span = bandSpan(simTarget, b.bound);
                const dim = highlight !== null && highlight !== b.tier;
                const lit = highlight === b.tier;
                return (
                  <div
                    key={b.tier}
                    data-testid={`band-${b.tier}`}
                    className="absolute inset-y-0 transition-[opacity,filter] duration-200"
                    style={{
                      left: `${span.left}%`,
                      width: `${span.width}%`,
                      background: b.color,
                      opacity: dim ? b.opacity * 0.35 : b.opacity,
                      filter: lit ? 'saturate(1.5) brightness(1.2)' : undefined,
                    }}
                  />
                );
              })}
              {Array.from({ length: 19 }, (_, i) => (i + 1) * 5).map((p) => (
                <div key={p} className="absolute inset-y-0 w-px bg-chalk/10" style={{ left: `${p}%` }} />
              ))}
            </div>
            <div
              className="pointer-events-none absolute inset-y-0 w-[2px] -translate-x-1/2 bg-chalk shadow-[0_0_10px_rgba(245,240,230,.9)]"
              style={{ left: `${simTarget}%` }}
            >
              <span className="display tnum absolute -top-6 left-1/2 -translate-x-1/2 text-[14px] text-chalk">
                {simTarget}
              </span>
            </div>
            <div
              data-testid="sim-needle"
              className="pointer-events-none absolute top-1/2 w-[5px] -translate-x-1/2 -translate-y-1/2 rounded-full transition-[height] duration-150"
              style={{
                left: `${simValue}%`,
                height: dragging ? '112%' : '100%',
                background: tier.color,
                boxShadow: `0 0 14px ${tier.color}`,
              }}
            >
              <span
                className="display tnum absolute -bottom-7 left-1/2 -translate-x-1/2 text-[14px]"
                style={{ color: tier.color }}
              >
                {simValue}
              </span>
            </div>
          </div>
        </div>

        <div
          className="rounded-xl border p-4 sm:p-5"
          style={{ borderColor: `${tier.color}66`, background: `${tier.color}14` }}
          data-testid="sim-result"
          aria-live="polite"
        >
          <div className="flex flex-col gap-2 sm:flex-row sm:items-end sm:justify-between">
            <div>
              <div className="text-[10px] font-semibold tracking-[0.25em] text-chalk-dim/70 uppercase">
                Écart avec la cible
              </div>
              <div className="display tnum mt-1 text-[44px] text-chalk" data-testid="sim-gap">
                {gap}%
              </div>
            </div>
            <div className="sm:text-right">
              <div className="display display-wrap text-[26px]" style={{ color: tier.color }} data-testid="sim-tier">
                {tier.label}
              </div>
              <div className="mt-1 text-sm text-chalk">{frenchText(tier.verdict)}</div>
            </div>
          </div>
          <div className="mt-3 text-sm font-semibold text-gold">{tier.points}</div>
          <div className="mt-1 text-sm text-chalk-dim">{frenchText(tier.effect)}</div>
        </div>
        <p className="mt-4 text-xs leading-relaxed text-chalk-dim/80">
          <Fr>
            Sur le vrai terrain, l'aiguille balaie la jauge en continu pendant que vous tirez le ballon : le relâché
            fige sa position. Ici, elle ne bouge que sous votre doigt, pour apprendre les fenêtres à votre rythme.
          </Fr>
        </p>
      </div>

      <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-1">
        {gaugeTiers.map((t, i) => {
          const current = t.id === tier.id;
          return (
            <button
              key={t.id}
              type="button"
              data-testid={`tier-${t.id}`}
              onMouseEnter={() => setHighlight(t.id)}
              onMouseLeave={() => setHighlight(null)}
              onFocus={() => setHighlight(t.id)}
              onBlur={() => setHighlight(null)}
              onClick={() => {
                soundEngine.play('ui');
                setSimValue(cardValue(simTarget, t));
              }}
              className="group rounded-xl border p-4 text-left transition-colors hover:bg-arena-850"
              style={{
                borderColor: current ? `${t.color}88` : '#232e3dcc',
                background: current ? `${t.color}12` : '#0e121acc',
              }}
            >
              <div className="flex items-baseline justify-between gap-3">
                <span className="display tnum text-[15px]" style={{ color: t.color }}>
                  {boundText(t)}
                </span>
                <span className="display text-[13px] text-arena-500">{String(i + 1).padStart(2, '0')}</span>
              </div>
              <div className="display display-wrap mt-2 text-[24px] text-chalk">{t.label}</div>
              <div className="mt-1.5 text-xs leading-relaxed text-chalk-dim">{frenchText(t.effect)}</div>
              <div className="mt-3 h-1 overflow-hidden rounded-full bg-arena-800">
                <div
                  className="h-full rounded-full"
                  style={{ width: `${t.bound === null ? 100 : (t.bound / 15) * 100}%`, background: t.color }}
                />
              </div>
            </button>
          );
        })}
      </div>
    </div>
  );
}
