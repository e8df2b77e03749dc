// What the live region says, in French: short, one event per line.
import { formatSize } from './fileBadges';
import type { FileItem } from './types';
import { formatScore, itemName } from './wording';

export type AnnouncedKind = 'swish' | 'bank' | 'lucky' | 'rimout' | 'airball';

const resultWords: Record<AnnouncedKind, string> = {
  swish: 'swish',
  bank: 'panier',
  lucky: 'rebond gagnant',
  rimout: 'rebond raté',
  airball: 'air ball',
};

/** The file now on the ball, and how many are still to play (the one on the ball included). */
export function ballText(file: FileItem, waiting: number): string {
  return `Sur le ballon : ${itemName(file)}, ${formatSize(file.sizeKb)} — ${waiting} en attente`;
}

export interface AnnouncedShot {
  kind: AnnouncedKind;
  made: boolean;
  weak: boolean;
  points: number;
  /** The file shot; none for the practice ball. */
  file: FileItem | null;
}

export function shotText(s: AnnouncedShot): string {
  const how = s.weak ? 'trop mou' : resultWords[s.kind];
  if (s.made) {
    const score = `${how}, +${s.points} pts`;
    return s.file ? `Panier ! ${itemName(s.file)} est dans la corbeille — ${score}` : `Panier ! ${score}`;
  }
  return s.file ? `Raté, ${itemName(s.file)} n'a pas bougé — ${how}` : `Raté — ${how}`;
}

export function restoredText(name: string): string {
  return `${name} est revenu à sa place`;
}

export function noticeText(title: string, body: string): string {
  return body ? `${title} : ${body}` : title;
}

export function levelStartText(title: string, description: string, seconds: number): string {
  return `${title}. ${description} ${seconds} secondes.`;
}

export function levelCompleteText(title: string, hasNext: boolean): string {
  return `Mission réussie ! ${title}. ${hasNext ? 'Entrée : niveau suivant.' : "Camp d'entraînement terminé !"}`;
}

export function levelFailedText(reason: string): string {
  return `Temps écoulé ! ${reason} Entrée : recommencer au niveau 1.`;
}

export const lowTimeText = (seconds: number) => `Plus que ${seconds} secondes`;

export function modeText(mode: 'ice' | 'sunset'): string {
  return mode === 'ice' ? 'Mode COLD activé' : 'Mode GLOW activé';
}

export function summaryText(kicker: string, dunks: number, unit: string, score: number): string {
  return `${kicker} : ${dunks} ${unit}, ${formatScore(score)} pts.`;
}
