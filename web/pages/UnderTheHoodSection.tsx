import { useState } from 'react';
import { CodeViewer } from './CodeViewer';
import { soundEngine } from '../presentation/sound/SoundEngine';
import { frenchText } from '../theme/typography';
import { codeExcerpts, techRows } from './landingContent';
import { RevealOnScroll } from './RevealOnScroll';
import { SectionHeading } from './SectionHeading';

export function UnderTheHoodSection() {
  const [tab, setTab] = useState(0);
  const excerpt = codeExcerpts[tab];
  return (
    <section id="capot" className="relative z-10 scroll-mt-20 py-20 sm:py-28">
      <div className="mx-auto max-w-[1240px] px-4 sm:px-6">
        <RevealOnScroll>
          <SectionHeading
            index="05"
            eyebrow="Sous le capot"
            accent="#6fd3ff"
            title={['C++ natif,', 'React à l’écran.']}
            side="Un programme C++20 héberge la vue web du système et lui sert une seule page React, embarquée. Aucun navigateur à part, aucun runtime à installer."
          />
        </RevealOnScroll>
        <div className="grid grid-cols-1 gap-6 lg:grid-cols-[1.4fr_1fr]">
          <RevealOnScroll className="min-w-0">
            <div className="overflow-hidden rounded-2xl border border-arena-700/80 bg-arena-950/90">
              {/* Every tab in sight at every width: two by two on a phone, one row from 640 px. */}
              <div className="border-b border-arena-700/70 bg-arena-900/80">
                <div className="grid grid-cols-2 sm:flex" role="tablist">
                  {codeExcerpts.map((c, i) => (
                    <button
                      key={c.tab}
                      type="button"
                      role="tab"
                      aria-selected={i === tab}
                      onClick={() => {
                        soundEngine.play('ui');
                        setTab(i);
                      }}
                      className={`shrink-0 truncate border-r border-arena-700/70 px-4 py-2.5 text-left font-mono text-[12px] even:border-r-0 sm:even:border-r [&:nth-child(-n+2)]:border-b sm:[&:nth-child(-n+2)]:border-b-0 ${
                        i === tab
                          ? 'bg-arena-950/90 text-chalk shadow-[inset_0_2px_0_#ea5a24]'
                          : 'text-chalk-dim hover:text-chalk'
                      }`}
                    >
                      {c.tab}
                    </button>
                  ))}
                </div>
              </div>
              {/* Where the excerpt lives, for each system it differs on. */}
              <div
                className="flex flex-col gap-0.5 border-b border-arena-800 px-4 py-2 font-mono text-[11px] text-arena-500 sm:px-5"
                data-testid="excerpt-places"
              >
                {excerpt.places.map((p) => (
                  <div key={p.path} className="flex min-w-0 gap-3">
                    {p.system && <span className="w-14 shrink-0 text-chalk-dim/70">{p.system}</span>}
                    <span className="min-w-0 wrap-anywhere">{p.path}</span>
                  </div>
                ))}
              </div>
              <div className="p-4 sm:p-5" role="tabpanel">
                <CodeViewer text={excerpt.text} language={excerpt.language} />
              </div>
              <div className="border-t border-arena-700/70 px-4 py-2 text-[11px] text-arena-500">
                lecture seule · extrait du projet
              </div>
            </div>
          </RevealOnScroll>
          <RevealOnScroll delay={100}>
            <div className="rounded-2xl border border-arena-700/80 bg-arena-900/70 p-5">
              <div className="flex items-center justify-between">
                <h3 className="display text-[26px] text-chalk">Stack technique</h3>
                <span className="rounded-full border border-ice/40 px-2.5 py-0.5 text-[10px] font-semibold text-ice">
                  doc de définition
                </span>
              </div>
              <dl className="mt-4 divide-y divide-arena-700/70">
                {techRows.map((r) => (
                  <div key={r.category} className="py-3">
                    {/* Category above its technology on a phone, the two facing each other from 640 px. */}
                    <dt className="flex flex-col gap-1 sm:flex-row sm:items-baseline sm:justify-between sm:gap-3">
                      <span className="shrink-0 text-[10px] font-semibold tracking-[0.2em] text-chalk-dim/70 uppercase">
                        {r.category}
                      </span>
                      <span className="text-[13px] font-semibold text-chalk sm:text-right">{r.tech}</span>
                    </dt>
                    <dd className="mt-1 text-xs leading-relaxed text-chalk-dim">{frenchText(r.line)}</dd>
                  </div>
                ))}
              </dl>
            </div>
          </RevealOnScroll>
        </div>
      </div>
    </section>
  );
}
