// The game session as plain state transitions. The provider owns timers,
// storage and notices' ids; everything that decides what a shot or an end
// of session does lives here.
import { makeDemoFiles } from './demoFiles';
import { itemName, minutesSeconds, plural } from './wording';
import type { SoundCue } from './soundSeam';
import type {
  FileItem,
  LifetimeStats,
  SessionSummary,
  SessionTally,
  ShotResult,
  Toast,
  ToastInput,
  UndoState,
} from './types';

export const STATS_KEY = 'hoopsweep.stats.v1';
export const QUEUE_LIMIT = 25;
export const PRACTICE_BALL_ID = 'free_ball_active';

export function practiceBall(id = PRACTICE_BALL_ID): FileItem {
  return { id, name: "Ballon d'entraînement", ext: '🏀', sizeKb: 0 };
}

export interface SessionState {
  queue: FileItem[];
  trashed: FileItem[];
  skipped: number;
  score: number;
  streak: number;
  shots: number;
  swishes: number;
  airballs: number;
  persisted: LifetimeStats;
  toasts: Toast[];
  summary: SessionSummary | null;
  soundOn: boolean;
  pulse: number;
  /** Hidden bookkeeping: the exact record of the running session. */
  sessionTally: SessionTally;
  sessionOpen: boolean;
  sessionStart: number;
  /** What this session moved to the bin and what came back; kept past its end for the summary. */
  undo: UndoState;
}

/** A transition's result: the new state plus what the provider must do for it. */
export interface Step {
  state: SessionState;
  notices?: ToastInput[];
  persist?: boolean;
  cue?: SoundCue;
}

export type EndReason = 'complete' | 'cancelled';

export const emptyTally = (): SessionTally => ({ dunks: 0, skipped: 0, swishes: 0, score: 0, best: 0 });
export const emptyStats = (): LifetimeStats => ({ totalDunks: 0, bestStreak: 0, sessions: 0 });
export const emptyUndo = (): UndoState => ({ stack: [], asked: [], returned: [], refused: [] });

const sessionCounters = {
  trashed: [] as FileItem[],
  skipped: 0,
  score: 0,
  streak: 0,
  shots: 0,
  swishes: 0,
  airballs: 0,
};

export function initialState(queue: FileItem[], persisted: LifetimeStats, now: number): SessionState {
  return {
    ...sessionCounters,
    queue,
    persisted,
    toasts: [],
    summary: null,
    soundOn: true,
    pulse: 0,
    sessionTally: emptyTally(),
    sessionOpen: true,
    sessionStart: now,
    undo: emptyUndo(),
  };
}

/** A fresh session on `queue`; statistics, notices, sound and pulse carry over. */
export function resetSession(s: SessionState, queue: FileItem[], now: number): SessionState {
  return {
    ...s,
    ...sessionCounters,
    queue,
    summary: null,
    sessionOpen: true,
    sessionTally: emptyTally(),
    sessionStart: now,
    undo: emptyUndo(),
  };
}

function reopenSession(s: SessionState, now: number): SessionState {
  if (s.sessionOpen) return s;
  return {
    ...s,
    ...sessionCounters,
    summary: null,
    sessionOpen: true,
    sessionTally: emptyTally(),
    sessionStart: now,
    undo: emptyUndo(),
  };
}

export function addFiles(s: SessionState, files: readonly FileItem[], now: number): SessionState {
  if (files.length === 0) return s;
  const open = reopenSession(s, now);
  return { ...open, sessionStart: now, queue: [...open.queue, ...files], pulse: open.pulse + 1 };
}

export function registerShot(
  before: SessionState,
  file: FileItem,
  result: ShotResult,
  free: boolean,
  now: number,
): Step {
  // The camp plays on after a session ended without a basket: its next shot starts a new one.
  const s = free ? reopenSession(before, now) : before;
  const t = s.sessionTally;
  const sessionStart = t.dunks === 0 && t.skipped === 0 && t.score === 0 ? now : s.sessionStart;
  const shots = s.shots + 1;
  const swish = result.kind === 'swish' ? 1 : 0;

  if (result.made) {
    const streak = s.streak + 1;
    const sessionTally: SessionTally = {
      dunks: t.dunks + 1,
      score: t.score + result.points,
      swishes: t.swishes + swish,
      skipped: t.skipped,
      best: Math.max(t.best, streak),
    };
    const queue = free ? [practiceBall(`free_${now}`)] : s.queue.filter((f) => f.id !== file.id);
    return {
      state: {
        ...s,
        sessionStart,
        shots,
        sessionTally,
        streak,
        score: s.score + result.points,
        swishes: s.swishes + swish,
        queue,
        trashed: [...s.trashed, file],
        persisted: { ...s.persisted, bestStreak: Math.max(s.persisted.bestStreak, streak) },
      },
      persist: true,
    };
  }

  let queue = s.queue;
  if (!free && queue.length > 1 && queue.some((f) => f.id === file.id)) {
    const missed = queue.find((f) => f.id === file.id)!;
    queue = [...queue.filter((f) => f.id !== file.id), missed];
  }
  return {
    state: {
      ...s,
      sessionStart,
      shots,
      streak: 0,
      airballs: s.airballs + (result.kind === 'airball' ? 1 : 0),
      queue,
    },
  };
}

export function skipActive(s: SessionState): Step {
  const [first, ...rest] = s.queue;
  if (!first) return { state: s };
  return {
    state: {
      ...s,
      queue: rest,
      skipped: s.skipped + 1,
      sessionTally: { ...s.sessionTally, skipped: s.sessionTally.skipped + 1 },
    },
    cue: 'ui',
    notices: [
      {
        app: 'Hoopsweep',
        tone: 'info',
        title: 'Fichier renvoyé sur le disque',
        body: `${itemName(first)} reste à sa place.`,
      },
    ],
  };
}

export function endSession(s: SessionState, reason: EndReason, free: boolean, now: number): Step {
  if (!s.sessionOpen) return { state: s };
  const t = s.sessionTally;
  const durationSeconds = Math.max(1, Math.round((now - s.sessionStart) / 1000));
  const persisted: LifetimeStats = {
    totalDunks: s.persisted.totalDunks + t.dunks,
    bestStreak: Math.max(s.persisted.bestStreak, t.best),
    sessions: s.persisted.sessions + 1,
  };

  // A file dunked, brought back and dunked again is one file in the bin, and one that came back
  // is in it no more: the card counts what the bin holds, not the shots that made it.
  const dunks = free ? t.dunks : new Set(s.trashed.map((f) => f.id)).size;
  let summary = s.summary;
  let notice: ToastInput;
  if ((reason === 'complete' || free) && t.dunks + t.skipped > 0) {
    summary = {
      dunks,
      skipped: t.skipped,
      score: t.score,
      streak: t.best,
      swishes: t.swishes,
      durationSeconds,
      isFreeMode: free,
    };
    const noun = free ? 'panier' : 'fichier';
    notice = {
      app: 'Hoopsweep',
      tone: 'success',
      title: `Session terminée : ${dunks} ${plural(dunks, noun)} ${plural(dunks, 'dunké')}`,
      body: `${t.score} pts · meilleur streak ${t.best} · ${t.swishes} swishs · ${minutesSeconds(durationSeconds)}`,
    };
  } else {
    notice = {
      app: 'Hoopsweep',
      tone: 'warn',
      title: 'Session terminée',
      body: free ? 'Entraînement terminé !' : "Rien n'a été déplacé. Vos fichiers sont toujours sur le disque.",
    };
  }

  return {
    state: {
      ...s,
      ...sessionCounters,
      sessionOpen: false,
      persisted,
      summary,
      sessionTally: emptyTally(),
      sessionStart: now,
    },
    notices: [notice],
    persist: true,
  };
}

export function cancelSession(s: SessionState, free: boolean, now: number): Step {
  return endSession({ ...s, queue: [] }, 'cancelled', free, now);
}

export function refill(s: SessionState, count: number, now: number): Step {
  const open = reopenSession(s, now);
  if (open.queue.length >= QUEUE_LIMIT) {
    return {
      state: { ...open, pulse: open.pulse + 1 },
      notices: [
        {
          app: 'Hoopsweep',
          tone: 'info',
          title: 'File pleine',
          body: `Vous avez déjà ${QUEUE_LIMIT} fichiers en attente. Dunkez ou passez-les !`,
        },
      ],
    };
  }
  const added = makeDemoFiles(
    Math.min(count, QUEUE_LIMIT - open.queue.length),
    open.queue.map((f) => f.name),
  );
  return { state: { ...open, queue: [...open.queue, ...added], pulse: open.pulse + 1 } };
}

export const TOAST_CAP = 3;

/**
 * Adds a notice. Above three on show, the oldest ones go first; a lasting one never goes for a
 * newer one, nor does the new one itself, so they may stand above the cap.
 */
export function withToast(s: SessionState, toast: Toast): SessionState {
  const toasts = [...s.toasts, toast];
  for (let i = 0; toasts.length > TOAST_CAP && i < toasts.length - 1;) {
    if (toasts[i].lasting) i++;
    else toasts.splice(i, 1);
  }
  return { ...s, toasts };
}

export function withoutToast(s: SessionState, id: string): SessionState {
  return s.toasts.some((t) => t.id === id) ? { ...s, toasts: s.toasts.filter((t) => t.id !== id) } : s;
}

function count(v: unknown): number {
  return typeof v === 'number' && Number.isFinite(v) ? v : 0;
}

/** Parses the stored statistics; anything unreadable reads as zeros. */
export function parseStats(raw: string | null): LifetimeStats {
  if (raw === null) return emptyStats();
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    return emptyStats();
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return emptyStats();
  const v = value as Record<string, unknown>;
  return { totalDunks: count(v.totalDunks), bestStreak: count(v.bestStreak), sessions: count(v.sessions) };
}
