import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '../theme/index.css';
import { currentRoot } from './entry';
import { OverlayApp } from './OverlayApp';
import { GuidedDemo } from '../pages/GuidedDemo';
import { LandingPage } from '../pages/LandingPage';

const root = currentRoot();
if (root === 'overlay') {
  // Inside the desktop program the browser's own context menu never opens.
  window.addEventListener('contextmenu', (e) => e.preventDefault());
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>{root === 'overlay' ? <OverlayApp /> : root === 'demo' ? <GuidedDemo /> : <LandingPage />}</StrictMode>,
);
