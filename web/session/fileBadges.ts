// Extension badges drawn on the balls, queue chips and mock file icons, and the size text.

export interface FileBadge {
  label: string;
  fg: string;
  bg: string;
}

export const fileBadges: Readonly<Record<string, FileBadge>> = {
  docx: { label: 'DOC', fg: '#eaf1ff', bg: '#2b579a' },
  pdf: { label: 'PDF', fg: '#ffeaea', bg: '#b8323c' },
  xlsx: { label: 'XLS', fg: '#e9fff1', bg: '#1f7144' },
  pptx: { label: 'PPT', fg: '#fff1e8', bg: '#c4441c' },
  png: { label: 'PNG', fg: '#f2ebff', bg: '#7a4bbd' },
  jpg: { label: 'JPG', fg: '#fff4e3', bg: '#b5811f' },
  psd: { label: 'PSD', fg: '#e6f7ff', bg: '#1d6f96' },
  mp4: { label: 'MP4', fg: '#ffe9f3', bg: '#a63268' },
  zip: { label: 'ZIP', fg: '#fff8e0', bg: '#8a6a12' },
  exe: { label: 'EXE', fg: '#e9fbff', bg: '#2a6f7d' },
  mp3: { label: 'MP3', fg: '#ffece6', bg: '#c25a2b' },
  ts: { label: 'TS', fg: '#e8f4ff', bg: '#2f74c0' },
  json: { label: '{}', fg: '#f6f1e2', bg: '#6c6142' },
  tmp: { label: 'TMP', fg: '#eef0f2', bg: '#5a6470' },
  iso: { label: 'ISO', fg: '#e8fff4', bg: '#2c7a5b' },
  log: { label: 'LOG', fg: '#f0f0f0', bg: '#4c4c58' },
};

export const fallbackBadge: FileBadge = { label: 'FIL', fg: '#f0f0f0', bg: '#5a6470' };

export function fileBadge(ext?: string | null): FileBadge {
  const key = (ext ?? '').toLowerCase();
  // Own keys only: "constructor" or "toString" must not find a prototype member.
  return Object.hasOwn(fileBadges, key) ? fileBadges[key] : fallbackBadge;
}

const KB_PER_MB = 1024;
const KB_PER_GB = 1024 * 1024;

/** Kilobytes as French size text: "842 Ko", "8.2 Mo", "5.2 Go". */
export function formatSize(kb: number): string {
  // The quotients are exact binary fractions, so toFixed rounds true ties upwards.
  if (kb >= KB_PER_GB) return `${(kb / KB_PER_GB).toFixed(1)} Go`;
  if (kb >= KB_PER_MB) return `${(kb / KB_PER_MB).toFixed(1)} Mo`;
  return `${kb} Ko`;
}
