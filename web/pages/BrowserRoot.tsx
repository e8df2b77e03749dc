import { GuidedDemo } from './GuidedDemo';
import { LandingPage } from './LandingPage';

/** What a browser shows: the guided demo, or the product page. */
export function BrowserRoot({ root }: { root: 'demo' | 'landing' }) {
  return root === 'demo' ? <GuidedDemo /> : <LandingPage />;
}
