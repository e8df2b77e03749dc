import { afterEach, describe, expect, it, vi } from 'vitest';
import { ParticleField, type Particle } from './ParticleField';

interface Call {
  op: string;
  args: number[];
  alpha: number;
  lineWidth: number;
}

function fakeCanvas() {
  const calls: Call[] = [];
  const ctx = {
    globalAlpha: 1,
    lineWidth: 1,
    fillStyle: '',
    strokeStyle: '',
  } as Record<string, unknown>;
  for (const op of [
    'clearRect',
    'save',
    'restore',
    'translate',
    'rotate',
    'fillRect',
    'beginPath',
    'arc',
    'fill',
    'stroke',
    'setTransform',
  ]) {
    ctx[op] = (...args: number[]) =>
      calls.push({ op, args, alpha: ctx.globalAlpha as number, lineWidth: ctx.lineWidth as number });
  }
  const canvas = { width: 300, height: 150, style: {} as Record<string, string>, getContext: () => ctx };
  const field = new ParticleField(canvas as unknown as HTMLCanvasElement);
  return { field, ctx, calls, canvas };
}

function particle(over: Partial<Particle> = {}): Particle {
  return {
    x: 0,
    y: 0,
    vx: 0,
    vy: 0,
    life: 0,
    max: 1,
    size: 4,
    rot: 0,
    vr: 0,
    color: '#fff',
    shape: 'dot',
    grav: 0,
    drag: 1,
    ...over,
  };
}

afterEach(() => vi.restoreAllMocks());

describe('ParticleField', () => {
  it('holds at most 621 particles, dropping the oldest', () => {
    const { field } = fakeCanvas();
    field.confetti(10, 10, 700, ['#f00']);
    expect(field.count).toBe(621);
    field.clear();
    for (let i = 0; i < 700; i++) field.push(particle({ x: i }));
    expect(field.count).toBe(621);
    expect(field.parts[0].x).toBe(79);
    expect(field.parts.at(-1)!.x).toBe(699);
  });

  it('leaves the canvas alone once it is blank: the last particle is wiped once, then no step touches it', () => {
    const { field, calls } = fakeCanvas();
    field.step(0.016);
    expect(calls).toHaveLength(0);
    field.push(particle({ max: 0.03 }));
    field.step(0.016);
    field.step(0.016);
    expect(calls.filter((c) => c.op === 'clearRect')).toHaveLength(2);
    calls.length = 0;
    field.step(0.016);
    field.step(0.016);
    expect(calls).toHaveLength(0);
    field.resize(200, 100, 1);
    field.step(0.016);
    expect(calls.filter((c) => c.op === 'clearRect')).toHaveLength(0);
  });

  it('removes a particle whose life reaches its lifetime exactly, without drawing it', () => {
    const { field, calls } = fakeCanvas();
    field.push(particle({ max: 0.5 }));
    field.step(0.5);
    expect(field.count).toBe(0);
    expect(calls.filter((c) => c.op === 'arc')).toHaveLength(0);
  });

  it('step(0) redraws every particle in place without ageing it', () => {
    const { field, calls } = fakeCanvas();
    field.push(particle({ x: 5, y: 6, vx: 100, vy: 100, grav: 500, life: 0.2 }));
    field.push(particle({ x: 7, y: 8, shape: 'rect', vr: 3 }));
    field.step(0);
    expect(field.parts.map((p) => [p.x, p.y, p.life])).toEqual([
      [5, 6, 0.2],
      [7, 8, 0],
    ]);
    expect(calls.filter((c) => c.op === 'arc' || c.op === 'fillRect')).toHaveLength(2);
  });

  it('draws newer particles first so that older ones lie on top', () => {
    const { field, calls } = fakeCanvas();
    field.push(particle({ x: 1 }));
    field.push(particle({ x: 2 }));
    field.step(0);
    expect(calls.filter((c) => c.op === 'arc').map((c) => c.args[0])).toEqual([2, 1]);
  });

  it('grows a ring to 4.4 × its size while its line thins towards 0.4, with no gravity or drag', () => {
    const { field, calls } = fakeCanvas();
    field.ring(50, 50, '#fff', 10);
    const [p] = field.parts;
    expect([p.grav, p.drag, p.max]).toEqual([0, 1, 0.45]);
    field.step(0.449999);
    const arc = calls.find((c) => c.op === 'arc')!;
    expect(arc.args[2]).toBeCloseTo(44, 3);
    expect(arc.lineWidth).toBeGreaterThan(0.4);
    expect(arc.lineWidth).toBeCloseTo(0.4, 3);
    expect([p.x, p.y]).toEqual([50, 50]);
  });

  it('applies gravity before drag and drag before the move', () => {
    const { field } = fakeCanvas();
    field.push(particle({ vy: 0, grav: 60, drag: 0.5, max: 5 }));
    field.step(1 / 60);
    const [p] = field.parts;
    expect(p.vy).toBeCloseTo(0.5, 9); // (0 + 60/60) × 0.5
    expect(p.y).toBeCloseTo(0.5 / 60, 9);
  });

  it('floats embers upwards and never throws dust downwards', () => {
    const { field } = fakeCanvas();
    field.push(particle({ shape: 'ember', grav: -40, drag: 1, max: 5 }));
    field.step(0.1);
    expect(field.parts[0].vy).toBeLessThan(0);
    field.clear();
    const seq = [0, 0.999999, 0.5, 0.25, 0.75];
    let i = 0;
    vi.spyOn(Math, 'random').mockImplementation(() => seq[i++ % seq.length]);
    field.dust(0, 0, 40);
    for (const p of field.parts) expect(p.vy).toBeLessThanOrEqual(0);
  });

  it('sizes the backing store by the pixel ratio, never below one pixel, and draws in CSS pixels', () => {
    const { field, canvas, calls } = fakeCanvas();
    field.resize(0.3, 100, 1);
    expect([canvas.width, canvas.height]).toEqual([1, 100]);
    field.resize(640, 360, 2);
    expect([canvas.width, canvas.height]).toEqual([1280, 720]);
    expect(canvas.style).toEqual({ width: '640px', height: '360px' });
    expect(calls.at(-1)).toMatchObject({ op: 'setTransform', args: [2, 0, 0, 2, 0, 0] });
    expect([field.w, field.h]).toEqual([640, 360]);
  });

  it('puts the global alpha back to 1 after every step, also with nothing drawn', () => {
    const { field, ctx } = fakeCanvas();
    ctx.globalAlpha = 0.3;
    field.step(0.016);
    expect(ctx.globalAlpha).toBe(1);
    field.push(particle({ life: 0.5 }));
    field.step(0.016);
    expect(ctx.globalAlpha).toBe(1);
  });

  it('gives emitters their recipes', () => {
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    const { field } = fakeCanvas();
    field.sparks(1, 2, 1, '#abc', 200);
    field.trail(1, 2, '#def');
    field.confetti(1, 2, 1, ['#a', '#b'], 2);
    const [spark, ember, rect] = field.parts;
    expect(spark).toMatchObject({ shape: 'dot', color: '#abc', grav: 260, drag: 0.9 });
    expect(spark.max).toBeCloseTo(0.48, 9);
    expect(Math.hypot(spark.vx, spark.vy)).toBeCloseTo(160, 9);
    expect(ember).toMatchObject({ shape: 'ember', size: 7, grav: -40, vx: 0, vy: -18 });
    expect(rect).toMatchObject({ shape: 'rect', color: '#b', grav: 720, drag: 0.86 });
    expect(rect.vy).toBeCloseTo(Math.sin(Math.PI) * 560 - 240, 6);
  });
});
