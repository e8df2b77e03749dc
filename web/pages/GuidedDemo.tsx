import { useEffect, useState } from 'react';
import { DunkCourt } from '../presentation/DunkCourt';
import { DunkProvider } from '../session/DunkProvider';
import { MockExplorer } from './MockExplorer';
import { PageErrorBoundary } from './PageErrorBoundary';
import './pages.css';

export type DemoView = 'explorer' | 'arena';

export const DEMO_STEP_MS = 4500;

const steps: Record<DemoView, { tag: string; tagClass: string; hint: string }> = {
  explorer: {
    tag: 'Étape 1 : Clic Droit Windows Explorer',
    tagClass: 'bg-dunk-500 text-white',
    hint: 'Sélectionnez et cliquez sur « Dunk it »',
  },
  arena: {
    tag: 'Étape 2 : Le Parquet & Swish',
    tagClass: 'bg-swish text-arena-950',
    hint: 'Enchaînez les dunks dans la corbeille !',
  },
};

export function GuidedDemo() {
  const [view, setView] = useState<DemoView>('explorer');

  useEffect(() => {
    const timer = setInterval(() => setView((v) => (v === 'explorer' ? 'arena' : 'explorer')), DEMO_STEP_MS);
    return () => clearInterval(timer);
  }, []);

  const step = steps[view];
  return (
    <PageErrorBoundary>
      <DunkProvider>
        <div className="flex min-h-screen flex-col items-center justify-center bg-arena-950 p-6 text-chalk">
          <div className="w-full max-w-[1100px]">
            <div className="mb-3 flex flex-wrap items-center justify-between gap-3">
              <span data-testid="demo-step" className={`rounded px-3 py-1 text-xs font-bold tracking-wider uppercase ${step.tagClass}`}>
                {step.tag}
              </span>
              <span className="text-xs text-chalk-dim">{step.hint}</span>
            </div>
            {view === 'explorer' ? (
              <MockExplorer key="explorer" />
            ) : (
              // The court's section carries its own side padding; cancel it so both steps line up.
              <div key="arena" className="-mx-4 sm:-mx-6">
                <DunkCourt />
              </div>
            )}
          </div>
        </div>
      </DunkProvider>
    </PageErrorBoundary>
  );
}
