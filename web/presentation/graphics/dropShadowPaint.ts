// Drop shadows and glows painted once into canvases. In software painting a CSS blur is computed
// again every time anything moving overlaps the blurred element; a canvas holding the same pixels
// is only copied.

export interface DropShadow {
  x: number;
  y: number;
  blur: number;
  color: string;
}

const SHADOW = /drop-shadow\((-?[\d.]+)(?:px)? (-?[\d.]+)(?:px)? ([\d.]+)px (#[0-9a-f]+|rgba?\([^)]*\))\)/gi;

/** The drop shadows of a CSS filter chain, first applied first. */
export function dropShadows(filter: string): DropShadow[] {
  return [...filter.matchAll(SHADOW)].map((m) => ({ x: +m[1], y: +m[2], blur: +m[3], color: m[4] }));
}

type Source = HTMLImageElement | HTMLCanvasElement;

function blank(like: HTMLCanvasElement): HTMLCanvasElement {
  const c = document.createElement('canvas');
  c.width = like.width;
  c.height = like.height;
  return c;
}

/**
 * Paints into `ctx` only the shadow `s` that `source`, drawn at (x, y) with size (w, h), casts.
 * Lengths are in canvas pixels times `scale`; a canvas shadow's blur is the same Gaussian (half the
 * blur length as deviation) as a CSS drop shadow's. The source is drawn far off the canvas so that
 * only its shadow, moved back by the offset, lands on it.
 */
export function paintShadowOnly(
  ctx: CanvasRenderingContext2D,
  source: Source,
  box: { x: number; y: number; w: number; h: number },
  s: DropShadow,
  scale: number,
): void {
  const far = ctx.canvas.width + box.w + 64;
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.shadowColor = s.color;
  ctx.shadowBlur = s.blur * scale;
  ctx.shadowOffsetX = s.x * scale + far;
  ctx.shadowOffsetY = s.y * scale;
  ctx.drawImage(source, box.x - far, box.y, box.w, box.h);
  ctx.restore();
}

/**
 * Paints into `ctx` what a chain of drop shadows adds under `source` (drawn at `box`): each shadow
 * of the chain is cast by the source together with the shadows before it, and lies under them.
 */
export function paintDropShadows(
  ctx: CanvasRenderingContext2D,
  source: Source,
  box: { x: number; y: number; w: number; h: number },
  chain: readonly DropShadow[],
  scale: number,
): void {
  const layers: HTMLCanvasElement[] = [];
  // Drawn into a canvas first: a picture drawn wholly off the canvas casts no shadow.
  let caster = blank(ctx.canvas);
  caster.getContext('2d')?.drawImage(source, box.x, box.y, box.w, box.h);
  const casterBox = { x: 0, y: 0, w: caster.width, h: caster.height };
  for (const s of chain) {
    const layer = blank(ctx.canvas);
    const lc = layer.getContext('2d');
    if (!lc) return;
    paintShadowOnly(lc, caster, casterBox, s, scale);
    layers.push(layer);
    if (layers.length === chain.length) break;
    const next = blank(ctx.canvas);
    const nc = next.getContext('2d')!;
    nc.drawImage(layer, 0, 0);
    nc.drawImage(caster, 0, 0);
    caster.width = caster.height = 0;
    caster = next;
  }
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  for (let i = layers.length - 1; i >= 0; i--) ctx.drawImage(layers[i], 0, 0);
  ctx.restore();
  // Scratch canvases give their pixels back now rather than when they are collected.
  for (const c of [...layers, caster]) c.width = c.height = 0;
}

/**
 * A picture of `svg` as it stands, drawn in the view box `view` (which may reach past the element's
 * own, where its content overflows) at `scale` canvas pixels per unit.
 */
export async function svgPicture(
  svg: SVGSVGElement,
  view: { x: number; y: number; w: number; h: number },
  scale: number,
  edit?: (copy: SVGSVGElement) => void,
): Promise<HTMLImageElement> {
  const copy = svg.cloneNode(true) as SVGSVGElement;
  copy.setAttribute('xmlns', 'http://www.w3.org/2000/svg');
  copy.removeAttribute('style');
  copy.removeAttribute('class');
  copy.setAttribute('viewBox', `${view.x} ${view.y} ${view.w} ${view.h}`);
  copy.setAttribute('width', String(Math.round(view.w * scale)));
  copy.setAttribute('height', String(Math.round(view.h * scale)));
  edit?.(copy);
  const url = URL.createObjectURL(new Blob([new XMLSerializer().serializeToString(copy)], { type: 'image/svg+xml' }));
  try {
    const img = new Image();
    img.src = url;
    await img.decode();
    return img;
  } finally {
    URL.revokeObjectURL(url);
  }
}
