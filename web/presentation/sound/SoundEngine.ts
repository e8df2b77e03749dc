// Every sound of the page is synthesized here; the page carries no sound files.
import { connectSound, type SoundCue } from '../../session/soundSeam';

/** Cue names, shared with the session's handle on the engine. */
export type CueName = SoundCue;

export interface NoiseOptions {
  type?: BiquadFilterType;
  from?: number;
  to?: number;
  q?: number;
  gain?: number;
  at?: number;
}

export interface ToneOptions {
  type?: OscillatorType;
  to?: number;
  detune?: number;
  gain?: number;
  at?: number;
}

type AudioContextCtor = new () => AudioContext;

// Exponential envelopes and glides cannot reach 0; this stands for silence.
const SILENT = 0.0001;
const MASTER_ON = 0.5;
/**
 * Quiet time after which the context is suspended. A running context keeps the audio output busy
 * (several percent of a core) even in silence, all day long in a program that lives in the
 * background; the next cue resumes it.
 */
export const SUSPEND_AFTER_MS = 3000;

function audioContextCtor(): AudioContextCtor | undefined {
  if (typeof window === 'undefined') return undefined;
  const w = window as Window & { AudioContext?: AudioContextCtor; webkitAudioContext?: AudioContextCtor };
  return w.AudioContext ?? w.webkitAudioContext;
}

export class SoundEngine {
  ctx: AudioContext | undefined;
  master: GainNode | undefined;
  noiseBuf: AudioBuffer | undefined;
  enabled = true;
  private quiet: ReturnType<typeof setTimeout> | undefined;

  ensure(): AudioContext | undefined {
    if (!this.ctx) {
      const Ctor = audioContextCtor();
      if (!Ctor) return undefined;
      let ctx: AudioContext;
      try {
        ctx = new Ctor();
      } catch {
        return undefined;
      }
      const master = ctx.createGain();
      master.gain.value = MASTER_ON;
      master.connect(ctx.destination);
      const frames = Math.floor(ctx.sampleRate * 1.2);
      const buf = ctx.createBuffer(1, frames, ctx.sampleRate);
      const data = buf.getChannelData(0);
      for (let i = 0; i < frames; i++) data[i] = Math.random() * 2 - 1;
      this.ctx = ctx;
      this.master = master;
      this.noiseBuf = buf;
    }
    if (this.ctx.state === 'suspended') {
      // Not awaited: the platform may refuse outside a gesture, and the next gesture asks again.
      this.ctx.resume()?.catch(() => {});
    }
    this.suspendLater();
    return this.ctx;
  }

  private suspendLater(): void {
    clearTimeout(this.quiet);
    this.quiet = setTimeout(() => {
      this.quiet = undefined;
      if (this.ctx?.state === 'running') this.ctx.suspend()?.catch(() => {});
    }, SUSPEND_AFTER_MS);
  }

  unlock(): void {
    this.ensure();
  }

  setEnabled(on: boolean): void {
    this.enabled = on;
    if (on && this.ctx) this.ensure();
    if (this.master && this.ctx) {
      this.master.gain.setTargetAtTime(on ? MASTER_ON : SILENT, this.ctx.currentTime, 0.02);
    }
  }

  noise(d: number, o: NoiseOptions = {}): void {
    const { ctx, noiseBuf, master } = this;
    if (!ctx || !noiseBuf || !master) return;
    const t = o.at ?? ctx.currentTime;
    const src = ctx.createBufferSource();
    src.buffer = noiseBuf;
    src.loop = true;
    const filter = ctx.createBiquadFilter();
    filter.type = o.type ?? 'bandpass';
    filter.frequency.setValueAtTime(o.from ?? 900, t);
    if (o.to) filter.frequency.exponentialRampToValueAtTime(Math.max(40, o.to), t + d);
    filter.Q.value = o.q ?? 1;
    const g = ctx.createGain();
    envelope(g, o.gain ?? 0.3, t, 0.012, d);
    src.connect(filter).connect(g).connect(master);
    src.start(t);
    src.stop(t + d + 0.05);
  }

  tone(f: number, d: number, o: ToneOptions = {}): void {
    const { ctx, master } = this;
    if (!ctx || !master) return;
    const t = o.at ?? ctx.currentTime;
    const osc = ctx.createOscillator();
    osc.type = o.type ?? 'sine';
    osc.frequency.setValueAtTime(f, t);
    if (o.to) osc.frequency.exponentialRampToValueAtTime(Math.max(20, o.to), t + d);
    if (o.detune) osc.detune.value = o.detune;
    const g = ctx.createGain();
    envelope(g, o.gain ?? 0.22, t, 0.01, d);
    osc.connect(g).connect(master);
    osc.start(t);
    osc.stop(t + d + 0.05);
  }

  play(name: CueName | (string & {})): void {
    if (!this.enabled) return;
    const cue = cues.get(name as CueName);
    if (!cue) return;
    const ctx = this.ensure();
    if (!ctx) return;
    cue(this, ctx.currentTime);
  }
}

function envelope(g: GainNode, peak: number, t: number, attack: number, d: number): void {
  g.gain.setValueAtTime(SILENT, t);
  g.gain.exponentialRampToValueAtTime(peak, t + attack);
  g.gain.exponentialRampToValueAtTime(SILENT, t + d);
}

type Cue = (s: SoundEngine, t: number) => void;

// A Map, not an object: a name such as "toString" must play nothing.
const cues = new Map<CueName, Cue>([
  [
    'grab',
    (s, t) => {
      s.tone(180, 0.09, { type: 'triangle', to: 120, gain: 0.16, at: t });
      s.noise(0.07, { type: 'highpass', from: 2200, gain: 0.06, at: t });
    },
  ],
  ['stretch', (s, t) => s.tone(90, 0.12, { type: 'sawtooth', to: 70, gain: 0.05, at: t })],
  [
    'release',
    (s, t) => {
      s.noise(0.34, { type: 'bandpass', from: 500, to: 5200, q: 0.8, gain: 0.3, at: t });
      s.tone(420, 0.18, { type: 'triangle', to: 900, gain: 0.1, at: t });
    },
  ],
  [
    'swish',
    (s, t) => {
      s.noise(0.3, { type: 'highpass', from: 3400, to: 7000, gain: 0.26, at: t });
      [880, 1320, 1760].forEach((f, i) => s.tone(f, 0.5, { type: 'sine', gain: 0.13, at: t + 0.045 * i }));
    },
  ],
  [
    'rim',
    (s, t) => {
      s.noise(0.09, { type: 'bandpass', from: 2600, q: 2, gain: 0.24, at: t });
      [330, 494, 712].forEach((f) => s.tone(f, 0.26, { type: 'square', to: f * 0.72, gain: 0.075, at: t }));
    },
  ],
  [
    'drop',
    (s, t) => {
      s.noise(0.22, { type: 'highpass', from: 2600, gain: 0.16, at: t });
      s.tone(520, 0.3, { type: 'sine', to: 780, gain: 0.14, at: t });
    },
  ],
  [
    'airball',
    (s, t) => {
      s.tone(300, 0.55, { type: 'sawtooth', to: 92, gain: 0.11, at: t });
      s.noise(0.4, { type: 'lowpass', from: 1400, to: 200, gain: 0.08, at: t });
    },
  ],
  [
    'buzzer',
    (s, t) => {
      s.tone(104, 0.85, { type: 'sawtooth', gain: 0.2, at: t });
      s.tone(104, 0.85, { type: 'sawtooth', detune: 22, gain: 0.16, at: t });
      s.tone(156, 0.85, { type: 'square', gain: 0.06, at: t });
    },
  ],
  [
    'fire',
    (s, t) => {
      [523, 659, 784, 1046].forEach((f, i) => s.tone(f, 0.34, { type: 'triangle', gain: 0.15, at: t + 0.07 * i }));
      s.noise(0.9, { type: 'bandpass', from: 400, to: 2600, q: 0.6, gain: 0.13, at: t });
    },
  ],
  [
    'freeze',
    (s, t) => {
      s.noise(0.65, { type: 'bandpass', from: 900, to: 6200, q: 1.8, gain: 0.22, at: t });
      [1046, 1568, 2093].forEach((f, i) => s.tone(f, 0.55, { type: 'sine', gain: 0.11, at: t + 0.06 * i }));
    },
  ],
  [
    'crack',
    (s, t) => {
      for (let i = 0; i < 3; i++) {
        const at = t + 0.17 * i;
        s.noise(0.085, { type: 'highpass', from: 2400 - 350 * i, to: 900, gain: 0.28, at });
        s.tone(920 - 160 * i, 0.09, { type: 'square', to: 240, gain: 0.09, at });
      }
    },
  ],
  [
    'shatter',
    (s, t) => {
      s.tone(110, 0.42, { type: 'sine', to: 42, gain: 0.28, at: t });
      s.noise(0.42, { type: 'highpass', from: 2600, to: 7800, gain: 0.32, at: t });
      [1568, 1975, 2349, 2637, 3136].forEach((f, i) =>
        s.tone(f, 0.32, { type: 'triangle', to: f * 0.86, gain: 0.1, at: t + 0.035 * i }),
      );
    },
  ],
  [
    'bin',
    (s, t) => {
      s.noise(0.14, { type: 'lowpass', from: 900, to: 180, gain: 0.2, at: t });
      s.tone(120, 0.2, { type: 'sine', to: 58, gain: 0.2, at: t });
    },
  ],
  ['ui', (s, t) => s.tone(660, 0.05, { type: 'square', gain: 0.05, at: t })],
  ['error', (s, t) => s.tone(220, 0.16, { type: 'square', to: 150, gain: 0.1, at: t })],
]);

/** The page's one engine: the session switches it, every view plays through it. */
export const soundEngine = new SoundEngine();
connectSound(soundEngine);
