import { frenchText } from '../theme/typography';
import { seasons } from './landingContent';
import { RevealOnScroll } from './RevealOnScroll';
import { SectionHeading } from './SectionHeading';

const offsets = ['', 'lg:mt-12', 'lg:mt-24'];

export function RoadmapSection() {
  return (
    <section id="roadmap" className="relative z-10 scroll-mt-20 py-20 sm:py-28">
      <div className="mx-auto max-w-[1240px] px-4 sm:px-6">
        <RevealOnScroll>
          <SectionHeading index="04" eyebrow="Trois saisons" accent="#eec491" title={['La feuille', 'de match.']} />
        </RevealOnScroll>
        <div className="grid grid-cols-1 gap-5 lg:grid-cols-3">
          {seasons.map((s, i) => (
            <RevealOnScroll key={s.code} delay={i * 110} className={offsets[i]}>
              <article className="relative h-full overflow-hidden rounded-2xl border border-arena-700/80 bg-arena-900/75 p-6">
                <span className="absolute inset-x-0 top-0 h-[3px]" style={{ background: s.color }} />
                <span
                  className="display pointer-events-none absolute -right-2 -bottom-6 text-[150px] text-chalk/[0.04]"
                  aria-hidden="true"
                >
                  {s.code}
                </span>
                <div className="flex items-center justify-between">
                  <span className="display text-[18px]" style={{ color: s.color }}>
                    {s.code}
                  </span>
                  <span
                    className="rounded-full border px-2.5 py-0.5 text-[10px] font-semibold"
                    style={{ color: s.color, borderColor: `${s.color}66`, background: `${s.color}14` }}
                  >
                    {s.status}
                  </span>
                </div>
                <h3 className="display display-wrap mt-4 text-[44px] text-chalk">{s.name}</h3>
                <p className="mt-2 text-sm text-chalk-dim">{s.subtitle}</p>
                <div className="mt-5">
                  <div className="flex justify-between text-[10px] font-semibold tracking-[0.2em] text-chalk-dim/70 uppercase">
                    <span>Progression</span>
                    <span className="tnum">{s.progress} %</span>
                  </div>
                  <div className="mt-1.5 h-1.5 overflow-hidden rounded-full bg-arena-800">
                    <div className="h-full rounded-full" style={{ width: `${s.progress}%`, background: s.color }} />
                  </div>
                </div>
                <ul className="mt-5 flex flex-col gap-2">
                  {s.features.map((f) => (
                    <li key={f} className="flex gap-2 text-sm text-chalk/85">
                      <span style={{ color: s.color }}>▸</span>
                      {frenchText(f)}
                    </li>
                  ))}
                </ul>
              </article>
            </RevealOnScroll>
          ))}
        </div>
      </div>
    </section>
  );
}
