// French wording shared by the session's texts and the court's scoreboard.

/** French plural: an "s" only above 1 (0 and 1 take the singular). */
export function plural(count: number, word: string): string {
  return count > 1 ? `${word}s` : word;
}

const groupDigits = new Intl.NumberFormat('fr-FR', { useGrouping: true, maximumFractionDigits: 0 });

/** French digit grouping: 12500 -> "12 500" with a narrow no-break space, never a comma. */
export function formatScore(score: number): string {
  return groupDigits.format(score);
}

/** Whole minutes and the seconds left over, unpadded: 65 -> "1m 5s", 5 -> "0m 5s". */
export function minutesSeconds(seconds: number): string {
  return `${Math.floor(seconds / 60)}m ${seconds % 60}s`;
}

/** "59s", "1m 0s", "2m 5s"; "—" when unknown. */
export function formatDuration(seconds: number | undefined): string {
  if (seconds === undefined || !Number.isFinite(seconds)) return '—';
  if (seconds < 60) return `${seconds}s`;
  return minutesSeconds(seconds);
}

/**
 * An item's name as its folder shows it. The host describes a folder with "dir" where a file has
 * its extension, and a file without one with none; the path, when known, tells a folder from a
 * file whose name ends in ".dir".
 */
export function itemName(file: { name: string; ext: string }, path?: string): string {
  if (file.ext === '') return file.name;
  const full = `${file.name}.${file.ext}`;
  if (file.ext !== 'dir') return full;
  return path !== undefined && (path.endsWith(`/${full}`) || path.endsWith(`\\${full}`)) ? full : file.name;
}
