export function prefersReducedMotion(): boolean {
  return typeof window !== 'undefined' && !!window.matchMedia?.('(prefers-reduced-motion: reduce)').matches;
}

const behavior = (): ScrollBehavior => (prefersReducedMotion() ? 'instant' : 'smooth');

/** Smoothly brings the element with that id into view; does nothing when it is not on the page. */
export function scrollToId(id: string, block: ScrollLogicalPosition = 'start'): void {
  document.getElementById(id)?.scrollIntoView({ behavior: behavior(), block });
}

const COURT_ID = 'dunker';
/** Space kept between the header and a court taller than the room under it. */
const COURT_GAP = 12;

/**
 * Where the page must scroll for the court to show under the sticky header: centred in the room
 * under the header when it fits there, else its top just under the header, so that its score
 * bar and target sign are never hidden behind it. Null when the court is not on the page.
 */
export function courtScrollTop(): number | null {
  const court = document.getElementById(COURT_ID);
  if (!court) return null;
  // The product page's sticky header; the guided demo has none.
  const header = document.querySelector<HTMLElement>('[data-sticky-header]');
  const headerHeight = header?.offsetHeight ?? 0;
  const box = court.getBoundingClientRect();
  // The court's own block ends with spacing for the next section: not part of what must show.
  const height = box.height - parseFloat(getComputedStyle(court).paddingBottom || '0');
  const room = window.innerHeight - headerHeight;
  const above = height + 2 * COURT_GAP <= room ? (room - height) / 2 : COURT_GAP;
  return Math.max(0, window.scrollY + box.top - headerHeight - above);
}

/** Scrolls the court into view under the header; does nothing when it is not on the page. */
export function scrollToCourt(): void {
  // Measured on the next frame: balls just added have grown the court's queue by then.
  requestAnimationFrame(() => {
    const top = courtScrollTop();
    if (top !== null) window.scrollTo({ top, behavior: behavior() });
  });
}
