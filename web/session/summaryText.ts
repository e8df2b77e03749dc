// Wording of the end-of-session card.
import { desktopWords } from './desktopWords';
import type { HostDesktop } from './types';
import { plural } from './wording';

export function summaryWords(dunks: number, free: boolean, desktop: HostDesktop | null) {
  const s = plural(dunks, '');
  return {
    kicker: free ? 'Entraînement terminé' : 'Session terminée',
    unit: free ? `panier${s} réussi${s}` : `fichier${s} supprimé${s}`,
    note: free
      ? "Mode sans fichier : aucun fichier sur votre disque n'a été affecté."
      : `Envoyé${s} dans ${desktopWords(desktop).trash}. Récupérable${s} à tout moment.`,
    close: free ? 'Confirmer et fermer [Échap]' : 'Fermer [Échap]',
  };
}
