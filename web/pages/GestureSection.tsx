import { GaugeSimulator } from './GaugeSimulator';
import { RevealOnScroll } from './RevealOnScroll';
import { SectionHeading } from './SectionHeading';

export function GestureSection() {
  return (
    <section id="geste" className="relative z-10 scroll-mt-20 py-20 sm:py-28">
      <div className="mx-auto max-w-[1240px] px-4 sm:px-6">
        <RevealOnScroll>
          <SectionHeading
            index="02"
            eyebrow="Un seul geste continu"
            accent="#f6c453"
            title={['La jauge décide.', 'Votre timing aussi.']}
            side="Presser, tirer vers le bas, relâcher : un seul mouvement charge la puissance et fige l'aiguille. L'écart avec la cible décide de l'issue du tir."
          />
        </RevealOnScroll>
        <RevealOnScroll delay={80}>
          <GaugeSimulator />
        </RevealOnScroll>
      </div>
    </section>
  );
}
