import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '../theme/index.css';
import { currentRoot } from './entry';
import { OverlayApp } from './OverlayApp';
import { prepareHaze } from '../presentation/court/backdropPaint';
import { followInputMode } from './inputMode';
import { followMotionPreference } from './motion';
import { announcerRegion } from '../session/announcer';
// The overlay root subscribes to the host's events through a dynamic import; the module must be in
// this script, not a file of its own: an event the host sends while such a file is on its way (the
// tray's training camp at start-up, a selection) would be lost.
import './events';

followMotionPreference();
followInputMode();
// The live region is there before anything is told through it.
announcerRegion();
const root = currentRoot();
const container = createRoot(document.getElementById('root')!);
if (root === 'overlay') {
  // Inside the desktop program the browser's own context menu never opens.
  window.addEventListener('contextmenu', (e) => e.preventDefault());
  container.render(
    <StrictMode>
      <OverlayApp />
    </StrictMode>,
  );
  // The overlay waits hidden for a selection: the court's backdrop is prepared meanwhile.
  setTimeout(prepareHaze, 0);
} else {
  // The product page and the guided demo are a part of their own that the overlay never loads.
  void import('../pages/BrowserRoot').then(({ BrowserRoot }) =>
    container.render(
      <StrictMode>
        <BrowserRoot root={root} />
      </StrictMode>,
    ),
  );
}
