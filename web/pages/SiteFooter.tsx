import { BrandMark } from '../session/BrandMark';
import { Fr } from '../theme/typography';
import { footerChips } from './landingContent';
import { scrollToCourt, scrollToId } from './scroll';
import { Wordmark } from './Wordmark';

const columns = [
  {
    title: 'Produit',
    links: [
      ['Le terrain', 'dunker'],
      ['Déclenchement', 'declenchement'],
      ['Le geste', 'geste'],
      ['Playbook', 'playbook'],
    ],
  },
  {
    title: 'Projet',
    links: [
      ['Roadmap', 'roadmap'],
      ['Sous le capot', 'capot'],
      ['Télécharger', 'telecharger'],
      ['Document de définition', 'capot'],
    ],
  },
];

const safety = [
  'Corbeille native, jamais de purge',
  'Échap annule tout',
  'Aucun upload, config locale',
  'Désinstallation propre',
];

export function SiteFooter() {
  return (
    <footer className="relative z-10 border-t border-arena-700/70 bg-arena-950/80">
      <div className="mx-auto max-w-[1240px] px-4 py-14 sm:px-6">
        <div className="grid grid-cols-1 gap-10 sm:grid-cols-2 md:grid-cols-[1.6fr_1fr_1fr_1.2fr]">
          <div>
            <div className="flex items-center gap-2.5">
              <BrandMark size={30} />
              <Wordmark />
            </div>
            <p className="mt-4 max-w-sm text-sm leading-relaxed text-chalk-dim">
              <Fr>
                Un utilitaire Windows qui transforme la corbeille en raquette. Additif, jamais destructif : un tir
                réussi envoie le fichier dans la corbeille native, un tir raté ne touche à rien.
              </Fr>
            </p>
            <div className="mt-5 flex flex-wrap gap-1.5">
              {footerChips.map((c) => (
                <span
                  key={c}
                  className="rounded-md border border-arena-700 bg-arena-900 px-2 py-0.5 font-mono text-[10.5px] text-chalk-dim"
                >
                  {c}
                </span>
              ))}
            </div>
          </div>
          {columns.map((col) => (
            <div key={col.title}>
              <div className="text-[10px] font-semibold tracking-[0.25em] text-chalk-dim/70 uppercase">{col.title}</div>
              <ul className="mt-4 flex flex-col gap-2.5">
                {col.links.map(([label, id]) => (
                  <li key={label}>
                    <a
                      href={`#${id}`}
                      onClick={(e) => {
                        e.preventDefault();
                        if (id === 'dunker') scrollToCourt();
                        else scrollToId(id);
                      }}
                      className="text-sm text-chalk/80 hover:text-dunk-400"
                    >
                      {label}
                    </a>
                  </li>
                ))}
              </ul>
            </div>
          ))}
          <div>
            <div className="text-[10px] font-semibold tracking-[0.25em] text-chalk-dim/70 uppercase">Sécurité</div>
            <ul className="mt-4 flex flex-col gap-2.5">
              {safety.map((s) => (
                <li key={s} className="flex gap-2 text-sm text-chalk/80">
                  <span className="text-swish">✓</span>
                  {s}
                </li>
              ))}
            </ul>
          </div>
        </div>
        <div className="mt-12 flex flex-wrap items-center justify-between gap-4 border-t border-arena-800 pt-6 text-xs text-arena-500">
          <span>Hoopsweep · aucun fichier n'a été supprimé pendant cette démo.</span>
          <button
            type="button"
            onClick={() => scrollToId('top')}
            className="rounded-lg border border-arena-700 px-3 py-1.5 font-semibold text-chalk-dim hover:text-chalk"
          >
            Retour au terrain
          </button>
        </div>
      </div>
    </footer>
  );
}
