import { soundEngine } from '../presentation/sound/SoundEngine';
import { useDunk } from '../session/DunkProvider';
import { Fr, frenchText } from '../theme/typography';
import { triggerCards } from './landingContent';
import { MockExplorer } from './MockExplorer';
import { RevealOnScroll } from './RevealOnScroll';
import { scrollToCourt } from './scroll';
import { SectionHeading } from './SectionHeading';

export function TriggerSection() {
  const { addFiles, pushToast } = useDunk();

  const sendTwo = () => {
    soundEngine.play('grab');
    const now = Date.now();
    addFiles([
      { id: `demo-${now}`, name: 'dossier_photos_2019_à_trier', ext: 'zip', sizeKb: 742100 },
      { id: `demo2-${now}`, name: 'note_frais_kilométriques', ext: 'xlsx', sizeKb: 88 },
    ]);
    pushToast({
      app: 'Hoopsweep',
      tone: 'info',
      title: '2 fichiers envoyés au terrain',
      body: 'Chaîne de dunks démarrée : un ballon par fichier.',
    });
    scrollToCourt();
  };

  return (
    <section id="declenchement" className="relative z-10 scroll-mt-20 py-20 sm:py-28">
      <div className="mx-auto max-w-[1240px] px-4 sm:px-6">
        <RevealOnScroll>
          <SectionHeading
            index="01"
            eyebrow="Déclenchement"
            accent="#43e39b"
            title={['Le clic droit', 'qui change tout.']}
            side={
              <>
                L'installeur enregistre un verbe sous <code className="text-chalk">HKEY_CLASSES_ROOT</code>, pour les
                fichiers comme pour les dossiers. Sous Linux, la même entrée rejoint les actions de votre gestionnaire
                de fichiers.
              </>
            }
          />
        </RevealOnScroll>
        <div className="grid grid-cols-1 gap-8 lg:grid-cols-[1fr_1.35fr]">
          <div className="flex flex-col gap-3">
            {triggerCards.map((c, i) => (
              <RevealOnScroll key={c.title} delay={i * 80}>
                <div className="group relative overflow-hidden rounded-xl border border-arena-700/80 bg-arena-900/70 py-5 pr-5 pl-7">
                  <span
                    className="absolute inset-y-0 left-0 w-1 transition-all duration-300 group-hover:w-2"
                    style={{ background: c.accent }}
                  />
                  <div className="flex items-baseline gap-3">
                    <span className="display text-[15px]" style={{ color: c.accent }}>
                      {String(i + 1).padStart(2, '0')}
                    </span>
                    <h3 className="display display-wrap text-[24px] text-chalk">{frenchText(c.title)}</h3>
                  </div>
                  <p className="mt-2 text-sm leading-relaxed text-chalk-dim">{frenchText(c.text)}</p>
                </div>
              </RevealOnScroll>
            ))}
            <RevealOnScroll delay={240}>
              <div className="rounded-xl border border-dashed border-arena-600 p-5">
                <div className="display text-[20px] text-chalk">Essayez pour de vrai</div>
                <p className="mt-2 text-sm leading-relaxed text-chalk-dim">
                  <Fr>
                    Faites un clic droit sur une ligne de l'Explorateur ci-contre et choisissez « Dunk it ». Sélection
                    multiple avec{' '}
                    <kbd className="rounded border border-arena-600 bg-arena-850 px-1 font-mono text-[11px] text-chalk">
                      Ctrl
                    </kbd>{' '}
                    ou{' '}
                    <kbd className="rounded border border-arena-600 bg-arena-850 px-1 font-mono text-[11px] text-chalk">
                      Maj
                    </kbd>
                    .
                  </Fr>
                </p>
                <button
                  type="button"
                  onClick={sendTwo}
                  className="mt-4 rounded-lg border border-swish/50 bg-swish/20 px-4 py-3 text-xs font-bold text-swish hover:bg-swish/30 active:scale-95"
                >
                  🏀 Envoyer 2 fichiers
                </button>
              </div>
            </RevealOnScroll>
          </div>
          <RevealOnScroll delay={120}>
            <MockExplorer />
            <div className="mt-3 flex flex-wrap items-center justify-between gap-2 text-xs text-chalk-dim">
              <span>Maquette d'Explorateur interactive (faites un clic droit).</span>
              <span className="flex items-center gap-2">
                <span className="h-1.5 w-1.5 rounded-full bg-dunk-500" />
                verbe enregistré par l'installeur
              </span>
            </div>
          </RevealOnScroll>
        </div>
      </div>
    </section>
  );
}
