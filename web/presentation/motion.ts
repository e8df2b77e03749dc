// Whether the page is to keep still: the shell sets `data-calm` on the document when the system asks
// for less motion (shell/motion.ts). Under it the style sheet stills what flies, flashes or pulses,
// and the court drops its shake and most of its particles.
export function isCalm(): boolean {
  return typeof document !== 'undefined' && document.documentElement.hasAttribute('data-calm');
}
