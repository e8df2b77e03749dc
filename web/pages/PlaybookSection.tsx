import { frenchText } from '../theme/typography';
import { playbookSteps } from './landingContent';
import { RevealOnScroll } from './RevealOnScroll';
import { SectionHeading } from './SectionHeading';

const ringColors = ['#ea5a24', '#43e39b', '#6fd3ff'];

// One small line drawing per step, on a 64 × 40 grid.
const drawings = [
  'M6 6h30v28H6zM12 14h18M12 20h18M12 26h10M40 16h18v18H40zM44 22h10M44 28h8',
  'M4 4h56v32H4zM10 30l12-10 8 6 10-12 14 16M48 10a3 3 0 1 0 0 .01',
  'M14 20a8 8 0 1 0 0 .01M32 20a8 8 0 1 0 0 .01M50 20a8 8 0 1 0 0 .01M6 34h52',
  'M18 30a7 7 0 1 0 0 .01M18 23V8M12 14l6-6 6 6M30 30q14-26 28-18',
  'M40 14h16l-2 20H42zM38 14h20M12 10a6 6 0 1 0 0 .01M18 12q12-4 22 2',
  'M8 8h48v22H8zM14 16h20M14 22h12M40 34h18M52 30l6 4-6 4',
];

export function PlaybookSection() {
  return (
    <section id="playbook" className="relative z-10 scroll-mt-20 py-20 sm:py-28">
      <div className="mx-auto max-w-[1240px] px-4 sm:px-6">
        <RevealOnScroll>
          <SectionHeading
            index="03"
            eyebrow="Flow utilisateur"
            accent="#6fd3ff"
            title={['Six actions,', 'zéro friction.']}
          />
        </RevealOnScroll>
        <div className="relative">
          <div
            className="absolute inset-y-0 left-[19px] w-px md:left-1/2"
            style={{ background: 'linear-gradient(#0000, #ea5a24 12%, #43e39b 50%, #6fd3ff 88%, #0000)' }}
            aria-hidden="true"
          />
          <ol className="flex flex-col gap-8 md:gap-4">
            {playbookSteps.map((s, i) => {
              const right = i % 2 === 0;
              return (
                <li key={s.n} className="relative pl-14 md:grid md:grid-cols-2 md:pl-0">
                  <span
                    className="display absolute top-4 left-0 z-10 flex h-[38px] w-[38px] items-center justify-center rounded-full border-2 bg-arena-950 text-[15px] text-chalk md:left-1/2 md:-translate-x-1/2"
                    style={{ borderColor: ringColors[i % 3] }}
                  >
                    {s.n}
                  </span>
                  <RevealOnScroll
                    delay={i * 60}
                    className={right ? 'md:col-start-2 md:pl-12' : 'md:col-start-1 md:row-start-1 md:pr-12'}
                  >
                    <div className="relative overflow-hidden rounded-xl border border-arena-700/80 bg-arena-900/70 p-5">
                      <span
                        className="display pointer-events-none absolute -top-2 right-3 text-[96px] text-chalk/[0.04]"
                        aria-hidden="true"
                      >
                        {s.n}
                      </span>
                      <div className="flex items-center justify-between gap-4">
                        <span className="rounded-full border border-arena-600 px-2.5 py-0.5 text-[10px] font-semibold tracking-[0.2em] text-chalk-dim uppercase">
                          {s.tag}
                        </span>
                        <svg
                          width="64"
                          height="40"
                          viewBox="0 0 64 40"
                          fill="none"
                          stroke={ringColors[i % 3]}
                          strokeWidth="1.6"
                          strokeLinecap="round"
                          strokeLinejoin="round"
                          aria-hidden="true"
                        >
                          <path d={drawings[i]} />
                        </svg>
                      </div>
                      <h3 className="display display-wrap mt-3 text-[26px] text-chalk">{frenchText(s.title)}</h3>
                      <p className="mt-2 text-sm leading-relaxed text-chalk-dim">{frenchText(s.text)}</p>
                    </div>
                  </RevealOnScroll>
                </li>
              );
            })}
          </ol>
        </div>
      </div>
    </section>
  );
}
