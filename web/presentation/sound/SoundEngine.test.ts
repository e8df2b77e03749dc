import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SUSPEND_AFTER_MS, SoundEngine, soundEngine } from './SoundEngine';

class Param {
  value = 0;
  events: [string, number, number, number?][] = [];
  setValueAtTime(v: number, t: number) {
    this.events.push(['set', v, t]);
  }
  exponentialRampToValueAtTime(v: number, t: number) {
    this.events.push(['exp', v, t]);
  }
  setTargetAtTime(v: number, t: number, tc: number) {
    this.events.push(['target', v, t, tc]);
  }
}

class Node {
  out: Node[] = [];
  constructor(readonly kind: string) {}
  connect(n: Node) {
    this.out.push(n);
    return n;
  }
}

class Source extends Node {
  started?: number;
  stopped?: number;
  start(t: number) {
    this.started = t;
  }
  stop(t: number) {
    this.stopped = t;
  }
}

class Osc extends Source {
  type = 'sine';
  frequency = new Param();
  detune = new Param();
}

class BufferSource extends Source {
  buffer: unknown = null;
  loop = false;
}

class Filter extends Node {
  type = 'lowpass';
  frequency = new Param();
  Q = new Param();
}

class Gain extends Node {
  gain = new Param();
}

class FakeAudioContext {
  static instances: FakeAudioContext[] = [];
  currentTime = 10;
  sampleRate = 1000;
  state = 'running';
  resumes = 0;
  destination = new Node('destination');
  oscs: Osc[] = [];
  sources: BufferSource[] = [];
  filters: Filter[] = [];
  gains: Gain[] = [];
  constructor() {
    FakeAudioContext.instances.push(this);
  }
  suspends = 0;
  resume() {
    this.resumes++;
    return Promise.reject(new Error('not allowed'));
  }
  suspend() {
    this.suspends++;
    this.state = 'suspended';
    return Promise.resolve();
  }
  createGain() {
    const g = new Gain('gain');
    this.gains.push(g);
    return g;
  }
  createOscillator() {
    const o = new Osc('osc');
    this.oscs.push(o);
    return o;
  }
  createBufferSource() {
    const s = new BufferSource('source');
    this.sources.push(s);
    return s;
  }
  createBiquadFilter() {
    const f = new Filter('filter');
    this.filters.push(f);
    return f;
  }
  createBuffer(_channels: number, frames: number) {
    const data = new Float32Array(frames);
    return { length: frames, getChannelData: () => data };
  }
}

type W = { AudioContext?: unknown; webkitAudioContext?: unknown };

beforeEach(() => {
  FakeAudioContext.instances = [];
  (window as W).AudioContext = FakeAudioContext;
});
afterEach(() => {
  delete (window as W).AudioContext;
  delete (window as W).webkitAudioContext;
});

function played(name: string) {
  const s = new SoundEngine();
  s.play(name);
  const ctx = FakeAudioContext.instances[0];
  const tones = ctx.oscs.map((o) => {
    const [set, ramp] = o.frequency.events;
    return {
      type: o.type,
      at: +(set[2] - 10).toFixed(4),
      f: set[1],
      to: ramp?.[1],
      detune: o.detune.value || undefined,
      stop: +(o.stopped! - 10).toFixed(4),
    };
  });
  const noises = ctx.sources.map((src, i) => {
    const f = ctx.filters[i];
    const [set, ramp] = f.frequency.events;
    return { type: f.type, at: +(set[2] - 10).toFixed(4), f: set[1], to: ramp?.[1], q: f.Q.value, loop: src.loop };
  });
  return { tones, noises, ctx };
}

describe('cue table', () => {
  it.each([
    ['grab', 1, 1],
    ['stretch', 1, 0],
    ['release', 1, 1],
    ['swish', 3, 1],
    ['rim', 3, 1],
    ['drop', 1, 1],
    ['airball', 1, 1],
    ['buzzer', 3, 0],
    ['fire', 4, 1],
    ['freeze', 3, 1],
    ['crack', 3, 3],
    ['shatter', 6, 1],
    ['bin', 1, 1],
    ['ui', 1, 0],
    ['error', 1, 0],
  ])('"%s" plays %s tones and %s noises', (name, tones, noises) => {
    const r = played(name);
    expect(r.tones).toHaveLength(tones);
    expect(r.noises).toHaveLength(noises);
  });

  it('glides the rim tones to 0.72 of their start', () => {
    const { tones, noises } = played('rim');
    expect(tones.map((t) => [t.type, t.at, t.f])).toEqual([
      ['square', 0, 330],
      ['square', 0, 494],
      ['square', 0, 712],
    ]);
    expect(tones[0].to).toBeCloseTo(237.6, 9);
    expect(tones[1].to).toBeCloseTo(355.68, 9);
    expect(tones[2].to).toBeCloseTo(512.64, 9);
    expect(noises).toEqual([{ type: 'bandpass', at: 0, f: 2600, to: undefined, q: 2, loop: true }]);
  });

  it('staggers the swish, fire, freeze and shatter tones', () => {
    expect(played('swish').tones.map((t) => [t.at, t.f])).toEqual([
      [0, 880],
      [0.045, 1320],
      [0.09, 1760],
    ]);
    FakeAudioContext.instances = [];
    expect(played('fire').tones.map((t) => [t.at, t.f])).toEqual([
      [0, 523],
      [0.07, 659],
      [0.14, 784],
      [0.21, 1046],
    ]);
    FakeAudioContext.instances = [];
    expect(played('freeze').tones.map((t) => [t.at, t.f])).toEqual([
      [0, 1046],
      [0.06, 1568],
      [0.12, 2093],
    ]);
    FakeAudioContext.instances = [];
    const shatter = played('shatter').tones.slice(1);
    expect(shatter.map((t) => t.at)).toEqual([0, 0.035, 0.07, 0.105, 0.14]);
    for (const t of shatter) expect(t.to).toBeCloseTo(0.86 * t.f, 9);
  });

  it('pairs each crack noise with a tone at 0.17 s steps, stepping both frequencies down', () => {
    const { tones, noises } = played('crack');
    expect(noises.map((n) => [n.at, n.f, n.to])).toEqual([
      [0, 2400, 900],
      [0.17, 2050, 900],
      [0.34, 1700, 900],
    ]);
    expect(tones.map((t) => [t.at, t.f, t.to, t.type])).toEqual([
      [0, 920, 240, 'square'],
      [0.17, 760, 240, 'square'],
      [0.34, 600, 240, 'square'],
    ]);
  });

  it('detunes only the second buzzer voice', () => {
    expect(played('buzzer').tones.map((t) => [t.type, t.f, t.detune, t.to])).toEqual([
      ['sawtooth', 104, undefined, undefined],
      ['sawtooth', 104, 22, undefined],
      ['square', 156, undefined, undefined],
    ]);
  });

  it('shapes every voice with an exponential envelope that never reaches 0', () => {
    const { ctx } = played('release');
    // master, then the noise gain, then the tone gain
    const [, noiseGain, toneGain] = ctx.gains;
    expect(noiseGain.gain.events).toEqual([
      ['set', 0.0001, 10],
      ['exp', 0.3, 10.012],
      ['exp', 0.0001, 10.34],
    ]);
    expect(toneGain.gain.events).toEqual([
      ['set', 0.0001, 10],
      ['exp', 0.1, 10.01],
      ['exp', 0.0001, 10.18],
    ]);
    expect(ctx.oscs[0].stopped).toBeCloseTo(10.23, 9);
    expect(ctx.sources[0].stopped).toBeCloseTo(10.39, 9);
    expect(ctx.filters[0].Q.value).toBe(0.8);
  });

  it('keeps glides above 40 Hz (filter) and 20 Hz (oscillator), and loops the noise buffer', () => {
    const s = new SoundEngine();
    s.ensure();
    s.noise(2, { to: 5 });
    s.tone(100, 0.1, { to: 3 });
    const ctx = FakeAudioContext.instances[0];
    expect(ctx.filters[0].frequency.events.at(-1)).toEqual(['exp', 40, 12]);
    expect(ctx.oscs[0].frequency.events.at(-1)).toEqual(['exp', 20, 10.1]);
    expect(ctx.sources[0].loop).toBe(true);
    expect((ctx.sources[0].buffer as { length: number }).length).toBe(1200);
  });

  it('plays nothing for an unknown name, nor for names an object prototype carries', () => {
    const s = new SoundEngine();
    expect(() => s.play('nope')).not.toThrow();
    expect(() => s.play('toString')).not.toThrow();
    expect(() => s.play('constructor')).not.toThrow();
    expect(FakeAudioContext.instances[0]?.oscs.length ?? 0).toBe(0);
  });
});

describe('engine state', () => {
  it('creates nothing while off, but unlock still creates the context', () => {
    const s = new SoundEngine();
    s.setEnabled(false);
    expect(s.enabled).toBe(false);
    expect(s.ctx).toBeUndefined();
    s.play('grab');
    expect(FakeAudioContext.instances).toHaveLength(0);
    s.unlock();
    expect(FakeAudioContext.instances).toHaveLength(1);
    s.play('grab');
    expect(FakeAudioContext.instances[0].oscs).toHaveLength(0);
  });

  it('wires a 0.5 master to the output and fades it on switching', () => {
    const s = new SoundEngine();
    s.unlock();
    const ctx = FakeAudioContext.instances[0];
    const master = ctx.gains[0];
    expect(master.gain.value).toBe(0.5);
    expect(master.out).toEqual([ctx.destination]);
    s.setEnabled(false);
    s.setEnabled(true);
    expect(master.gain.events).toEqual([
      ['target', 0.0001, 10, 0.02],
      ['target', 0.5, 10, 0.02],
    ]);
  });

  it('asks a suspended context to resume on every use and schedules at its current time', async () => {
    const s = new SoundEngine();
    s.unlock();
    const ctx = FakeAudioContext.instances[0];
    ctx.state = 'suspended';
    ctx.currentTime = 42;
    s.play('ui');
    s.unlock();
    expect(ctx.resumes).toBe(2);
    expect(ctx.oscs[0].started).toBe(42);
    await Promise.resolve(); // the refused resume is swallowed
  });

  it('suspends the context once it has been quiet a while, counted from the latest use, and resumes it on the next', () => {
    vi.useFakeTimers();
    try {
      const s = new SoundEngine();
      s.play('ui');
      const ctx = FakeAudioContext.instances[0];
      vi.advanceTimersByTime(SUSPEND_AFTER_MS - 1);
      s.play('grab');
      vi.advanceTimersByTime(SUSPEND_AFTER_MS - 1);
      expect(ctx.suspends).toBe(0);
      vi.advanceTimersByTime(1);
      expect(ctx.suspends).toBe(1);
      expect(vi.getTimerCount()).toBe(0);
      s.play('ui');
      expect(ctx.resumes).toBe(1);
      vi.advanceTimersByTime(SUSPEND_AFTER_MS);
      expect(ctx.suspends).toBe(1); // the refused resume left it suspended
    } finally {
      vi.useRealTimers();
    }
  });

  it('falls back to the prefixed constructor, and is silent where there is none', () => {
    delete (window as W).AudioContext;
    const s = new SoundEngine();
    expect(s.ensure()).toBeUndefined();
    s.unlock();
    s.setEnabled(true);
    s.play('swish');
    s.tone(440, 0.1);
    s.noise(0.1);
    expect(FakeAudioContext.instances).toHaveLength(0);
    (window as W).webkitAudioContext = FakeAudioContext;
    expect(s.ensure()).toBe(FakeAudioContext.instances[0]);
  });

  it('exports one shared engine, on at start', () => {
    expect(soundEngine).toBeInstanceOf(SoundEngine);
    expect(soundEngine.enabled).toBe(true);
  });
});
