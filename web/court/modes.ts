// Hot and cold streak modes: purely cosmetic. They recolour the court and feed
// the fourth training level, but never touch the needle, thresholds or points.

export type ColorMode = 'normal' | 'ice' | 'sunset';

/** What the mode step needs to know about a finished shot. */
export interface ShotResultLike {
  made: boolean;
  kind: 'swish' | 'bank' | 'lucky' | 'rimout' | 'airball';
}

export interface ModeState {
  mode: ColorMode;
  /** consecutive made swishes */
  swishRun: number;
  /** consecutive made shots of any kind */
  madeRun: number;
  /** misses since "sunset" began; made shots do not lower it */
  sunsetMisses: number;
}

export interface ModeStep {
  state: ModeState;
  /** this shot started the cold sequence (the freeze overlay replays) */
  startedCold: boolean;
  /** this shot turned the court "sunset" ("fire" cue and rim confetti) */
  enteredSunset: boolean;
}

/** Misses allowed in "sunset" before the court turns back to normal. */
export const SUNSET_MISS_LIMIT = 4;

export function resetModes(): ModeState {
  return { mode: 'normal', swishRun: 0, madeRun: 0, sunsetMisses: 0 };
}

/** Once per finished shot; the first matching rule wins. */
export function modeStep(prev: ModeState, shot: ShotResultLike): ModeStep {
  const swishRun = shot.made && shot.kind === 'swish' ? prev.swishRun + 1 : 0;
  const madeRun = shot.made ? prev.madeRun + 1 : 0;
  const next = (mode: ColorMode, sunsetMisses: number, startedCold = false, enteredSunset = false): ModeStep => ({
    state: { mode, swishRun, madeRun, sunsetMisses },
    startedCold,
    enteredSunset,
  });

  // Every second consecutive swish replays the freeze, even when already "ice".
  if (swishRun >= 2 && swishRun % 2 === 0) return next('ice', 0, true);

  switch (prev.mode) {
    case 'ice':
      return shot.made ? next('ice', prev.sunsetMisses) : next('normal', 0);
    case 'sunset': {
      if (shot.made) return next('sunset', prev.sunsetMisses);
      const misses = prev.sunsetMisses + 1;
      return misses < SUNSET_MISS_LIMIT ? next('sunset', misses) : next('normal', 0);
    }
    default:
      return madeRun >= 3 ? next('sunset', 0, false, true) : next('normal', prev.sunsetMisses);
  }
}

/**
 * The multiplier's own "fire": a made shot already scored at ×2 or more,
 * unless it started the cold sequence (the freeze takes the stage).
 */
export function multiplierFires(made: boolean, multiplierBefore: number, startedCold: boolean): boolean {
  return made && multiplierBefore >= 2 && !startedCold;
}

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
    confetti: { x: cx, y: cy, count: 110, palette: ['#ffffff', '#d9f7ff', '#6fd3ff', '#32b4ff', '#a6ebff'], power: 1.5 },
    ring: { x: cx, y: cy, color: 'rgba(182,238,255,.95)', size: 32 },
    sparks: { x: court.rim.x, y: court.rim.y, count: 28, color: '#8fe2ff', speed: 240 },
  };
}
