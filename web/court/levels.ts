// The training camp: five timed challenges played with the practice ball.
// Nothing here touches the disk; progress is not stored.

import type { ShotResultLike } from './modes';

export interface TrainingLevel {
  id: number;
  targetSeconds: number;
  targetBaskets?: number;
  targetSwishes?: number;
  targetStreak?: number;
  targetCold?: boolean;
}

export const trainingLevels: readonly TrainingLevel[] = [
  {
    id: 1,
    targetSeconds: 60,
    targetBaskets: 5,
  },
  {
    id: 2,
    targetSeconds: 40,
    targetSwishes: 3,
  },
  {
    id: 3,
    targetSeconds: 35,
    targetStreak: 4,
  },
  {
    id: 4,
    targetSeconds: 30,
    targetCold: true,
  },
  {
    id: 5,
    targetSeconds: 45,
    targetBaskets: 8,
    targetSwishes: 4,
  },
];

export type LevelState = 'playing' | 'complete' | 'failed';

/** Counted since the level began. */
export interface LevelCounters {
  baskets: number;
  swishes: number;
  /** consecutive made shots within the level */
  streak: number;
  /** the cold sequence started during the level */
  cold: boolean;
}

export interface LevelRun {
  index: number;
  state: LevelState;
  counters: LevelCounters;
  timeLeft: number;
  /** wall-clock ms of the last level start */
  startedAt: number;
  /** why the last failed level failed; kept while the next one is played */
  failure: LevelFailure | null;
}

/** The one way a level fails: its time ran out. */
export type LevelFailure = 'timeUp';

export const zeroCounters: LevelCounters = { baskets: 0, swishes: 0, streak: 0, cold: false };

export function initialLevelRun(now: number): LevelRun {
  return {
    index: 0,
    state: 'playing',
    counters: zeroCounters,
    timeLeft: trainingLevels[0].targetSeconds,
    startedAt: now,
    failure: null,
  };
}

/** Unknown index: unchanged. The last failure is deliberately kept. */
export function startLevel(run: LevelRun, index: number, now: number): LevelRun {
  const level = trainingLevels[index];
  if (!Number.isInteger(index) || !level) return run;
  return { ...run, index, state: 'playing', counters: zeroCounters, timeLeft: level.targetSeconds, startedAt: now };
}

export function countShot(counters: LevelCounters, shot: ShotResultLike, startedCold: boolean): LevelCounters {
  return {
    baskets: counters.baskets + (shot.made ? 1 : 0),
    swishes: counters.swishes + (shot.made && shot.kind === 'swish' ? 1 : 0),
    streak: shot.made ? counters.streak + 1 : 0,
    cold: counters.cold || startedCold,
  };
}

/** The first rule whose fields the level has decides. */
export function goalMet(level: TrainingLevel, c: LevelCounters): boolean {
  if (level.targetBaskets !== undefined && level.targetSwishes !== undefined)
    return c.baskets >= level.targetBaskets && c.swishes >= level.targetSwishes;
  if (level.targetBaskets !== undefined) return c.baskets >= level.targetBaskets;
  if (level.targetSwishes !== undefined) return c.swishes >= level.targetSwishes;
  if (level.targetStreak !== undefined) return c.streak >= level.targetStreak;
  if (level.targetCold) return c.cold;
  return false;
}

export interface LevelStepResult {
  run: LevelRun;
  /** the goal was met by this shot ("swish" cue) */
  completed: boolean;
}

/** After each shot; only a level still being played counts it. */
export function levelStep(run: LevelRun, shot: ShotResultLike, startedCold: boolean): LevelStepResult {
  const level = trainingLevels[run.index];
  if (run.state !== 'playing' || !level) return { run, completed: false };
  const counters = countShot(run.counters, shot, startedCold);
  const completed = goalMet(level, counters);
  return { run: { ...run, counters, state: completed ? 'complete' : 'playing' }, completed };
}

export interface TickResult {
  run: LevelRun;
  /** time ran out on this tick ("error" cue, failure panel) */
  failed: boolean;
}

/** One 1000 ms beat of the countdown. */
export function countdownTick(run: LevelRun): TickResult {
  if (run.state !== 'playing') return { run, failed: false };
  if (run.timeLeft <= 1) return { run: { ...run, timeLeft: 0, state: 'failed', failure: 'timeUp' }, failed: true };
  return { run: { ...run, timeLeft: run.timeLeft - 1 }, failed: false };
}

/** Whole seconds since the level started, at least 1. */
export function timeSpentSeconds(now: number, startedAt: number): number {
  return Math.max(1, Math.round((now - startedAt) / 1000));
}

/** The timer turns red and pulses from this many seconds left. */
export const LOW_TIME_SECONDS = 10;
