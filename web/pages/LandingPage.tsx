import { DunkProvider } from '../session/DunkProvider';
import { ToastStack } from '../session/ToastStack';
import { DownloadSection } from './DownloadSection';
import { GestureSection } from './GestureSection';
import { Hero } from './Hero';
import { darkMarquee, orangeMarquee } from './landingContent';
import { Marquee } from './Marquee';
import { PageErrorBoundary } from './PageErrorBoundary';
import { PlaybookSection } from './PlaybookSection';
import { RoadmapSection } from './RoadmapSection';
import { SiteFooter } from './SiteFooter';
import { SiteHeader } from './SiteHeader';
import { TriggerSection } from './TriggerSection';
import { UnderTheHoodSection } from './UnderTheHoodSection';
import './pages.css';

export function LandingPage() {
  return (
    <PageErrorBoundary>
      <DunkProvider>
        <div id="top" className="relative min-h-screen bg-arena-950 text-chalk">
          <div className="arena-bg" aria-hidden="true" />
          <div className="arena-lines" aria-hidden="true" />
          <div className="noise-layer" aria-hidden="true" />
          <SiteHeader />
          <main className="relative z-10">
            <Marquee items={orangeMarquee} tone="orange" />
            <Hero />
            <Marquee items={darkMarquee} tone="dark" reversed />
            <TriggerSection />
            <GestureSection />
            <PlaybookSection />
            <RoadmapSection />
            <UnderTheHoodSection />
            <DownloadSection />
          </main>
          <SiteFooter />
          <ToastStack />
        </div>
      </DunkProvider>
    </PageErrorBoundary>
  );
}
