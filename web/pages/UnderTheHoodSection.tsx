import { useState } from 'react';
import { CodeViewer } from './CodeViewer';
import { soundEngine } from '../presentation/sound/SoundEngine';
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
            side="Un exécutable C++20 héberge la vue web du système et lui sert une seule page React, embarquée. Aucun navigateur à part, aucun runtime à installer."
          />
        </RevealOnScroll>
        <div className="grid grid-cols-1 gap-6 lg:grid-cols-[1.4fr_1fr]">
          <RevealOnScroll className="min-w-0">
            <div className="overflow-hidden rounded-2xl border border-arena-700/80 bg-arena-950/90">
              <div className="flex items-center justify-between gap-3 border-b border-arena-700/70 bg-arena-900/80 pr-4">
                <div className="flex overflow-x-auto" role="tablist">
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
                      className={`shrink-0 border-r border-arena-700/70 px-4 py-2.5 font-mono text-[12px] ${
                        i === tab ? 'bg-arena-950/90 text-chalk shadow-[inset_0_2px_0_#ea5a24]' : 'text-chalk-dim hover:text-chalk'
                      }`}
                    >
                      {c.tab}
                    </button>
                  ))}
                </div>
                <span className="hidden truncate font-mono text-[11px] text-arena-500 sm:block">{excerpt.path}</span>
              </div>
              <div className="p-4 sm:p-5" role="tabpanel">
                <CodeViewer text={excerpt.text} language={excerpt.language} />
              </div>
              <div className="border-t border-arena-700/70 px-4 py-2 text-[11px] text-arena-500">lecture seule · extrait du projet</div>
            </div>
          </RevealOnScroll>
          <RevealOnScroll delay={100}>
            <div className="rounded-2xl border border-arena-700/80 bg-arena-900/70 p-5">
              <div className="flex items-center justify-between">
                <h3 className="display text-[26px] text-chalk">Stack technique</h3>
                <span className="rounded-full border border-ice/40 px-2.5 py-0.5 text-[10px] font-semibold text-ice">doc de définition</span>
              </div>
              <dl className="mt-4 divide-y divide-arena-700/70">
                {techRows.map((r) => (
                  <div key={r.category} className="py-3">
                    <dt className="flex flex-wrap items-baseline justify-between gap-x-3 gap-y-1">
                      <span className="text-[10px] font-semibold tracking-[0.2em] text-chalk-dim/70 uppercase">{r.category}</span>
                      <span className="text-[13px] font-semibold text-chalk">{r.tech}</span>
                    </dt>
                    <dd className="mt-1 text-xs leading-relaxed text-chalk-dim">{r.line}</dd>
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
