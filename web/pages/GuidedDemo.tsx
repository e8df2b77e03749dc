import { useEffect, useState } from 'react';
import { DunkCourt } from '../presentation/DunkCourt';
import { DunkProvider } from '../session/DunkProvider';
import { frenchText } from '../theme/typography';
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
        {/* One frame for both steps, as tall as the window: the flips change what is inside it, never
            its size, so the step tag and the page stay where they are. A step taller than the frame
            (the court on a phone) scrolls inside it. The frame spans the window's width and runs to
            its bottom, so that it clips no shadow short of the window's own edges. */}
        <div className="flex h-svh min-h-[600px] flex-col bg-arena-950 px-6 pt-6 text-chalk">
          {/* Tag above hint on a phone, facing each other from 640 px: the same rows for both steps. */}
          <div className="mx-auto mb-3 flex w-full max-w-[1100px] flex-col items-start gap-2 sm:flex-row sm:items-center sm:justify-between sm:gap-3">
            <span
              data-testid="demo-step"
              className={`rounded px-3 py-1 text-xs font-bold tracking-wider uppercase ${step.tagClass}`}
            >
              {frenchText(step.tag)}
            </span>
            <span className="text-xs text-chalk-dim">{frenchText(step.hint)}</span>
          </div>
          <div data-testid="demo-frame" className="-mx-6 min-h-0 flex-1 overflow-x-hidden overflow-y-auto px-6 pb-6">
            <div className="mx-auto w-full max-w-[1100px]">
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
        </div>
      </DunkProvider>
    </PageErrorBoundary>
  );
}
