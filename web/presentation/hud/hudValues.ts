// Values the HUD derives from the session; pure so the texts can be checked alone.
import type { LifetimeStats } from '../../session/types';
import { plural } from '../../session/wording';

/** "×2" … "×5" beside the streak, only once the multiplier counts. */
export function streakSuffix(multiplier: number): string | undefined {
  return multiplier > 1 ? `×${multiplier}` : undefined;
}

/** Whole percent of swishes among the shots; 0 before any shot. */
export function swishRate(swishes: number, shots: number): number {
  return shots > 0 ? Math.round((swishes / shots) * 100) : 0;
}

export function airballLine(airballs: number): string {
  return `swish · ${airballs} ${plural(airballs, 'air ball')}`;
}

export function careerLine({ totalDunks, bestStreak, sessions }: LifetimeStats): string {
  return `Carrière : ${totalDunks} ${plural(totalDunks, 'dunk')} · record streak ${bestStreak} · ${sessions} ${plural(sessions, 'session')}`;
}

/** The GLOW badge counts the session streak, or 3 right after a miss. */
export function glowCount(streak: number): number {
  return streak === 0 ? 3 : streak;
}

/** Dot i of the four GLOW dots is lit while i < 4 − misses. */
export function glowDots(sunsetMisses: number): boolean[] {
  return [0, 1, 2, 3].map((i) => i < 4 - sunsetMisses);
}

/** The empty-court panel, except while the session waits to show its own summary. */
export function showEmptyCourt(s: {
  hasActiveFile: boolean;
  hasSummary: boolean;
  queueLength: number;
  trashedLength: number;
  skipped: number;
}): boolean {
  if (s.hasActiveFile || s.hasSummary) return false;
  const endingSoon = s.queueLength === 0 && (s.trashedLength > 0 || s.skipped > 0);
  return !endingSoon;
}
