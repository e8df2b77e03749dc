// Less motion when the system asks for it: the browser's reduced-motion preference, or the
// desktop's own animation setting as the host program tells it (its web view may not pass it on).
// The document then carries `data-calm` (read by presentation/motion.ts and the style sheet).
import { isInsideHost } from './bridge';

const QUERY = '(prefers-reduced-motion: reduce)';

function wanted(): boolean {
  if (isInsideHost() && window.hostBridge?.motion === 'reduced') return true;
  return typeof window.matchMedia === 'function' && window.matchMedia(QUERY).matches;
}

/** Sets `data-calm` now and whenever the preference changes. */
export function followMotionPreference(): void {
  const apply = () => document.documentElement.toggleAttribute('data-calm', wanted());
  apply();
  if (typeof window.matchMedia === 'function') window.matchMedia(QUERY).addEventListener?.('change', apply);
}
