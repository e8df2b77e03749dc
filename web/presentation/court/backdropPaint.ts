// The court's still layers drawn once into bitmaps. In software painting every frame repaints
// whatever lies under a moving thing (the ball, the particles, the light sweep); the still layers
// as gradients, a blurred and masked dot pattern and an inset shadow cost many times what a
// bitmap's copy does, so they are drawn here once per layout and colour mode.
import type { CourtGeometry } from '../../court/geometry';
import type { ColorMode } from '../../court/modes';
import { releaseCanvas } from '../releaseCanvas';

type Ctx = CanvasRenderingContext2D;

/** A gradient stop: offset along the gradient, straight red, green, blue (0–255) and alpha. */
interface Stop {
  at: number;
  rgba: [number, number, number, number];
}

/**
 * Adds `stops` to `grad` as the page's own gradients blend them: in premultiplied colour, so
 * that a colour fading towards another of different strength does not lighten midway. The
 * canvas blends straight colour, so each span gets stops of its own in between.
 */
function addStops(grad: CanvasGradient, stops: Stop[]) {
  const steps = 8;
  const css = ([r, g, b, a]: number[]) => `rgba(${Math.round(r)},${Math.round(g)},${Math.round(b)},${a.toFixed(4)})`;
  grad.addColorStop(stops[0].at, css(stops[0].rgba));
  for (let i = 1; i < stops.length; i++) {
    const [a, b] = [stops[i - 1], stops[i]];
    for (let k = 1; k <= steps; k++) {
      const t = k / steps;
      const alpha = a.rgba[3] + (b.rgba[3] - a.rgba[3]) * t;
      const channel = (c: number) =>
        alpha > 0 ? (a.rgba[c] * a.rgba[3] * (1 - t) + b.rgba[c] * b.rgba[3] * t) / alpha : b.rgba[c];
      grad.addColorStop(a.at + (b.at - a.at) * t, css([channel(0), channel(1), channel(2), alpha]));
    }
  }
}

/**
 * An elliptical radial gradient over the box `w × h`: centre at (`cx`, `cy`), radii `rx`, `ry`
 * (fractions of the box), stops along the ray. The last colour fades to its own hue.
 */
function ellipse(ctx: Ctx, w: number, h: number, cx: number, cy: number, rx: number, ry: number, stops: Stop[]) {
  const sx = rx * w;
  const sy = ry * h;
  ctx.save();
  ctx.translate(cx * w, cy * h);
  ctx.scale(1, sy / sx);
  const grad = ctx.createRadialGradient(0, 0, 0, 0, 0, sx);
  addStops(grad, stops);
  ctx.fillStyle = grad;
  const reach = Math.max(w, h) * 4;
  ctx.fillRect(-reach, -reach * (sx / sy), 2 * reach, 2 * reach * (sx / sy));
  ctx.restore();
}

/** The two lights from above. */
function light(ctx: Ctx, w: number, h: number) {
  ellipse(ctx, w, h, 0.78, 0.06, 0.38, 0.34, [
    { at: 0, rgba: [111, 211, 255, 0.1] },
    { at: 0.7, rgba: [111, 211, 255, 0] },
  ]);
  ellipse(ctx, w, h, 0.5, -0.06, 0.6, 0.42, [
    { at: 0, rgba: [255, 238, 200, 0.16] },
    { at: 0.7, rgba: [255, 238, 200, 0] },
  ]);
}

// The haze: two grids of soft dots (white on 13 × 11, warm on 17 × 13 shifted by 6, 5), blurred by
// 2.4 px. Both grids repeat over 221 × 143 px, so one such tile, blurred with wrap-around, is the
// whole pattern.
const TILE_W = 13 * 17;
const TILE_H = 11 * 13;
const HAZE_BLUR = 2.4;

interface DotGrid {
  w: number;
  h: number;
  ox: number;
  oy: number;
  rgb: [number, number, number];
  alpha: number;
}

const hazeGrids: DotGrid[] = [
  // Under
  { w: 17, h: 13, ox: 6, oy: 5, rgb: [234, 90, 36], alpha: 0.18 },
  // Over
  { w: 13, h: 11, ox: 0, oy: 0, rgb: [255, 255, 255], alpha: 0.22 },
];

/** A dot's coverage at distance `d`: full to 1.6 px, gone at 2 px. */
function dotCover(d: number): number {
  if (d <= 1.6) return 1;
  if (d >= 2) return 0;
  return (2 - d) / 0.4;
}

function gaussianKernel(sigma: number): Float32Array {
  const r = Math.ceil(3 * sigma);
  const k = new Float32Array(2 * r + 1);
  let sum = 0;
  for (let i = -r; i <= r; i++) sum += k[i + r] = Math.exp(-(i * i) / (2 * sigma * sigma));
  for (let i = 0; i < k.length; i++) k[i] /= sum;
  return k;
}

/** Premultiplied RGBA of the blurred haze tile at `ratio` device pixels per CSS pixel. */
export function hazeTile(ratio: number): { w: number; h: number; data: Uint8ClampedArray<ArrayBuffer> } {
  const w = Math.round(TILE_W * ratio);
  const h = Math.round(TILE_H * ratio);
  const px = new Float32Array(w * h * 4);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const cx = (x + 0.5) / ratio;
      const cy = (y + 0.5) / ratio;
      let r = 0;
      let g = 0;
      let b = 0;
      let a = 0;
      for (const grid of hazeGrids) {
        // Distance to the nearest dot centre of this grid (centres in the middle of each cell).
        const lx = (((cx - grid.ox) % grid.w) + grid.w) % grid.w;
        const ly = (((cy - grid.oy) % grid.h) + grid.h) % grid.h;
        const d = Math.hypot(lx - grid.w / 2, ly - grid.h / 2);
        const ca = grid.alpha * dotCover(d);
        // `over` the layers drawn so far, premultiplied.
        r = grid.rgb[0] * ca + r * (1 - ca);
        g = grid.rgb[1] * ca + g * (1 - ca);
        b = grid.rgb[2] * ca + b * (1 - ca);
        a = ca + a * (1 - ca);
      }
      const i = (y * w + x) * 4;
      px[i] = r;
      px[i + 1] = g;
      px[i + 2] = b;
      px[i + 3] = a;
    }
  }
  const k = gaussianKernel(HAZE_BLUR * ratio);
  const r = (k.length - 1) / 2;
  const tmp = new Float32Array(px.length);
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++)
      for (let c = 0; c < 4; c++) {
        let s = 0;
        for (let j = -r; j <= r; j++) s += k[j + r] * px[(y * w + ((x + j + w) % w)) * 4 + c];
        tmp[(y * w + x) * 4 + c] = s;
      }
  const data = new Uint8ClampedArray(px.length);
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) {
      let sr = 0;
      let sg = 0;
      let sb = 0;
      let sa = 0;
      for (let j = -r; j <= r; j++) {
        const o = (((y + j + h) % h) * w + x) * 4;
        const f = k[j + r];
        sr += f * tmp[o];
        sg += f * tmp[o + 1];
        sb += f * tmp[o + 2];
        sa += f * tmp[o + 3];
      }
      // ImageData holds straight colour.
      const i = (y * w + x) * 4;
      data[i] = sa > 0 ? sr / sa : 0;
      data[i + 1] = sa > 0 ? sg / sa : 0;
      data[i + 2] = sa > 0 ? sb / sa : 0;
      data[i + 3] = Math.round(sa * 255);
    }
  return { w, h, data };
}

let tileCache: { ratio: number; canvas: HTMLCanvasElement } | null = null;

function hazeTileCanvas(ratio: number): HTMLCanvasElement | null {
  if (tileCache?.ratio === ratio) return tileCache.canvas;
  const t = hazeTile(ratio);
  const canvas = document.createElement('canvas');
  canvas.width = t.w;
  canvas.height = t.h;
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  ctx.putImageData(new ImageData(t.data, t.w, t.h), 0, 0);
  tileCache = { ratio, canvas };
  return canvas;
}

/**
 * Works out the haze tile ahead of time (tens of milliseconds of arithmetic), so that the first
 * court the program shows does not wait for it.
 */
export function prepareHaze() {
  hazeTileCanvas(backdropPixelRatio());
}

/** The backdrop's bitmaps follow the screen's density up to twice the page's pixels. */
export function backdropPixelRatio(): number {
  return Math.min(2, window.devicePixelRatio || 1);
}

/** Normal distribution function, for the blur's fade at the haze's edges. */
function phi(z: number): number {
  // Abramowitz–Stegun 7.1.26 on erf.
  const x = Math.abs(z) / Math.SQRT2;
  const t = 1 / (1 + 0.3275911 * x);
  const erf =
    1 -
    ((((1.061405429 * t - 1.453152027) * t + 1.421413741) * t - 0.284496736) * t + 0.254829592) * t * Math.exp(-x * x);
  return 0.5 * (1 + (z < 0 ? -erf : erf));
}

/** The haze over the top 42 % of the court, fading downwards, at half strength. */
function haze(ctx: Ctx, w: number, h: number, ratio: number) {
  const tile = hazeTileCanvas(ratio);
  if (!tile) return;
  const hh = Math.round(0.42 * h * ratio) / ratio;
  const layer = document.createElement('canvas');
  layer.width = Math.ceil(w * ratio);
  layer.height = Math.ceil(hh * ratio);
  const lc = layer.getContext('2d');
  if (!lc) return;
  // The pattern in device pixels, from the layer's corner.
  const pattern = lc.createPattern(tile, 'repeat');
  if (!pattern) return;
  lc.fillStyle = pattern;
  lc.fillRect(0, 0, layer.width, layer.height);
  lc.setTransform(ratio, 0, 0, ratio, 0, 0);
  lc.globalCompositeOperation = 'destination-in';
  // Past its box the blur spreads nothing: it fades within a few pixels of the top and the sides.
  const reach = 3 * HAZE_BLUR;
  const edge = (x0: number, y0: number, x1: number, y1: number) => {
    const g = lc.createLinearGradient(x0, y0, x1, y1);
    for (let i = 0; i <= 6; i++) g.addColorStop(i / 6, `rgba(0,0,0,${phi((i / 6) * 3).toFixed(4)})`);
    return g;
  };
  lc.fillStyle = edge(0, 0, 0, reach);
  lc.fillRect(0, 0, w, hh);
  lc.fillStyle = edge(0, 0, reach, 0);
  lc.fillRect(0, 0, w, hh);
  lc.fillStyle = edge(w, 0, w - reach, 0);
  lc.fillRect(0, 0, w, hh);
  const mask = lc.createLinearGradient(0, 0, 0, hh);
  addStops(mask, [
    { at: 0, rgba: [0, 0, 0, 1] },
    { at: 0.55, rgba: [0, 0, 0, 0.5] },
    { at: 1, rgba: [0, 0, 0, 0] },
  ]);
  lc.fillStyle = mask;
  lc.fillRect(0, 0, w, hh);
  ctx.save();
  ctx.globalAlpha = 0.5;
  ctx.drawImage(layer, 0, 0, w, hh);
  ctx.restore();
  releaseCanvas(layer);
}

/** The floor: wood, its boards and grain, the shadow the court casts on it, its sheen. */
function floor(ctx: Ctx, w: number, h: number, ratio: number) {
  // The floor's top edge falls on a device pixel, as the page lays out boxes.
  const top = Math.round((h - 0.16 * h) * ratio) / ratio;
  const fh = h - top;
  ctx.save();
  ctx.beginPath();
  ctx.rect(0, top, w, fh);
  ctx.clip();
  const wood = ctx.createLinearGradient(0, top, 0, h);
  wood.addColorStop(0, '#c98a48');
  wood.addColorStop(0.46, '#a86c33');
  wood.addColorStop(1, '#7e4d21');
  ctx.fillStyle = wood;
  ctx.fillRect(0, top, w, fh);
  // Grain: a dark line every 9 px from the bottom up.
  ctx.fillStyle = '#00000012';
  for (let y = h - 1; y > top - 1; y -= 9) ctx.fillRect(0, y, w, 1);
  // Boards: a dark and a light edge every 46 px.
  for (let x = 0; x < w; x += 46) {
    ctx.fillStyle = '#00000029';
    ctx.fillRect(x, top, 2, fh);
    ctx.fillStyle = '#ffffff0a';
    ctx.fillRect(x + 2, top, 2, fh);
  }
  // The shadow inside its top edge: what lies outside the floor, moved 14 px down and blurred.
  ctx.shadowColor = 'rgba(0,0,0,.55)';
  // Shadows are measured in device pixels, whatever the transform.
  ctx.shadowBlur = 26 * ratio;
  ctx.shadowOffsetX = 0;
  ctx.shadowOffsetY = 14 * ratio;
  ctx.beginPath();
  ctx.rect(-200, top - 200, w + 400, fh + 400);
  ctx.rect(0, top, w, fh);
  ctx.fillStyle = '#000';
  ctx.fill('evenodd');
  ctx.shadowColor = 'transparent';
  const sheen = ctx.createLinearGradient(0, top, 0, h);
  addStops(sheen, [
    { at: 0, rgba: [255, 220, 170, 0.22] },
    { at: 1, rgba: [0, 0, 0, 0.35] },
  ]);
  ctx.fillStyle = sheen;
  ctx.fillRect(0, top, w, fh);
  ctx.restore();
}

/** The floor line, the three-point arc, the key's ellipse under the hoop and the shooting mark. */
function lines(ctx: Ctx, g: CourtGeometry, w: number, h: number) {
  const { rim, rest, floorY, hoopW } = g;
  ctx.save();
  ctx.scale(w / g.w, h / g.h);
  ctx.strokeStyle = '#f5f0e6';
  ctx.lineWidth = 2;
  const stroke = (alpha: number, path: () => void) => {
    ctx.globalAlpha = alpha;
    ctx.beginPath();
    path();
    ctx.stroke();
  };
  stroke(0.32, () => {
    ctx.moveTo(0, floorY);
    ctx.lineTo(g.w, floorY);
  });
  stroke(0.2, () => {
    ctx.moveTo(g.w, floorY - 2);
    ctx.quadraticCurveTo(rim.x, floorY - 0.145 * g.h, Math.max(0, rim.x - 0.3 * g.w), floorY - 2);
  });
  stroke(0.13, () => ctx.ellipse(rim.x, floorY + 7, 0.44 * hoopW, 0.026 * g.h, 0, 0, Math.PI * 2));
  ctx.setLineDash([3, 5]);
  stroke(0.1, () => {
    ctx.moveTo(rest.x, floorY);
    ctx.lineTo(rest.x, floorY + 0.03 * g.h);
  });
  ctx.restore();
}

/** The colour modes' tints over the whole court. */
function tint(ctx: Ctx, w: number, h: number, mode: ColorMode) {
  if (mode === 'ice') {
    ellipse(ctx, w, h, 0.24, 0.72, 0.6, 0.5, [
      { at: 0, rgba: [111, 211, 255, 0.12] },
      { at: 0.7, rgba: [111, 211, 255, 0] },
    ]);
    ellipse(ctx, w, h, 0.78, 0.34, 0.65, 0.55, [
      { at: 0, rgba: [94, 200, 255, 0.18] },
      { at: 0.72, rgba: [94, 200, 255, 0] },
    ]);
  } else if (mode === 'sunset') {
    ellipse(ctx, w, h, 0.78, 0.34, 0.58, 0.52, [
      { at: 0, rgba: [255, 77, 184, 0.2] },
      { at: 0.45, rgba: [255, 138, 31, 0.08] },
      { at: 0.74, rgba: [255, 138, 31, 0] },
    ]);
  }
}

/** Sizes `canvas` for a court of `w × h` CSS pixels and clears it; null without a 2D context. */
function prepare(canvas: HTMLCanvasElement, w: number, h: number, ratio: number): Ctx | null {
  canvas.width = Math.max(1, Math.ceil(w * ratio));
  canvas.height = Math.max(1, Math.ceil(h * ratio));
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  return ctx;
}

/** What lies under the light sweep: the haze and the lights. */
export function paintUnderSweep(canvas: HTMLCanvasElement, g: CourtGeometry, ratio: number) {
  const ctx = prepare(canvas, g.w, g.h, ratio);
  if (!ctx) return;
  haze(ctx, g.w, g.h, ratio);
  light(ctx, g.w, g.h);
}

/** What lies over it: the floor, the lines, the mode's tint. */
export function paintOverSweep(canvas: HTMLCanvasElement, g: CourtGeometry, mode: ColorMode, ratio: number) {
  const ctx = prepare(canvas, g.w, g.h, ratio);
  if (!ctx) return;
  floor(ctx, g.w, g.h, ratio);
  lines(ctx, g, g.w, g.h);
  tint(ctx, g.w, g.h, mode);
}
