// Records shared by the session, the court and the pages.

/** One ball on the court. */
export interface FileItem {
  id: string;
  name: string;
  ext: string;
  sizeKb: number;
}

import type { ShotKind, ShotOutcome } from '../court/scoring';

// Shot kinds and outcomes are the court's rules; the session and the pages name them from here.
export type { ShotKind, ShotOutcome };

/** The part of a shot the session needs. */
export type ShotResult = Pick<ShotOutcome, 'made' | 'points' | 'kind'>;

export type ToastTone = 'success' | 'warn' | 'info' | 'swish';

export interface Toast {
  id: string;
  /** The sender; "Hoopsweep" when missing. */
  app?: string;
  tone: ToastTone;
  title: string;
  body: string;
  /**
   * One line per item the notice is about, drawn as a list that scrolls when long; such a notice
   * stays until the user closes it.
   */
  items?: string[];
  /**
   * A failure the user must read: newer notices never push it out; it still goes after its
   * time or by its button.
   */
  lasting?: boolean;
}

export type ToastInput = Omit<Toast, 'id'>;

/** The desktop a host program runs on. */
export type HostDesktop = 'windows' | 'linux';

/**
 * What the overlay root tells the session and the court it holds: they play inside the desktop
 * program's overlay. A browser's court has none.
 */
export interface OverlayHost {
  desktop: HostDesktop;
  /** The host paints the page in software, where every moving pixel costs a repaint. */
  paintsInSoftware: boolean;
  /** Leaves the court: the overlay closes. */
  leave(): void;
  /** Opens the recycle bin in the file manager. */
  openBin(): void;
}

export interface SessionSummary {
  dunks: number;
  skipped: number;
  score: number;
  /** The session's best streak. */
  streak: number;
  swishes: number;
  durationSeconds: number;
  isFreeMode: boolean;
}

export interface LifetimeStats {
  totalDunks: number;
  bestStreak: number;
  sessions: number;
}

/** Synchronous record of the running session; the end of a session reads it. */
export interface SessionTally {
  dunks: number;
  skipped: number;
  swishes: number;
  score: number;
  best: number;
}

/** A file this session moved to the bin: its ball and the host's path for it. */
export interface DunkedItem {
  file: FileItem;
  path: string;
}

/** What this session moved to the bin, and what was asked back. */
export interface UndoState {
  /** In the bin as far as the page knows, oldest first: the last one comes back first. */
  stack: DunkedItem[];
  /** Asked back from the host, not answered yet. */
  asked: DunkedItem[];
  /** Back at their place and not dunked since, in the order they came. */
  returned: DunkedItem[];
  /**
   * Could not come back, each with the host's latest reason: still in the bin (and on the stack
   * again), unless the host found it gone.
   */
  refused: { item: DunkedItem; reason: string }[];
}
