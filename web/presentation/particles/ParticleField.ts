// The court's one particle canvas: confetti, sparks, rings, trail embers and floor dust.

export type ParticleShape = 'rect' | 'dot' | 'ring' | 'ember';

export interface Particle {
  x: number;
  y: number;
  vx: number;
  vy: number;
  life: number;
  max: number;
  size: number;
  rot: number;
  vr: number;
  color: string;
  shape: ParticleShape;
  grav: number;
  drag: number;
}

/** Held before a push; with the one being added at most 621 live at once. */
export const PARTICLE_CAP = 620;

const TAU = Math.PI * 2;

/** Room left around a drawn shape for its anti-aliased edge, in CSS pixels. */
const EDGE = 2;

interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export class ParticleField {
  readonly canvas: HTMLCanvasElement;
  readonly ctx: CanvasRenderingContext2D | null;
  parts: Particle[] = [];
  w = 0;
  h = 0;
  private ratio = 1;
  // The box, in CSS pixels, around everything the last step drew; null when the canvas is blank.
  // A step wipes only that box and draws inside a new one: in software painting the page repaints
  // what a canvas changed, and a court-wide wipe made every frame repaint the whole court. A blank
  // canvas with no particle is left alone.
  private drawn: Box | null = null;

  constructor(canvas: HTMLCanvasElement) {
    this.canvas = canvas;
    this.ctx = canvas.getContext('2d');
  }

  get count(): number {
    return this.parts.length;
  }

  resize(w: number, h: number, ratio: number): void {
    this.w = w;
    this.h = h;
    this.canvas.width = Math.max(1, Math.floor(w * ratio));
    this.canvas.height = Math.max(1, Math.floor(h * ratio));
    this.canvas.style.width = `${w}px`;
    this.canvas.style.height = `${h}px`;
    this.ratio = ratio;
    this.ctx?.setTransform(ratio, 0, 0, ratio, 0, 0);
    // A canvas given a size is blank.
    this.drawn = null;
  }

  clear(): void {
    this.parts.length = 0;
  }

  push(p: Particle): void {
    // A trim loop rather than one shift: the cap holds even if parts was filled by hand.
    while (this.parts.length > PARTICLE_CAP) this.parts.shift();
    this.parts.push(p);
  }

  confetti(x: number, y: number, n: number, colors: readonly string[], power = 1): void {
    for (let i = 0; i < n; i++) {
      const a = Math.random() * TAU;
      const s = (110 + Math.random() * 340) * power;
      this.push({
        x,
        y,
        vx: Math.cos(a) * s,
        vy: Math.sin(a) * s - 120 * power,
        life: 0,
        max: 0.9 + Math.random() * 0.9,
        size: 3 + Math.random() * 6,
        rot: Math.random() * Math.PI,
        vr: (Math.random() - 0.5) * 16,
        color: colors[Math.floor(Math.random() * colors.length)],
        shape: 'rect',
        grav: 720,
        drag: 0.86,
      });
    }
  }

  sparks(x: number, y: number, n: number, color: string, speed = 260): void {
    for (let i = 0; i < n; i++) {
      const a = Math.random() * TAU;
      const s = speed * (0.3 + Math.random());
      this.push({
        x,
        y,
        vx: Math.cos(a) * s,
        vy: Math.sin(a) * s,
        life: 0,
        max: 0.28 + Math.random() * 0.4,
        size: 1.6 + Math.random() * 2.6,
        rot: 0,
        vr: 0,
        color,
        shape: 'dot',
        grav: 260,
        drag: 0.9,
      });
    }
  }

  ring(x: number, y: number, color: string, size = 14): void {
    this.push({ x, y, vx: 0, vy: 0, life: 0, max: 0.45, size, rot: 0, vr: 0, color, shape: 'ring', grav: 0, drag: 1 });
  }

  trail(x: number, y: number, color: string, size = 7): void {
    this.push({
      x,
      y,
      vx: (Math.random() - 0.5) * 26,
      vy: (Math.random() - 0.5) * 26 - 18,
      life: 0,
      max: 0.34 + Math.random() * 0.3,
      size,
      rot: 0,
      vr: 0,
      color,
      shape: 'ember',
      grav: -40,
      drag: 0.94,
    });
  }

  dust(x: number, y: number, n = 10): void {
    for (let i = 0; i < n; i++) {
      // Upper half-plane only: dust kicks up from the floor, never into it.
      const a = -Math.PI * Math.random();
      const s = 40 + Math.random() * 130;
      this.push({
        x,
        y,
        vx: Math.cos(a) * s,
        vy: Math.sin(a) * s * 0.4,
        life: 0,
        max: 0.5 + Math.random() * 0.5,
        size: 5 + Math.random() * 12,
        rot: 0,
        vr: 0,
        color: 'rgba(238,196,145,0.5)',
        shape: 'dot',
        grav: 120,
        drag: 0.9,
      });
    }
  }

  step(dt: number): void {
    const ctx = this.ctx;
    const parts = this.parts;
    const r = this.ratio;
    if (parts.length === 0 && !this.drawn) {
      // Drawing state only: setting it does not touch the canvas.
      if (ctx) ctx.globalAlpha = 1;
      return;
    }
    const was = this.drawn;
    if (was) ctx?.clearRect(was.left, was.top, was.right - was.left, was.bottom - was.top);
    let left = Infinity;
    let top = Infinity;
    let right = -Infinity;
    let bottom = -Infinity;
    // Widens the new box by a shape around (x, y) reaching `reach` in every direction.
    const cover = (x: number, y: number, reach: number) => {
      if (x - reach < left) left = x - reach;
      if (y - reach < top) top = y - reach;
      if (x + reach > right) right = x + reach;
      if (y + reach > bottom) bottom = y + reach;
    };
    // Colour strings are parsed on every assignment: set them only when they change.
    let fill = '';
    let stroke = '';
    let turned = false;
    for (let i = parts.length - 1; i >= 0; i--) {
      const p = parts[i];
      p.life += dt;
      if (p.life >= p.max) {
        parts.splice(i, 1);
        continue;
      }
      p.vy += p.grav * dt;
      // Damping per 1/60 s whatever the frame rate.
      const f = Math.pow(p.drag, dt * 60);
      p.vx *= f;
      p.vy *= f;
      p.x += p.vx * dt;
      p.y += p.vy * dt;
      p.rot += p.vr * dt;
      if (!ctx) continue;
      const k = 1 - p.life / p.max;
      ctx.globalAlpha = Math.max(0, Math.min(1, k));
      if (p.shape === 'rect') {
        if (fill !== p.color) ctx.fillStyle = fill = p.color;
        // Translate and rotate in one transform; the scale by ratio keeps drawing in CSS pixels.
        const c = Math.cos(p.rot) * r;
        const s = Math.sin(p.rot) * r;
        ctx.setTransform(c, s, -s, c, p.x * r, p.y * r);
        ctx.fillRect(-p.size / 2, -p.size / 4, p.size, p.size * 0.55);
        // The farthest corner, (-1/2, 3/10) of the size, at any turn.
        cover(p.x, p.y, 0.59 * p.size);
        turned = true;
        continue;
      }
      if (turned) {
        ctx.setTransform(r, 0, 0, r, 0, 0);
        turned = false;
      }
      ctx.beginPath();
      if (p.shape === 'ring') {
        if (stroke !== p.color) ctx.strokeStyle = stroke = p.color;
        const width = 2.5 * k + 0.4;
        const radius = p.size * (1 + 3.4 * (1 - k));
        ctx.lineWidth = width;
        ctx.arc(p.x, p.y, radius, 0, TAU);
        ctx.stroke();
        cover(p.x, p.y, radius + width / 2);
      } else {
        if (fill !== p.color) ctx.fillStyle = fill = p.color;
        // Dots shrink to 0.4 of their size; embers (any other shape) to nothing.
        const radius = p.shape === 'dot' ? p.size * (0.4 + 0.6 * k) : p.size * k;
        ctx.arc(p.x, p.y, radius, 0, TAU);
        ctx.fill();
        cover(p.x, p.y, radius);
      }
    }
    if (ctx) {
      if (turned) ctx.setTransform(r, 0, 0, r, 0, 0);
      ctx.globalAlpha = 1;
    }
    // Whole pixels, so that a later wipe also takes every partly covered device pixel.
    const box = {
      left: Math.max(0, Math.floor(left - EDGE)),
      top: Math.max(0, Math.floor(top - EDGE)),
      right: Math.min(this.w, Math.ceil(right + EDGE)),
      bottom: Math.min(this.h, Math.ceil(bottom + EDGE)),
    };
    this.drawn = box.right > box.left && box.bottom > box.top ? box : null;
  }
}
