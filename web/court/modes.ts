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
