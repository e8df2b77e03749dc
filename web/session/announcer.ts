// The page's one polite live region: what happens on the court, told to a screen reader in a few
// words. Each text is added as a line of its own, so two at the same moment (a result, then the
// next ball) are both read, and the same text twice is read twice; old lines are dropped.
const REGION_ID = 'hs-announcer';
const KEPT_LINES = 6;

// Out of sight, still in the accessibility tree.
const HIDDEN_STYLE =
  'position:absolute;width:1px;height:1px;margin:-1px;padding:0;overflow:hidden;clip:rect(0,0,0,0);white-space:nowrap;border:0';

/** The live region, made once per page; it must be there before its first text to be heard. */
export function announcerRegion(): HTMLElement {
  const found = document.getElementById(REGION_ID);
  if (found) return found;
  const region = document.createElement('div');
  region.id = REGION_ID;
  region.setAttribute('aria-live', 'polite');
  region.setAttribute('aria-atomic', 'false');
  region.setAttribute('data-testid', 'announcer');
  region.style.cssText = HIDDEN_STYLE;
  document.body.append(region);
  return region;
}

export function announce(text: string): void {
  if (typeof document === 'undefined' || text === '') return;
  const region = announcerRegion();
  const line = document.createElement('p');
  line.textContent = text;
  region.append(line);
  while (region.childElementCount > KEPT_LINES) region.firstElementChild?.remove();
}

/** The lines on show, oldest first (for tests). */
export function announcedLines(): string[] {
  const region = document.getElementById(REGION_ID);
  return region ? Array.from(region.children, (p) => p.textContent ?? '') : [];
}

export function clearAnnouncer(): void {
  document.getElementById(REGION_ID)?.replaceChildren();
}
