// The hoop's drop shadow or coloured glow, under its unfiltered strokes: painted into canvases once
// per size and mode from a picture of the hoop as it stands. The sunset glow's changing colours are
// cross-faded between its painted key colours.
import { useLayoutEffect, useRef, type CSSProperties, type RefObject } from 'react';
import type { ColorMode } from '../../court/modes';
import { dropShadows, paintDropShadows, svgPicture } from './dropShadowPaint';

/** The hoop's picture reaches past its 240 × 300 frame: the supports go up to -64. */
const VIEW = { x: -20, y: -80, w: 280, h: 360 };
/** Room around the picture for the widest glow, in CSS pixels. */
const PAD = 100;

/** The sunset glow's key frames (at 0 %, 34 % and 67 % of its cycle). */
const SUNSET_GLOWS = [
  'drop-shadow(0 0 28px #ff2438eb) drop-shadow(0 0 54px #ff4db88c)',
  'drop-shadow(0 0 30px #ff4db8f2) drop-shadow(0 0 56px #ff8a1f99)',
  'drop-shadow(0 0 30px #ff8a1ff2) drop-shadow(0 0 56px #ff243894)',
].map(dropShadows);

export function hoopFilter(mode: ColorMode, lit: boolean): string | undefined {
  if (mode === 'ice') return 'drop-shadow(0 0 32px rgba(94,200,255,.92)) drop-shadow(0 0 14px rgba(214,246,255,.65))';
  if (mode === 'sunset') return undefined; // cross-faded between SUNSET_GLOWS
  return lit ? 'drop-shadow(0 0 26px rgba(67,227,155,.55))' : 'drop-shadow(0 18px 26px rgba(0,0,0,.5))';
}

function glowRatio(): number {
  return Math.min(2, (typeof window !== 'undefined' && window.devicePixelRatio) || 1);
}

interface Frame {
  k: number;
  ratio: number;
  w: number;
  h: number;
  box: { x: number; y: number; w: number; h: number };
}

function fit(canvas: HTMLCanvasElement | null, f: Frame): CanvasRenderingContext2D | null {
  if (!canvas) return null;
  canvas.width = f.w;
  canvas.height = f.h;
  return canvas.getContext('2d');
}

export interface HoopGlowProps {
  hoop: RefObject<SVGSVGElement | null>;
  width: number;
  left: number;
  top: number;
  lit: boolean;
  mode: ColorMode;
}

export function HoopGlow({ hoop, width, left, top, lit, mode }: HoopGlowProps) {
  const shadows = [useRef<HTMLCanvasElement>(null), useRef<HTMLCanvasElement>(null), useRef<HTMLCanvasElement>(null)];
  const k = width / 240;
  const cssW = k * VIEW.w + 2 * PAD;
  const cssH = k * VIEW.h + 2 * PAD;

  useLayoutEffect(() => {
    const svg = hoop.current;
    const probe = shadows[0].current?.getContext('2d');
    if (!svg || !probe) return;
    let stale = false;
    const ratio = glowRatio();
    const f: Frame = {
      k,
      ratio,
      w: Math.ceil(cssW * ratio),
      h: Math.ceil(cssH * ratio),
      box: { x: PAD * ratio, y: PAD * ratio, w: VIEW.w * k * ratio, h: VIEW.h * k * ratio },
    };
    const picture = (rimWidth: string) =>
      svgPicture(svg, VIEW, k * ratio, (copy) =>
        copy.querySelector('[data-testid=rim]')?.setAttribute('stroke-width', rimWidth),
      );
    const paint = async () => {
      if (mode === 'normal') {
        const [unlit, litUp] = await Promise.all([picture('6.5'), picture('8')]);
        if (stale) return;
        const a = fit(shadows[0].current, f);
        const b = fit(shadows[1].current, f);
        if (a) paintDropShadows(a, unlit, f.box, dropShadows(hoopFilter('normal', false)!), ratio);
        if (b) paintDropShadows(b, litUp, f.box, dropShadows(hoopFilter('normal', true)!), ratio);
        return;
      }
      const img = await picture('8');
      if (stale) return;
      const chains = mode === 'ice' ? [dropShadows(hoopFilter('ice', false)!)] : SUNSET_GLOWS;
      chains.forEach((chain, i) => {
        const ctx = fit(shadows[i].current, f);
        if (ctx) paintDropShadows(ctx, img, f.box, chain, ratio);
      });
    };
    paint().catch(() => {});
    return () => {
      stale = true;
    };
    // The refs are stable; the picture follows the hoop's size and mode.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [hoop, mode, k, cssW, cssH]);

  const layer = (ref: RefObject<HTMLCanvasElement | null>, i: number, className?: string, style?: CSSProperties) => (
    <canvas
      key={i}
      ref={ref}
      className={className}
      style={{ position: 'absolute', inset: 0, width: cssW, height: cssH, ...style }}
    />
  );
  const box: CSSProperties = {
    position: 'absolute',
    left: left + k * VIEW.x - PAD,
    top: top + k * VIEW.y - PAD,
    width: cssW,
    height: cssH,
    pointerEvents: 'none',
  };
  if (mode === 'normal') {
    return (
      <div key={mode} aria-hidden="true" data-testid="hoop-glow" data-mode={mode} className="anim-glow-in" style={box}>
        {layer(shadows[0], 0, undefined, { opacity: lit ? 0 : 1, transition: 'opacity .3s' })}
        {layer(shadows[1], 1, undefined, { opacity: lit ? 1 : 0, transition: 'opacity .3s' })}
      </div>
    );
  }
  if (mode === 'ice') {
    return (
      <div key={mode} aria-hidden="true" data-testid="hoop-glow" data-mode={mode} className="anim-glow-in" style={box}>
        {layer(shadows[0], 0)}
      </div>
    );
  }
  // Cross-fades whose weights add up to one, added rather than laid over each other: in between two
  // key colours the glow is their mix, as the animated filter's was.
  return (
    <div key={mode} aria-hidden="true" data-testid="hoop-glow" data-mode={mode} className="anim-glow-in" style={box}>
      <div className="absolute inset-0 isolate">{shadows.map((ref, i) => layer(ref, i, `sunset-glow-${i}`))}</div>
    </div>
  );
}
