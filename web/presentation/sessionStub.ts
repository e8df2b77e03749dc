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

import { createContext, useContext } from 'react';

export type ShotResult = { made: boolean; points: number; kind: 'swish' | 'bank' | 'lucky' | 'rimout' | 'airball' };

export interface DunkContextValue {
  queue: FileItem[];
  trashed: FileItem[];
  skipped: number;
  score: number;
  streak: number;
  shots: number;
  swishes: number;
  airballs: number;
  persisted: { totalDunks: number; bestStreak: number; sessions: number };
  toasts: unknown[];
  summary: unknown | null;
  soundOn: boolean;
  pulse: number;
  addFiles(files: FileItem[]): void;
  registerShot(file: FileItem, result: ShotResult): void;
  skipActive(): void;
  cancelSession(): void;
  refill(count?: number): void;
  dismissSummary(): void;
  pushToast(toast: unknown): string;
  dismissToast(id: string): void;
  toggleSound(): void;
  isFreeMode: boolean;
  requestEndSession(): void;
}

export const StubDunkContext = createContext<DunkContextValue | null>(null);

export function useDunk(): DunkContextValue {
  const ctx = useContext(StubDunkContext);
  if (!ctx) throw new Error('useDunk must be used inside DunkProvider');
  return ctx;
}
