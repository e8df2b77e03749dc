// How the court's rules look and read: the colours of each streak mode, the shot banner and the
// gauge, and the French names of the shot kinds. The rules themselves (web/court/) hold neither.
import type { FlightTone } from '../court/flight';
import type { DifficultyKey } from '../court/geometry';
import type { ColorMode } from '../court/modes';
import { BANK_BOUND, COIN_BOUND, SWISH_BOUND, type ShotBanner, type ShotKind } from '../court/scoring';

/** The name and the tooltip of each needle speed preset. */
export const difficultyWords: Record<DifficultyKey, { label: string; note: string }> = {
  detente: { label: 'Détente', note: 'Aiguille lente, pardon généreux.' },
  standard: { label: 'Standard', note: 'Réglage par défaut du document de définition.' },
  nba: {
    label: 'NBA',
    note: 'Aiguille rapide + vitesse liée à la taille du fichier : les gros .iso se dunkent difficilement.',
  },
};

export const shotKindLabels: Record<ShotKind, string> = {
  swish: 'Swish',
  bank: 'Panier',
  lucky: 'Rebond gagnant',
  rimout: 'Rebond raté',
  airball: 'Air ball',
};

export function bannerHeadline(b: Pick<ShotBanner, 'kind' | 'weak'>): { color: string; text: string } {
  if (b.weak) return { color: '#ff4f5a', text: 'TROP MOU !' };
  switch (b.kind) {
    case 'swish':
      return { color: '#43e39b', text: 'SWISH !' };
    case 'bank':
      return { color: '#f6c453', text: 'PANIER' };
    case 'lucky':
      return { color: '#6fd3ff', text: 'REBOND GAGNANT' };
    case 'rimout':
      return { color: '#ff4f5a', text: 'REBOND RATÉ' };
    default:
      return { color: '#ff4f5a', text: 'AIR BALL' };
  }
}

export interface GaugeBand {
  left: number;
  width: number;
  color: string;
}

/** Widest first, so the narrow green band lies on top. */
export function gaugeBands(target: number): GaugeBand[] {
  return (
    [
      [COIN_BOUND, 'rgba(234,90,36,.42)'],
      [BANK_BOUND, 'rgba(246,196,83,.6)'],
      [SWISH_BOUND, 'rgba(67,227,155,.95)'],
    ] as const
  ).map(([r, color]) => {
    const from = Math.max(0, target - r);
    return { left: from, width: Math.max(0, Math.min(100, target + r) - from), color };
  });
}

export function gaugeGlow(gauge: number, target: number): string {
  const d = Math.abs(gauge - target);
  if (d <= SWISH_BOUND) return '0 0 22px rgba(67,227,155,.75)';
  if (d <= BANK_BOUND) return '0 0 16px rgba(246,196,83,.5)';
  return '0 0 0 rgba(0,0,0,0)';
}

/** The ring a swish leaves at the rim. */
export const flightRingColor: Record<'swish', string> = { swish: 'rgba(67,227,155,.9)' };

/** Sparks where a flight meets the rim or the bin. */
export const flightSparkColor: Record<FlightTone, string> = {
  swish: '#43e39b',
  bin: '#6fd3ff',
  rimIn: '#f6c453',
  rimOut: '#ff4f5a',
};

// ---- what each mode drives -------------------------------------------------

export interface TrailDot {
  color: string;
  size: number;
}

const sunsetTrailColors = ['#ff2438aa', '#ff4db8aa', '#ff8a1faa'];

/** The particle the flying ball leaves behind. */
export function flightTrail(mode: ColorMode, random: () => number = Math.random): TrailDot {
  if (mode === 'ice') return { color: 'rgba(130,224,255,.78)', size: 6 };
  if (mode === 'sunset') {
    const i = Math.min(sunsetTrailColors.length - 1, Math.floor(random() * sunsetTrailColors.length));
    return { color: sunsetTrailColors[i], size: 6 };
  }
  return { color: 'rgba(255,176,126,.55)', size: 4 };
}

export interface AimTrailDot extends TrailDot {
  x: number;
  y: number;
}

/** Frost flakes around an aimed ball, "ice" only; null when this frame throws none. */
export function aimTrail(
  mode: ColorMode,
  ball: { x: number; y: number },
  ballR: number,
  random: () => number = Math.random,
): AimTrailDot | null {
  if (mode !== 'ice' || random() >= 0.55) return null;
  const x = ball.x + (random() - 0.5) * ballR;
  const y = ball.y + 0.35 * ballR;
  const color = random() < 0.5 ? '#d9f7ff' : '#5ec8ff';
  return { x, y, color, size: 4 + 4 * random() };
}

const madePalettes: Record<ColorMode, readonly string[]> = {
  normal: ['#43e39b', '#f6c453', '#ea5a24', '#f5f0e6', '#6fd3ff'],
  ice: ['#ffffff', '#c8f3ff', '#5ec8ff', '#38b6ff'],
  sunset: ['#ff2438', '#ff4db8', '#ff8a1f', '#ffe0f0'],
};

/** Confetti of a made shot, in the mode in force after that shot's mode step. */
export function madeConfettiPalette(mode: ColorMode): readonly string[] {
  return madePalettes[mode];
}

export function swishRingColor(mode: ColorMode): string {
  return mode === 'ice' ? 'rgba(111,211,255,.95)' : 'rgba(67,227,155,.9)';
}

/** Accent of the header's "Streak" tile; undefined keeps the default color. */
export function streakAccent(mode: ColorMode): string | undefined {
  if (mode === 'ice') return '#6fd3ff';
  if (mode === 'sunset') return '#ff4db8';
  return undefined;
}

/** The rim burst that greets "sunset". */
export const sunsetEntryConfetti = {
  count: 68,
  palette: ['#ff2438', '#ff4db8', '#ff8a1f', '#ffd6eb'] as readonly string[],
  power: 1.3,
  /** above the rim centre */
  dy: -10,
};

export interface ShatterBurst {
  shake: number;
  confetti: { x: number; y: number; count: number; palette: readonly string[]; power: number };
  ring: { x: number; y: number; color: string; size: number };
  sparks: { x: number; y: number; count: number; color: string; speed: number };
}

/** The court's burst when the ice shatters: centre of the court, sparks at the rim. */
export function shatterBurst(court: { w: number; h: number; rim: { x: number; y: number } }): ShatterBurst {
  const cx = 0.5 * court.w;
  const cy = 0.5 * court.h;
  return {
    shake: 10,
    confetti: {
      x: cx,
      y: cy,
      count: 110,
      palette: ['#ffffff', '#d9f7ff', '#6fd3ff', '#32b4ff', '#a6ebff'],
      power: 1.5,
    },
    ring: { x: cx, y: cy, color: 'rgba(182,238,255,.95)', size: 32 },
    sparks: { x: court.rim.x, y: court.rim.y, count: 28, color: '#8fe2ff', speed: 240 },
  };
}
