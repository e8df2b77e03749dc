// Wording of the end-of-session card.
import { plural } from './sessionModel';
import { hostDesktop, type HostDesktop } from '../shell/bridge';
import { desktopWords } from '../shell/desktopWords';

const groupDigits = new Intl.NumberFormat('fr-FR', { useGrouping: true, maximumFractionDigits: 0 });

/** French digit grouping: 12500 -> "12 500" with a narrow no-break space. */
export function formatScore(score: number): string {
  return groupDigits.format(score);
}

/** "59s", "1m 0s", "2m 5s"; "—" when unknown. */
export function formatDuration(seconds: number | undefined): string {
  if (seconds === undefined || !Number.isFinite(seconds)) return '—';
  if (seconds < 60) return `${seconds}s`;
  return `${Math.floor(seconds / 60)}m ${seconds % 60}s`;
}

export function summaryWords(dunks: number, free: boolean, desktop: HostDesktop | null = hostDesktop()) {
  const s = plural(dunks);
  return {
    kicker: free ? 'Entraînement terminé' : 'Session terminée',
    unit: free ? `panier${s} réussi${s}` : `fichier${s} supprimé${s}`,
    note: free
      ? "Mode sans fichier : aucun fichier sur votre disque n'a été affecté."
      : `Envoyé${s} dans ${desktopWords(desktop).trash}. Récupérable${s} à tout moment.`,
    close: free ? 'Confirmer et fermer [Échap]' : 'Fermer [Échap]',
  };
}
