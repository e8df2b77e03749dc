import { soundEngine } from '../presentation/sound/SoundEngine';
import { useDunk } from '../session/DunkProvider';
import { DisplayLine, Fr, frenchText } from '../theme/typography';
import { downloadWeight } from './downloadWeight';
import { downloadLine, downloadUrl, requirements } from './landingContent';
import { RevealOnScroll } from './RevealOnScroll';

export function DownloadSection() {
  const { pushToast } = useDunk();
  const weight = downloadWeight();
  return (
    <section id="telecharger" className="relative z-10 scroll-mt-20 py-20 sm:py-28">
      <div className="mx-auto grid max-w-[1240px] grid-cols-1 gap-10 px-4 sm:px-6 lg:grid-cols-[1.2fr_1fr]">
        <RevealOnScroll>
          <div className="flex flex-wrap gap-2">
            <span className="rounded-full border border-arena-700 bg-arena-900/70 px-3 py-1 text-[11px] font-semibold text-chalk-dim">
              v1.0 · build 2026.02
            </span>
            <span className="rounded-full border border-swish/40 bg-swish/10 px-3 py-1 text-[11px] font-semibold text-swish">
              gratuit · open source
            </span>
          </div>
          {/* At most 84 px: its longest line, about 7.2 em, then keeps to one line in its column at every width. */}
          <h2 className="display mt-6 text-[clamp(44px,6.4vw,84px)] text-chalk">
            <DisplayLine text="Installez-le." />
            <DisplayLine text="Puis supprimez" className="text-dunk-500" />
            <DisplayLine text="absolument tout." className="stroke-text" />
          </h2>
          <p className="mt-6 max-w-xl text-[15px] leading-relaxed text-chalk-dim">
            <Fr>
              Un seul exécutable, sans installation de runtime. Il ajoute le verbe « Dunk it » au clic droit, ouvre son
              overlay quand vous l'appelez et vit le reste du temps dans la zone de notification. Aucune requête réseau,
              jamais.
            </Fr>
          </p>
          <a
            href={downloadUrl}
            download
            onClick={() => {
              soundEngine.play('drop');
              pushToast({
                app: 'Hoopsweep',
                tone: 'swish',
                title: 'Téléchargement lancé 🏀',
                body: "L'exécutable Hoopsweep.exe se télécharge. Bon shoot !",
              });
            }}
            className="mt-8 inline-flex items-center gap-4 rounded-xl bg-dunk-500 px-6 py-4 text-white shadow-xl shadow-dunk-500/25 hover:bg-dunk-400"
          >
            <svg
              width="26"
              height="26"
              viewBox="0 0 24 24"
              fill="none"
              stroke="currentColor"
              strokeWidth="2.2"
              strokeLinecap="round"
              strokeLinejoin="round"
              aria-hidden="true"
            >
              <path d="M12 4v12M6 11l6 6 6-6M4 20h16" />
            </svg>
            <span className="flex flex-col">
              <span className="display text-[22px] sm:text-[26px]">Télécharger pour Windows</span>
              <span className="mt-1 text-xs text-white/80" data-testid="download-line">
                {downloadLine(weight)}
              </span>
            </span>
          </a>
        </RevealOnScroll>
        <RevealOnScroll delay={100}>
          <div className="rounded-2xl border border-arena-700/80 bg-arena-900/70 p-6">
            <h3 className="display display-wrap text-[24px] text-chalk">Configuration requise</h3>
            <dl className="mt-4 divide-y divide-arena-700/70">
              {requirements(weight).map((r) => (
                // Term and value on one line at every width; a long value wraps in its own column.
                <div key={r.term} className="grid grid-cols-[auto_1fr] items-baseline gap-x-4 py-2.5 text-sm">
                  <dt className="text-chalk-dim">{r.term}</dt>
                  <dd className="text-right font-medium text-balance text-chalk">{frenchText(r.value)}</dd>
                </div>
              ))}
            </dl>
          </div>
          <div className="mt-4 flex gap-4 rounded-2xl border border-swish/30 bg-swish/8 p-5">
            <svg
              width="28"
              height="28"
              viewBox="0 0 24 24"
              fill="none"
              stroke="#43e39b"
              strokeWidth="2"
              strokeLinecap="round"
              strokeLinejoin="round"
              className="shrink-0"
              aria-hidden="true"
            >
              <path d="M12 3l8 3v6c0 4.5-3.4 8.3-8 9-4.6-.7-8-4.5-8-9V6z" />
              <path d="M8.5 12l2.5 2.5 4.5-5" />
            </svg>
            <div>
              <div className="display text-[20px] text-swish">Règle d'or</div>
              <p className="mt-1.5 text-sm leading-relaxed text-chalk/85">
                <Fr>
                  Hoopsweep ne sait pas supprimer définitivement un fichier. Le seul chemin de sortie d'un dunk réussi
                  mène à la corbeille Windows, et la touche Échap annule la session sans altérer aucun fichier.
                </Fr>
              </p>
            </div>
          </div>
        </RevealOnScroll>
      </div>
    </section>
  );
}
