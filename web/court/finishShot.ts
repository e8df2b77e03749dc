// The end of a flight as a plain transition: what the ball carries next, the court's modes, a new
// target, and the ordered list of effects the court runs for it. Nothing here touches the page.
import { nextBall } from './ballQueue';
import { modeStep, multiplierFires, type ModeState, type ModeStep } from './modes';
import { nextTarget, streakMultiplier, type ShotBanner, type ShotOutcome } from './scoring';

/** What the court needs to know of a file: the queue's entries and the ball's file are these. */
export interface ShotFile {
  id: string;
  name: string;
  ext: string;
}

/** How long the result banner stays, and the shorter stay when the freeze takes the stage. */
export const BANNER_MS = 1750;
export const COLD_BANNER_MS = 620;

/** Seconds the ball takes back to its rest point. */
export const RETURN_AFTER_MADE = 0.52;
export const RETURN_AFTER_MISS = 0.46;
export const RETURN_AFTER_LOST = 0.4;

export type ShotEffect<F extends ShotFile = ShotFile> =
  /** the court turned "sunset": the "fire" cue and confetti over the rim */
  | { type: 'sunsetEntry' }
  /** confetti out of the bin, more of it for a swish */
  | { type: 'madeConfetti'; swish: boolean }
  /** the ring around the rim of a swish */
  | { type: 'swishRing' }
  /** the multiplier's own "fire" cue */
  | { type: 'multiplierFire' }
  /** the court shakes by `amount` pixels and red sparks fly off the ball */
  | { type: 'miss'; shake: number }
  /** the file reaches the bin: the overlay moves it */
  | { type: 'dunked'; file: F }
  /** the running training level counts the shot */
  | { type: 'levelStep'; outcome: ShotOutcome; startedCold: boolean }
  | { type: 'banner'; banner: Omit<ShotBanner, 'id'>; ms: number }
  /** the session takes the shot in */
  | { type: 'register'; file: F; outcome: ShotOutcome };

export interface ShotEndInput<F extends ShotFile> {
  /** The flight's outcome; none when the flight ended without one. */
  outcome: ShotOutcome | null;
  /** The session's queue as the flight ends, before it hears of the shot. */
  queue: readonly F[];
  /** The file on the ball when it was released. */
  shotAt: F | null;
  /** The session's streak before this shot. */
  streak: number;
  modes: ModeState;
  freeMode: boolean;
  random?: () => number;
}

export type ShotEnd<F extends ShotFile> =
  /** The file left the queue during the flight: the ball comes back, nothing else happens. */
  | { scored: false; returnSeconds: number }
  | {
      scored: true;
      /** The file on the ball after this shot. */
      next: F | null;
      /** The court's modes after this shot, and whether it turned them. */
      modeStep: ModeStep;
      target: number;
      returnSeconds: number;
      effects: ShotEffect<F>[];
    };

/**
 * The released file if it is still queued as the same file. A list that arrived during the
 * flight may reuse its id for another file; that one was never shot at.
 */
export function flownFile<F extends ShotFile>(queue: readonly F[], shotAt: F | null): F | null {
  const queued = shotAt && queue.find((f) => f.id === shotAt.id);
  return queued && queued.name === shotAt.name && queued.ext === shotAt.ext ? shotAt : null;
}

export function finishShot<F extends ShotFile>(input: ShotEndInput<F>): ShotEnd<F> {
  const { outcome, queue, streak, freeMode, random = Math.random } = input;
  const file = flownFile(queue, input.shotAt);
  if (!outcome || !file) return { scored: false, returnSeconds: RETURN_AFTER_LOST };

  const step = modeStep(input.modes, outcome);
  const { startedCold } = step;
  const effects: ShotEffect<F>[] = [];
  if (step.enteredSunset) effects.push({ type: 'sunsetEntry' });
  if (outcome.made) {
    const swish = outcome.kind === 'swish';
    effects.push({ type: 'madeConfetti', swish });
    if (swish) effects.push({ type: 'swishRing' });
    if (multiplierFires(true, streakMultiplier(streak), startedCold)) effects.push({ type: 'multiplierFire' });
    effects.push({ type: 'dunked', file });
  } else {
    effects.push({ type: 'miss', shake: outcome.kind === 'airball' ? 13 : 8 });
  }
  if (freeMode) effects.push({ type: 'levelStep', outcome, startedCold });
  effects.push(
    {
      type: 'banner',
      banner: { kind: outcome.kind, delta: outcome.delta, pts: outcome.points, weak: outcome.weak },
      ms: startedCold ? COLD_BANNER_MS : BANNER_MS,
    },
    { type: 'register', file, outcome },
  );

  return {
    scored: true,
    next: nextBall(queue, file, outcome.made),
    modeStep: step,
    target: nextTarget(random),
    returnSeconds: outcome.made ? RETURN_AFTER_MADE : RETURN_AFTER_MISS,
    effects,
  };
}
