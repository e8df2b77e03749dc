// Timing gauge, shot classification and points.
import { MIN_SHOT_POWER } from './geometry';

/** Made kinds are "swish", "bank" and "lucky"; "rimout" and "airball" miss. */
export type ShotKind = 'swish' | 'bank' | 'lucky' | 'rimout' | 'airball';

/** What a release produced; the court builds it, the session reads `made`, `points` and `kind`. */
export interface ShotOutcome {
  kind: ShotKind;
  made: boolean;
  delta: number;
  gauge: number;
  target: number;
  power: number;
  points: number;
  weak: boolean;
}

export const shotPoints: Record<ShotKind, number> = { swish: 100, bank: 60, lucky: 40, rimout: 0, airball: 0 };

export const SWISH_BOUND = 2;
export const BANK_BOUND = 8;
export const COIN_BOUND = 15;

export function streakMultiplier(streak: number): number {
  if (streak >= 10) return 5;
  if (streak >= 7) return 4;
  if (streak >= 5) return 3;
  if (streak >= 3) return 2;
  return 1;
}

export function isMade(kind: ShotKind): boolean {
  return kind === 'swish' || kind === 'bank' || kind === 'lucky';
}

/** Kind of a shot; `coin` is drawn only for a delta in the coin-toss band. */
export function classify(delta: number, weak: boolean, coin: () => number): ShotKind {
  if (weak) return 'airball';
  if (delta <= SWISH_BOUND) return 'swish';
  if (delta <= BANK_BOUND) return 'bank';
  if (delta <= COIN_BOUND) return coin() < 0.5 ? 'lucky' : 'rimout';
  return 'airball';
}

/** `streak` is the session's streak before this shot. */
export function pointsFor(kind: ShotKind, streak: number, power: number): number {
  if (!isMade(kind)) return 0;
  // The epsilon keeps exact halves rounding up despite binary fractions such as 0.65.
  return Math.round(shotPoints[kind] * streakMultiplier(streak) * (1 + 0.65 * power) + 1e-9);
}

export function resolveOutcome(
  gauge: number,
  target: number,
  power: number,
  streak: number,
  coin: () => number = Math.random,
): ShotOutcome {
  const delta = Math.abs(gauge - target);
  const weak = power < MIN_SHOT_POWER;
  const kind = classify(delta, weak, coin);
  return { kind, made: isMade(kind), delta, gauge, target, power, points: pointsFor(kind, streak, power), weak };
}

/** Needle sweeps per second; `nba` also speeds it up for bigger files. */
export function needleSpeed(power: number, k: number, sizeKb: number | undefined): number {
  let speed = (0.28 + 0.62 * power) * k;
  if (k > 1.2) speed *= 1 + Math.min(0.45, Math.log10(Math.max(1, sizeKb || 1)) / 14);
  return speed;
}

/** Advances the needle phase (0..2) and gives the needle value (0..100, up then down). */
export function stepNeedle(gphase: number, speed: number, dt: number): { gphase: number; gauge: number } {
  const next = (gphase + 2 * speed * dt) % 2;
  return { gphase: next, gauge: next < 1 ? 100 * next : 100 * (2 - next) };
}

export function firstTarget(random: () => number = Math.random): number {
  return 34 + Math.floor(random() * 46);
}

export function nextTarget(random: () => number = Math.random): number {
  return 30 + Math.floor(random() * 55);
}

export interface ShotBanner {
  kind: ShotKind;
  delta: number;
  pts: number;
  weak: boolean;
  id: number;
}

export function formatGauge(gauge: number): string {
  return String(Math.round(gauge)).padStart(2, '0');
}

export function formatPower(p: number): string {
  return `${Math.round(p * 100)}%`;
}
