// The gauge simulator's tiers and rules, free of React.

export type TierId = 'swish' | 'bank' | 'rim' | 'air';

export interface GaugeTier {
  id: TierId;
  /** Largest gap (percent) still in this tier; null for the open-ended last tier. */
  bound: number | null;
  label: string;
  color: string;
  verdict: string;
  points: string;
  effect: string;
}

export const gaugeTiers: readonly GaugeTier[] = [
  {
    id: 'swish',
    bound: 2,
    label: 'Swish',
    color: '#43e39b',
    verdict: 'Le filet ne bouge même pas.',
    points: '100 pts × combo × puissance',
    effect: 'Trajectoire parfaite, le fichier passe direct dans la corbeille.',
  },
  {
    id: 'bank',
    bound: 8,
    label: 'Panier avec rebond',
    color: '#f6c453',
    verdict: "Ça tape l'arceau, ça rentre.",
    points: '60 pts × combo × puissance',
    effect: 'Le ballon accroche le cercle puis tombe dedans. Fichier supprimé.',
  },
  {
    id: 'rim',
    bound: 15,
    label: 'Rebond raté',
    color: '#ea5a24',
    verdict: 'Pile ou face sur le cercle.',
    points: '40 pts si ça rentre',
    effect: '50/50 aléatoire : le ballon ressort ou finit par tomber. Suspense.',
  },
  {
    id: 'air',
    bound: null,
    label: 'Air ball',
    color: '#ff4f5a',
    verdict: 'Buzzer. Le public est méchant.',
    points: '0 pt (streak remis à zéro)',
    effect: "Le fichier revient exactement à sa position initiale. Rien n'est perdu.",
  },
];

export const TARGET_MIN = 6;
export const TARGET_MAX = 94;
export const AIR_OFFSET = 26;

export function tierFor(gap: number): GaugeTier {
  return gaugeTiers.find((t) => t.bound !== null && gap <= t.bound) ?? gaugeTiers[gaugeTiers.length - 1];
}

export function clamp(v: number, lo: number, hi: number): number {
  return Math.min(hi, Math.max(lo, v));
}

/** Left edge and width (percent of the scale) of the band target ± bound, clipped to 0..100. */
export function bandSpan(target: number, bound: number): { left: number; width: number } {
  const from = Math.max(0, target - bound);
  const to = Math.min(100, target + bound);
  return { left: from, width: Math.max(0, to - from) };
}

export function boundText(tier: GaugeTier): string {
  return tier.bound === null ? '> 15 %' : `≤ ${tier.bound} %`;
}

/**
 * The value a tier card puts the needle at: below the target by 70 % of the tier's bound, or, for an
 * air ball, 26 above it; kept on the scale (so near an end the needle may read another tier).
 */
export function cardValue(target: number, tier: GaugeTier): number {
  if (tier.bound === null) return Math.min(100, target + AIR_OFFSET);
  return Math.max(0, target - Math.floor(0.7 * tier.bound));
}

/** Pointer x to a whole gauge value, from the slider's box. */
export function valueAt(clientX: number, left: number, width: number): number {
  if (width <= 0) return 0;
  return clamp(Math.round(((clientX - left) / width) * 100), 0, 100);
}

/** Keyboard on the slider; null for keys it ignores. */
export function valueForKey(key: string, value: number): number | null {
  switch (key) {
    case 'ArrowLeft':
      return Math.max(0, value - 1);
    case 'ArrowRight':
      return Math.min(100, value + 1);
    case 'Home':
      return 0;
    case 'End':
      return 100;
    default:
      return null;
  }
}
