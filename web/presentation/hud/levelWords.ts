// The training camp's words: each level's name and goal, the progress line under it, and why a
// level failed. The rules of the levels are in web/court/levels.ts.
import type { LevelCounters, LevelFailure, TrainingLevel } from '../../court/levels';

export interface LevelWords {
  title: string;
  subtitle: string;
  description: string;
}

/** In the order of the levels. */
export const levelWords: readonly LevelWords[] = [
  {
    title: 'Niveau 1 : Les Fondations',
    subtitle: 'Rookie',
    description: 'Marquez 5 paniers avant la fin du chronomètre.',
  },
  {
    title: "Niveau 2 : Tireur d'Élite",
    subtitle: 'Sniper',
    description: 'Réussissez 3 Swishs parfaits (écart ≤ 2%).',
  },
  {
    title: 'Niveau 3 : Combo Master',
    subtitle: 'En Feu',
    description: "Atteignez une série (Streak) de 4 tirs d'affilée sans rater.",
  },
  {
    title: 'Niveau 4 : Sous Zéro',
    subtitle: 'Cold Ice',
    description: 'Déclenchez le mode Cold Ice ❄️ (2 swishs consécutifs).',
  },
  {
    title: 'Niveau 5 : Le Boss Final',
    subtitle: 'MVP All-Star',
    description: 'Marquez 8 paniers dont au moins 4 swishs parfaits !',
  },
];

export const TIME_UP_REASON = "Temps écoulé avant d'atteindre l'objectif du niveau.";

export const levelFailureText: Record<LevelFailure, string> = { timeUp: TIME_UP_REASON };

export interface LevelProgress {
  text: string;
  /** 0..100, from the first goal field only (level 5 follows its baskets) */
  percent: number;
}

export function levelProgress(level: TrainingLevel, c: LevelCounters): LevelProgress {
  const pct = (ratio: number) => Math.min(100, Math.round(100 * ratio));
  if (level.targetBaskets !== undefined && level.targetSwishes !== undefined)
    return {
      text: `${c.baskets}/${level.targetBaskets} paniers (${c.swishes}/${level.targetSwishes} swishs)`,
      percent: pct(c.baskets / level.targetBaskets),
    };
  if (level.targetBaskets !== undefined)
    return { text: `${c.baskets} / ${level.targetBaskets} paniers`, percent: pct(c.baskets / level.targetBaskets) };
  if (level.targetSwishes !== undefined)
    return {
      text: `${c.swishes} / ${level.targetSwishes} swishs parfaits`,
      percent: pct(c.swishes / level.targetSwishes),
    };
  if (level.targetStreak !== undefined)
    return {
      text: `Série en cours : ${c.streak} / ${level.targetStreak}`,
      percent: pct(c.streak / level.targetStreak),
    };
  // The shot that starts the cold sequence completes the level at once.
  return { text: "2 swishs d'affilée requis", percent: 0 };
}
