// Contrast of the court's and the panels' texts against what is behind them, in every colour mode,
// computed from the theme's colour tokens: 4.5:1 for text, 3:1 for large text (WCAG AA). Behind a
// text over the overlay is the user's desktop, anything from black to white; in the browser, the
// court's own background.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';

type Rgb = [number, number, number];

const tokens: Record<string, string> = Object.fromEntries(
  [
    ...readFileSync(join(import.meta.dirname, 'tokens.css'), 'utf8').matchAll(/--color-([\w-]+):\s*(#[0-9a-f]{6})/gi),
  ].map((m) => [m[1], m[2]]),
);
// The standard palette's colours the page uses, as the theme's style sheet has them.
const palette: Record<string, string> = {
  'red-200': 'oklch(88.5% .062 18.334)',
  'red-400': 'oklch(70.4% .191 22.216)',
  'red-950': 'oklch(25.8% .092 26.042)',
  'sky-200': 'oklch(90.1% .058 230.902)',
  'sky-950': 'oklch(29.3% .066 243.157)',
  white: '#ffffff',
  black: '#000000',
};

function hex(h: string): Rgb {
  return [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16) / 255) as Rgb;
}

function oklch(text: string): Rgb {
  const [l, c, hue] = text
    .replace(/oklch\(|\)|%/g, '')
    .split(/\s+/)
    .map(Number);
  const L = l / 100;
  const a = c * Math.cos((hue * Math.PI) / 180);
  const b = c * Math.sin((hue * Math.PI) / 180);
  const l_ = (L + 0.3963377774 * a + 0.2158037573 * b) ** 3;
  const m_ = (L - 0.1055613458 * a - 0.0638541728 * b) ** 3;
  const s_ = (L - 0.0894841775 * a - 1.291485548 * b) ** 3;
  const lin = [
    4.0767416621 * l_ - 3.3077115913 * m_ + 0.2309699292 * s_,
    -1.2684380046 * l_ + 2.6097574011 * m_ - 0.3413193965 * s_,
    -0.0041960863 * l_ - 0.7034186147 * m_ + 1.707614701 * s_,
  ];
  // Out-of-gamut values are clipped, as the browser paints them.
  return lin.map((v) => {
    const x = Math.min(1, Math.max(0, v));
    return x <= 0.0031308 ? 12.92 * x : 1.055 * x ** (1 / 2.4) - 0.055;
  }) as Rgb;
}

function color(name: string): Rgb {
  const value = tokens[name] ?? palette[name] ?? name;
  if (value.startsWith('#')) return hex(value);
  if (value.startsWith('oklch')) return oklch(value);
  const rgba = /rgba?\(([^)]+)\)/.exec(value);
  if (rgba)
    return rgba[1]
      .split(',')
      .slice(0, 3)
      .map((v) => Number(v) / 255) as Rgb;
  throw new Error(`unknown colour ${name}`);
}

/** A colour and its opacity, as `bg-arena-950/85` writes it. */
type Paint = [string, number];
const over = (top: Rgb, alpha: number, under: Rgb): Rgb => top.map((v, i) => v * alpha + under[i] * (1 - alpha)) as Rgb;

function luminance(c: Rgb): number {
  const lin = c.map((v) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
  return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
}
function ratio(a: Rgb, b: Rgb): number {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// What is under the court's pictures: the desktop through the overlay, the court's own gradient in
// the browser (its stops).
const desktop: Rgb[] = [color('black'), color('white')];
const courtBackground: Rgb[] = ['#0a0e15', '#111823', '#1a1410', '#241a12'].map(hex);
// The tint each colour mode lays over the whole play area, at its strongest.
const modeTints: Record<string, Paint[]> = {
  normal: [],
  ice: [['rgba(94,200,255)', 0.18]],
  sunset: [['rgba(255,77,184)', 0.2]],
};

interface Case {
  text: Paint;
  /** The layers under the text, lowest first, over the court. */
  on: Paint[];
  /** 24 px and up, or bold from 18.66 px (the display face is black). */
  large?: boolean;
  /** Lies on a panel of the opaque card, not over the court. */
  card?: boolean;
}

const pill: Paint = ['arena-950', 0.85];
const backing: Paint = ['arena-950', 0.8];
const gaugeBacking: Paint = ['arena-950', 0.85];
const strip: Paint = ['arena-950', 0.9];
const levelPanel: Paint[] = [
  ['arena-950', 0.7],
  ['arena-900', 0.95],
];

const texts: Record<string, Case> = {
  'target sign, caption': { text: ['chalk-dim', 0.75], on: [['arena-950', 0.88]] },
  'target sign, value': { text: ['swish', 1], on: [['arena-950', 0.88]], large: true },
  'first hint': { text: ['gold', 1], on: [backing] },
  'first hint, second line': { text: ['chalk-dim', 1], on: [backing] },
  'corner hint': { text: ['chalk', 0.75], on: [backing] },
  'banner, swish': { text: ['swish', 1], on: [backing], large: true },
  'banner, bank': { text: ['gold', 1], on: [backing], large: true },
  'banner, lucky': { text: ['ice', 1], on: [backing], large: true },
  'banner, miss': { text: ['buzz', 1], on: [backing], large: true },
  'banner line': { text: ['chalk-dim', 1], on: [backing, pill] },
  'banner line, separator': { text: ['chalk-dim', 0.7], on: [backing, pill] },
  'banner line, points': { text: ['gold', 1], on: [backing, pill] },
  'gauge, caption': { text: ['chalk-dim', 0.9], on: [gaugeBacking] },
  'gauge, power': { text: ['dunk-400', 1], on: [gaugeBacking] },
  'gauge, ends': { text: ['chalk-dim', 0.85], on: [gaugeBacking] },
  'gauge, reading': { text: ['gold', 1], on: [gaugeBacking] },
  'mode badge COLD': { text: ['sky-200', 1], on: [['sky-950', 0.9]] },
  'mode badge COLD, line': { text: ['sky-200', 0.8], on: [['sky-950', 0.9]] },
  'mode badge GLOW (darkest letter)': { text: ['#ff4b5c', 1], on: [['arena-950', 0.9]], large: true },
  'level panel, subtitle': { text: ['dunk-400', 1], on: [pill] },
  'level panel, progress': { text: ['chalk-dim', 1], on: [pill] },
  'level panel, low time': { text: ['red-400', 1], on: [pill], large: true },
  'level panel, quit': { text: ['chalk-dim', 1], on: [pill, ['arena-850', 1]] },
  'level result, figure label': { text: ['chalk-dim', 0.7], on: levelPanel },
  'level result, reason': { text: ['chalk-dim', 1], on: levelPanel },
  'level result, next': { text: ['white', 1], on: [...levelPanel, ['dunk-500', 1]], large: true },
  'level result, heading': { text: ['buzz', 1], on: levelPanel, large: true },
  'summary, kicker': { text: ['dunk-400', 1], on: [['arena-950', 1]] },
  'summary, note': { text: ['chalk-dim', 1], on: [['arena-950', 1]] },
  'summary, tile label': { text: ['chalk-dim', 0.7], on: [['arena-850', 1]] },
  'summary, bin button': {
    text: ['swish', 1],
    on: [
      ['arena-950', 1],
      ['swish', 0.2],
    ],
  },
  'summary, close button': { text: ['white', 1], on: [['dunk-600', 1]] },
  'queue caption (overlay strip)': { text: ['chalk-dim', 0.7], on: [strip] },
  'queue, camp tag': { text: ['dunk-400', 1], on: [strip] },
  'queue, first chip': { text: ['chalk', 1], on: [strip, ['dunk-700', 0.25]] },
  'queue, other chip': { text: ['chalk-dim', 1], on: [strip, ['arena-850', 1]] },
  'queue, extension': { text: ['chalk-dim', 0.7], on: [strip, ['arena-850', 1]] },
  'queue, none and more': { text: ['chalk-dim', 0.7], on: [strip] },
  'end the training': { text: ['red-200', 1], on: [strip, ['red-950', 0.6]] },
  'difficulty, chosen': { text: ['white', 1], on: [['dunk-600', 1]], card: true },
  'difficulty, caption': { text: ['chalk-dim', 0.7], on: [['arena-950', 0.85]], card: true },
  'court button': { text: ['chalk-dim', 1], on: [['arena-850', 1]], card: true },
  'court button, danger': {
    text: ['buzz', 1],
    on: [
      ['arena-950', 0.85],
      ['buzz', 0.1],
    ],
    card: true,
  },
  'score tile label': { text: ['chalk-dim', 0.65], on: [['arena-950', 0.8]], card: true },
  'notice, when': { text: ['chalk-dim', 0.7], on: [['arena-850', 0.97]] },
};

function worst(c: Case): number {
  let least = Infinity;
  for (const [mode, tint] of Object.entries(modeTints)) {
    const unders = c.card ? [color('arena-900')] : [...desktop, ...courtBackground];
    for (const under of unders) {
      const layers = c.card || mode === 'normal' ? c.on : [...tint, ...c.on];
      const bg = layers.reduce((acc, [name, a]) => over(color(name), a, acc), under);
      least = Math.min(least, ratio(over(color(c.text[0]), c.text[1], bg), bg));
    }
  }
  return least;
}

describe('text contrast, every colour mode', () => {
  it.each(Object.entries(texts))('%s', (_where, c) => {
    expect(worst(c)).toBeGreaterThanOrEqual(c.large ? 3 : 4.5);
  });
});
