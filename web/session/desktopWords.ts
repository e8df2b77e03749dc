// The few texts that name the user's desktop. The Windows program and the browser pages use
// the Windows words; the Linux program speaks of its file manager and the desktop's trash.
import type { HostDesktop } from './types';

export interface DesktopWords {
  /** Under the installation screen's heading. */
  tagline: string;
  /** The delete command Hoopsweep never replaces. */
  deleteCommand: string;
  /** Where a made shot sends a file. */
  trash: string;
}

const windows: DesktopWords = {
  tagline: 'Utilitaire Windows de suppression sportive',
  deleteCommand: 'la fonction Supprimer native de Windows',
  trash: 'la corbeille Windows native',
};

const linux: DesktopWords = {
  tagline: 'Utilitaire Linux de suppression sportive',
  deleteCommand: 'la fonction Supprimer de votre gestionnaire de fichiers',
  trash: 'la corbeille du bureau',
};

export function desktopWords(desktop: HostDesktop | null): DesktopWords {
  return desktop === 'linux' ? linux : windows;
}
