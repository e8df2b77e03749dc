import { describe, expect, it } from 'vitest';
import { trainingLevels } from '../../court/levels';
import { levelFailureText, levelProgress, levelWords } from './levelWords';

describe('level progress', () => {
  it.each<[number, { baskets: number; swishes: number; streak: number; cold: boolean }, string, number]>([
    [0, { baskets: 2, swishes: 0, streak: 0, cold: false }, '2 / 5 paniers', 40],
    [1, { baskets: 3, swishes: 1, streak: 0, cold: false }, '1 / 3 swishs parfaits', 33],
    [2, { baskets: 3, swishes: 0, streak: 3, cold: false }, 'Série en cours : 3 / 4', 75],
    [3, { baskets: 1, swishes: 1, streak: 1, cold: false }, "2 swishs d'affilée requis", 0],
    [4, { baskets: 8, swishes: 3, streak: 8, cold: false }, '8/8 paniers (3/4 swishs)', 100],
    [4, { baskets: 11, swishes: 3, streak: 1, cold: false }, '11/8 paniers (3/4 swishs)', 100],
  ])('level %i', (index, counters, text, percent) => {
    expect(levelProgress(trainingLevels[index], counters)).toEqual({ text, percent });
  });
});

describe('level words', () => {
  it('names every level and says why one failed', () => {
    expect(levelWords).toHaveLength(trainingLevels.length);
    expect(levelFailureText.timeUp).toBe("Temps écoulé avant d'atteindre l'objectif du niveau.");
  });
});
