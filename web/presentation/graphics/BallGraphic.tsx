// The ball: the element the frame loop moves, turns and scales. Label and name chip turn with it.
import { useLayoutEffect, useRef, type Ref, type RefObject } from 'react';
import { fileBadge, formatSize } from '../../session/fileBadges';
import { NAME_CHIP } from '../../court/geometry';
import type { FileItem } from '../../session/types';
import type { ColorMode } from '../../court/modes';
import { dropShadows, paintDropShadows, svgPicture } from './dropShadowPaint';

export interface BallGraphicProps {
  file: FileItem | null;
  radius: number;
  aiming: boolean;
  colorMode?: ColorMode;
  /** The name chip's widest, from the court's layout (`chipW`). */
  chipWidth?: number;
  ref?: Ref<HTMLDivElement>;
}

const icePulse = 'hs-ice-pulse 1.3s ease-in-out infinite';
const seams = ['M50 3 V97', 'M3 50 H97', 'M16 16 Q50 50 16 84', 'M84 16 Q50 50 84 84'];

export function aimRingStroke(mode: ColorMode, aiming: boolean): string {
  if (mode === 'ice') return '#d6f6ff';
  return aiming ? '#f6c453' : 'transparent';
}

export function ballLabelSize(radius: number): number {
  return Math.max(10, 0.42 * radius);
}

const BALL_SHADOW = dropShadows('drop-shadow(0 10px 16px rgba(0,0,0,.55))');
const CHIP_SHADOW = { x: 0, y: 8, blur: 20, color: 'rgba(0,0,0,.55)' };
/** Room around the ball and the name chip for their shadows, in CSS pixels. */
const SHADOW_PAD = 40;

function shadowRatio(): number {
  return Math.min(2, (typeof window !== 'undefined' && window.devicePixelRatio) || 1);
}

/** Sizes `canvas` to a box `w` × `h` CSS pixels widened by SHADOW_PAD on every side. */
function fitShadow(canvas: HTMLCanvasElement, w: number, h: number, ratio: number) {
  canvas.width = Math.ceil((w + 2 * SHADOW_PAD) * ratio);
  canvas.height = Math.ceil((h + 2 * SHADOW_PAD) * ratio);
  canvas.style.width = `${w + 2 * SHADOW_PAD}px`;
  canvas.style.height = `${h + 2 * SHADOW_PAD}px`;
  return canvas.getContext('2d');
}

/**
 * The ball's drop shadow, painted once per size and look into a canvas under it: the ball turns
 * and moves every frame, and a filter would be computed again each time.
 */
function useBallShadow(
  svg: RefObject<SVGSVGElement | null>,
  canvas: RefObject<HTMLCanvasElement | null>,
  size: number,
  ice: boolean,
) {
  useLayoutEffect(() => {
    const from = svg.current;
    const to = canvas.current;
    if (!from || !to) return;
    const ratio = shadowRatio();
    const ctx = fitShadow(to, size, size, ratio);
    if (!ctx) return;
    let stale = false;
    const view = { x: 0, y: 0, w: 100, h: 100 };
    // Cast by the ball at rest: the aiming ring is drawn only while aiming, except in ice.
    svgPicture(from, view, (size / 100) * ratio, (copy) => {
      if (!ice) copy.querySelector('[data-testid=aim-ring]')?.setAttribute('stroke', 'transparent');
    })
      .then((img) => {
        if (stale) return;
        const box = { x: SHADOW_PAD * ratio, y: SHADOW_PAD * ratio, w: size * ratio, h: size * ratio };
        paintDropShadows(ctx, img, box, BALL_SHADOW, ratio);
      })
      .catch(() => {});
    return () => {
      stale = true;
    };
  }, [svg, canvas, size, ice]);
}

/**
 * The name chip's box shadow, painted into a canvas around it once per chip size. Like a box
 * shadow it is cut away under the chip's own box.
 */
function useChipShadow(
  chip: RefObject<HTMLDivElement | null>,
  canvas: RefObject<HTMLCanvasElement | null>,
  id: string | undefined,
) {
  useLayoutEffect(() => {
    const box = chip.current;
    const to = canvas.current;
    if (!box || !to) return;
    const paint = () => {
      const w = box.offsetWidth;
      const h = box.offsetHeight;
      const ratio = shadowRatio();
      const ctx = fitShadow(to, w, h, ratio);
      if (!ctx) return;
      const rect = (c: CanvasRenderingContext2D) => {
        c.beginPath();
        c.roundRect(SHADOW_PAD * ratio, SHADOW_PAD * ratio, w * ratio, h * ratio, 3 * ratio);
      };
      ctx.save();
      ctx.shadowColor = CHIP_SHADOW.color;
      ctx.shadowBlur = CHIP_SHADOW.blur * ratio;
      ctx.shadowOffsetY = CHIP_SHADOW.y * ratio;
      const far = to.width + 64;
      ctx.shadowOffsetX = far;
      ctx.translate(-far, 0);
      rect(ctx);
      ctx.fill();
      ctx.restore();
      ctx.globalCompositeOperation = 'destination-out';
      rect(ctx);
      ctx.fill();
    };
    paint();
    if (typeof ResizeObserver === 'undefined') return;
    const ro = new ResizeObserver(paint);
    ro.observe(box);
    return () => ro.disconnect();
  }, [chip, canvas, id]);
}

export function BallGraphic({
  file,
  radius,
  aiming,
  colorMode = 'normal',
  chipWidth = NAME_CHIP.maxW,
  ref,
}: BallGraphicProps) {
  const ice = colorMode === 'ice';
  const size = 2 * radius;
  const badge = file ? fileBadge(file.ext) : null;
  const svg = useRef<SVGSVGElement>(null);
  const ballShadow = useRef<HTMLCanvasElement>(null);
  const chip = useRef<HTMLDivElement>(null);
  const chipShadow = useRef<HTMLCanvasElement>(null);
  useBallShadow(svg, ballShadow, size, ice);
  useChipShadow(chip, chipShadow, file?.id);
  return (
    <div
      ref={ref}
      aria-hidden="true"
      data-testid="ball"
      style={{
        position: 'absolute',
        left: 0,
        top: 0,
        width: size,
        height: size,
        marginLeft: -radius,
        marginTop: -radius,
        willChange: 'transform',
      }}
    >
      {ice && (
        <>
          <div
            className="absolute inset-0 rounded-full"
            data-calm-still=""
            style={{
              background:
                'radial-gradient(circle, rgba(111,211,255,.65) 0%, rgba(168,236,255,.22) 48%, transparent 72%)',
              filter: 'blur(11px)',
              animation: icePulse,
            }}
          />
          <div
            className="absolute inset-0 rounded-full border-[2.5px] border-sky-200/90"
            data-calm-still=""
            style={{ animation: icePulse }}
          />
        </>
      )}
      <canvas
        ref={ballShadow}
        aria-hidden="true"
        style={{ position: 'absolute', left: -SHADOW_PAD, top: -SHADOW_PAD, pointerEvents: 'none' }}
      />
      <svg
        ref={svg}
        viewBox="0 0 100 100"
        width={size}
        height={size}
        style={{
          position: 'absolute',
          inset: 0,
          overflow: 'visible',
        }}
        aria-hidden="true"
      >
        <defs>
          <radialGradient id="hs-ball" cx="34%" cy="28%" r="78%">
            <stop offset="0%" stopColor="#ffa869" />
            <stop offset="42%" stopColor="#ef6528" />
            <stop offset="100%" stopColor="#a52f0d" />
          </radialGradient>
          <radialGradient id="hs-ball-ice" cx="34%" cy="28%" r="80%">
            <stop offset="0%" stopColor="#ebfcff" />
            <stop offset="42%" stopColor="#5ec8ff" />
            <stop offset="100%" stopColor="#14679e" />
          </radialGradient>
        </defs>
        <circle
          cx={50}
          cy={50}
          r={47}
          fill={ice ? 'url(#hs-ball-ice)' : 'url(#hs-ball)'}
          style={{ transition: 'fill .28s' }}
        />
        <circle
          cx={50}
          cy={50}
          r={47}
          fill="none"
          stroke={ice ? '#0b4166' : '#6d1e06'}
          strokeWidth={1.6}
          opacity={0.6}
        />
        <g stroke={ice ? '#0a3654' : '#3d1204'} strokeWidth={2.6} opacity={0.85} strokeLinecap="round" fill="none">
          {seams.map((d) => (
            <path key={d} d={d} />
          ))}
        </g>
        <ellipse cx={34} cy={28} rx={13} ry={8} fill="#fff" opacity={ice ? 0.45 : 0.16} transform="rotate(-28 34 28)" />
        <circle
          cx={50}
          cy={50}
          r={47}
          fill="none"
          strokeWidth={3}
          stroke={aimRingStroke(colorMode, aiming)}
          style={{ transition: 'stroke .18s' }}
          data-testid="aim-ring"
        />
      </svg>
      {file && badge && (
        <>
          <div
            className="display pointer-events-none absolute inset-0 flex items-center justify-center font-black tracking-tight text-white/95"
            style={{ fontSize: ballLabelSize(radius), textShadow: '0 2px 5px rgba(0,0,0,.55)' }}
          >
            {badge.label}
          </div>
          <div
            className="pointer-events-none absolute"
            style={{ left: '50%', bottom: 'calc(100% + 8px)', width: 'max-content', transform: 'translateX(-50%)' }}
          >
            <div
              key={file.id}
              ref={chip}
              data-testid="name-chip"
              data-id={file.id}
              className="anim-pop relative flex items-center gap-1.5 rounded-[3px] border border-arena-600/80 bg-arena-950/92 px-2 py-1"
              style={{ maxWidth: chipWidth }}
            >
              <canvas
                ref={chipShadow}
                aria-hidden="true"
                className="pointer-events-none absolute"
                style={{ left: -SHADOW_PAD - 1, top: -SHADOW_PAD - 1 }}
              />
              <span className="h-2.5 w-2.5 shrink-0 rounded-[1px]" style={{ background: badge.bg }} />
              <span className="min-w-0 truncate text-[10px] font-medium text-chalk/90 sm:text-[11px]">
                {file.name}.{file.ext}
              </span>
              <span className="tnum ml-auto shrink-0 text-[9px] text-chalk-dim/70">{formatSize(file.sizeKb)}</span>
            </div>
          </div>
        </>
      )}
    </div>
  );
}
