// TEMPORARY: stands in for web/session until the session model lands on main; remove then.
export interface FileItem {
  id: string;
  name: string;
  ext: string;
  sizeKb: number;
}

export interface FileBadge {
  label: string;
  fg: string;
  bg: string;
}

export function fileBadge(ext?: string | null): FileBadge {
  const known: Record<string, FileBadge> = { pdf: { label: 'PDF', fg: '#ffeaea', bg: '#b8323c' } };
  return known[(ext ?? '').toLowerCase()] ?? { label: 'FIL', fg: '#f0f0f0', bg: '#5a6470' };
}

export function formatSize(kb: number): string {
  return `${kb} Ko`;
}
