// First-run screen: four terms, a consent box, and the host installs itself.
import { useState } from 'react';
import { call } from './hostApi';
import { hostDesktop } from './bridge';
import { desktopWords, type DesktopWords } from '../session/desktopWords';

const terms = (words: DesktopWords): [string, string][] => [
  [
    '1. Protection des données :',
    ` Hoopsweep n'écrase jamais ${words.deleteCommand}. Un tir réussi déplace uniquement le fichier vers la corbeille standard.`,
  ],
  [
    '2. Annulation sécurisée :',
    " Tout tir manqué ou l'appui sur la touche Échap laisse vos fichiers strictement intacts.",
  ],
  ['3. Confidentialité :', " Aucun fichier n'est téléversé, lu ou analysé. Aucune télémétrie n'est envoyée."],
  [
    "4. Service d'arrière-plan :",
    " Hoopsweep s'exécute silencieusement dans la barre des tâches pour répondre instantanément au clic droit « Dunk it 🏀 ».",
  ],
];

export interface InstallScreenProps {
  onInstalled: () => void;
  /** "Quitter": the overlay closes, nothing is installed. */
  onQuit: () => void;
}

export function InstallScreen({ onInstalled, onQuit }: InstallScreenProps) {
  const [accepted, setAccepted] = useState(false);
  const [installing, setInstalling] = useState(false);
  // Why the last try failed, in the host's words; cleared by the next try.
  const [failure, setFailure] = useState<string | null>(null);
  // Installed, but the host could not make the warm-up: what it says, until the user goes on.
  const [notice, setNotice] = useState<string | null>(null);
  const words = desktopWords(hostDesktop());

  async function install() {
    if (!accepted || installing) return;
    setInstalling(true);
    setFailure(null);
    try {
      const reply = await call('install_service');
      if (reply !== true && typeof reply?.notice === 'string') {
        setNotice(reply.notice);
        return;
      }
    } catch (error) {
      console.error(error);
      setFailure(typeof error === 'string' ? error : error instanceof Error ? error.message : String(error));
      setInstalling(false);
      return;
    }
    onInstalled();
  }

  // The shadow reaches 35 px above the card and 85 px below it: the padding keeps it inside
  // the window, and in the small first-run window the terms box gives up height for it.
  return (
    <div className="fixed inset-0 flex items-center justify-center bg-transparent px-6 pt-[35px] pb-[85px]">
      <div className="flex max-h-full w-full max-w-lg flex-col overflow-hidden rounded-2xl border border-arena-600 bg-[#0c121e] p-6 text-chalk shadow-[0_25px_60px_rgba(0,0,0,0.95)]">
        <div className="flex shrink-0 items-center gap-3 border-b border-arena-800 pb-4">
          <div className="grid h-10 w-10 shrink-0 place-items-center rounded-xl bg-dunk-500 text-xl font-bold">
            {/* An orange ball on an orange tile needs a dark edge to read. */}
            <span className="[filter:drop-shadow(0_0_1px_#080a0f)_drop-shadow(0_0_2px_#080a0f)]">🏀</span>
          </div>
          <div>
            <h1 className="display text-2xl text-chalk">
              Installation de <span className="text-chalk">Hoop</span>
              <span className="text-dunk-500">sweep</span>
            </h1>
            <p className="mt-0.5 text-xs text-chalk-dim">{words.tagline}</p>
          </div>
        </div>

        <div className="mt-4 flex min-h-0 flex-col">
          <div className="mb-1.5 text-xs font-semibold tracking-wider text-chalk-dim uppercase">
            Conditions d'utilisation &amp; Sécurité
          </div>
          <div className="h-44 min-h-12 space-y-2 overflow-y-auto rounded-lg border border-arena-800 bg-arena-900/60 p-3 text-xs leading-relaxed text-chalk-dim">
            {terms(words).map(([lead, text]) => (
              <p key={lead}>
                <strong className="text-chalk">{lead}</strong>
                {text}
              </p>
            ))}
          </div>
        </div>

        <div className="mt-4 flex shrink-0 items-center gap-2.5">
          <input
            id="terms"
            type="checkbox"
            checked={accepted}
            onChange={(e) => setAccepted(e.target.checked)}
            className="hs-check h-4 w-4 shrink-0 cursor-pointer rounded-sm border border-arena-600 bg-arena-850 focus-visible:ring-2 focus-visible:ring-dunk-500 focus-visible:outline-none"
          />
          <label htmlFor="terms" className="cursor-pointer text-xs text-chalk select-none">
            J'accepte les conditions et souhaite installer Hoopsweep
          </label>
        </div>

        <div className="mt-6 flex shrink-0 justify-end gap-3">
          <button
            type="button"
            onClick={onQuit}
            className="rounded-lg border border-arena-700 bg-arena-850 px-4 py-2 text-xs font-semibold text-chalk-dim transition hover:text-chalk"
          >
            Quitter
          </button>
          {notice === null ? (
            <button
              type="button"
              onClick={install}
              disabled={!accepted || installing}
              className="rounded-lg bg-dunk-500 px-6 py-2 text-xs font-bold text-white transition hover:bg-dunk-400 active:scale-95 disabled:pointer-events-none disabled:opacity-40"
            >
              {installing ? 'Installation...' : "Installer & Démarrer l'échauffement 🏀"}
            </button>
          ) : (
            <button
              type="button"
              onClick={onInstalled}
              className="rounded-lg bg-dunk-500 px-6 py-2 text-xs font-bold text-white transition hover:bg-dunk-400 active:scale-95"
            >
              Continuer 🏀
            </button>
          )}
        </div>
        {notice !== null && (
          <p role="status" className="mt-3 shrink-0 text-right text-xs text-gold">
            {notice}
          </p>
        )}
        {failure !== null && (
          <p role="alert" className="mt-3 shrink-0 text-right text-xs text-buzz">
            L'installation n'a pas abouti : {failure}
          </p>
        )}
      </div>
    </div>
  );
}
