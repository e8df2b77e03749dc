import { DunkCourt } from '../presentation/DunkCourt';
import { DisplayLine, Fr, frenchText } from '../theme/typography';
import { heroFigures, platformChip } from './landingContent';
import { scrollToCourt } from './scroll';

export function Hero() {
  return (
    <section className="relative z-10">
      <div className="mx-auto max-w-[1240px] px-4 pt-12 pb-10 sm:px-6 lg:pt-16">
        <div className="flex flex-wrap gap-2">
          <span className="flex items-center gap-2 rounded-full border border-arena-700 bg-arena-900/70 px-3 py-1 text-[11px] font-semibold text-chalk-dim">
            <span className="relative flex h-2 w-2">
              <span className="absolute inline-flex h-full w-full animate-ping rounded-full bg-dunk-500 opacity-70" />
              <span className="relative inline-flex h-2 w-2 rounded-full bg-dunk-500" />
            </span>
            {platformChip}
          </span>
          <span className="rounded-full border border-swish/40 bg-swish/10 px-3 py-1 text-[11px] font-semibold text-swish">
            Démo jouable ici
          </span>
        </div>

        <div className="mt-8 grid grid-cols-1 items-end gap-10 lg:grid-cols-[1.5fr_1fr]">
          <div>
            <h1 className="display text-[clamp(56px,8.4vw,124px)] text-chalk">
              <DisplayLine text="Supprimer" />
              <DisplayLine text="un fichier" />
              <DisplayLine text="devrait être" className="text-dunk-500 [text-shadow:0_0_40px_rgba(234,90,36,.45)]" />
              <DisplayLine text="un sport." className="stroke-text" />
            </h1>
            <p className="mt-8 max-w-xl text-[15px] leading-relaxed text-chalk-dim sm:text-base">
              <Fr>
                <strong className="font-semibold text-chalk">Hoopsweep</strong> ajoute le verbe « Dunk it » au clic
                droit de votre gestionnaire de fichiers. Un overlay transparent s'ouvre par-dessus le bureau, chaque
                fichier devient un ballon : un panier l'envoie dans la corbeille, un raté n'y touche pas. Le terrain
                juste en dessous joue exactement comme le vrai.
              </Fr>
            </p>
            <div className="mt-7 flex flex-wrap items-center gap-x-6 gap-y-4">
              <a
                href="#dunker"
                onClick={(e) => {
                  e.preventDefault();
                  scrollToCourt();
                }}
                className="group display flex items-center gap-3 rounded-lg bg-dunk-500 px-5 py-3.5 text-[20px] text-white shadow-lg shadow-dunk-500/25 hover:bg-dunk-400"
              >
                <span className="transition-transform group-hover:translate-y-[2px]">↓</span>
                Jouer maintenant
              </a>
              <span className="flex items-center gap-2 text-xs text-chalk-dim">
                <kbd className="rounded border border-arena-600 bg-arena-850 px-1.5 py-0.5 font-mono text-[11px] text-chalk">
                  Échap
                </kbd>
                annule la session, rien n'est supprimé
              </span>
            </div>
          </div>

          <dl className="grid gap-3 sm:grid-cols-3 lg:grid-cols-1">
            {heroFigures.map((f) => (
              <div
                key={f.unit}
                className="group rounded-xl border border-arena-700/80 bg-arena-900/60 p-4 backdrop-blur-sm"
              >
                <dt className="flex items-baseline gap-2">
                  <span className="display text-[52px] text-chalk transition-colors group-hover:text-dunk-400">
                    {f.value}
                  </span>
                  <span className="display text-[18px] text-chalk-dim">{f.unit}</span>
                </dt>
                <dd className="mt-2 text-xs leading-relaxed text-chalk-dim">{frenchText(f.line)}</dd>
              </div>
            ))}
          </dl>
        </div>
      </div>
      <DunkCourt />
    </section>
  );
}
