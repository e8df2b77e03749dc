// The one context of the game session: every view reads and changes the game through `useDunk`.
import {
  createContext,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from 'react';
import { makeDemoFiles } from './demoFiles';
import * as model from './sessionModel';
import { sessionSound } from './soundSeam';
import type { DunkedItem, FileItem, LifetimeStats, OverlayHost, ShotResult, ToastInput } from './types';
import * as undo from './undoModel';

export type {
  FileItem,
  LifetimeStats,
  OverlayHost,
  SessionSummary,
  SessionTally,
  ShotKind,
  ShotOutcome,
  ShotResult,
  Toast,
  ToastInput,
} from './types';

export const TOAST_LIFETIME_MS = 5200;
export const AUTO_END_MS = 3000;

/** What every view reads: the visible session state (its bookkeeping stays inside). */
export interface DunkContextValue extends Omit<model.SessionState, 'sessionTally' | 'sessionOpen' | 'sessionStart'> {
  addFiles(files: FileItem[]): void;
  registerShot(file: FileItem, result: ShotResult): void;
  skipActive(): void;
  cancelSession(): void;
  refill(count?: number): void;
  dismissSummary(): void;
  /** Shows a notice and returns its id. */
  pushToast(toast: ToastInput): string;
  dismissToast(id: string): void;
  toggleSound(): void;
  isFreeMode: boolean;
  /** The overlay holding the session; null in a browser. */
  overlay: OverlayHost | null;
  requestEndSession(): void;
  /** The host moved this file to the bin. */
  recordDunk(item: DunkedItem): void;
  /** The host could not move the file of this ball: it is not in the bin. */
  recordFailedMove(fileId: string): void;
  /** Whether something this session dunked can still be asked back. */
  canRestore: boolean;
  /** Asks back the last item dunked, then the one before, and so on. */
  restoreLast(): void;
  /** Asks back the item binned from `path`, if it is still in the bin and not already asked. */
  restoreItem(path: string): void;
  /** Asks back every item still in the bin, the last dunked first. */
  restoreAll(): void;
  /** The answer for an item asked back: null when it is back; the ids of the notices it raised. */
  settleRestore(item: DunkedItem, refusal: string | null): string[];
}

const DunkContext = createContext<DunkContextValue | null>(null);

// Notice ids count over the page's life, across providers.
let toastCounter = 0;

function readStats(): LifetimeStats {
  try {
    return model.parseStats(window.localStorage.getItem(model.STATS_KEY));
  } catch {
    return model.emptyStats();
  }
}

function writeStats(stats: LifetimeStats): void {
  try {
    window.localStorage.setItem(model.STATS_KEY, JSON.stringify(stats));
  } catch {
    // Storage unavailable or full: the record in memory stays valid.
  }
}

function startingQueue(initialFiles: FileItem[] | undefined, isFreeMode: boolean, inOverlay: boolean): FileItem[] {
  if (isFreeMode) return [model.practiceBall()];
  if (initialFiles) return initialFiles;
  return inOverlay ? [] : makeDemoFiles(5);
}

export interface DunkProviderProps {
  children?: ReactNode;
  initialFiles?: FileItem[];
  isFreeMode?: boolean;
  /** Asks the host for items taken off the undo stack; each answer comes back through `settleRestore`. */
  onRestore?: (items: DunkedItem[]) => void;
  /** Set by the overlay root: the session plays inside the desktop program's overlay. */
  overlay?: OverlayHost;
}

export function DunkProvider({ children, initialFiles, isFreeMode = false, onRestore, overlay }: DunkProviderProps) {
  const [state, setState] = useState<model.SessionState>(() =>
    model.initialState(startingQueue(initialFiles, isFreeMode, overlay != null), readStats(), Date.now()),
  );
  const stateRef = useRef(state);
  const freeRef = useRef(isFreeMode);
  freeRef.current = isFreeMode;
  const onRestoreRef = useRef(onRestore);
  onRestoreRef.current = onRestore;
  const toastTimers = useRef(new Set<ReturnType<typeof setTimeout>>());
  const autoEnd = useRef<ReturnType<typeof setTimeout> | null>(null);
  const seenProps = useRef({ initialFiles, isFreeMode });

  // Every operation goes through here, synchronously, so several operations in
  // one task each see the previous one's result.
  const commit = useRef<(step: model.Step) => string[]>(null!);
  commit.current = (step) => {
    const prev = stateRef.current;
    let next = step.state;
    const ids: string[] = [];
    for (const notice of step.notices ?? []) {
      const id = `t${++toastCounter}`;
      ids.push(id);
      next = model.withToast(next, { ...notice, id });
      // A list takes longer to read than the notice's time: it stays until its button closes it.
      if (notice.items) continue;
      const timer = setTimeout(() => {
        toastTimers.current.delete(timer);
        commit.current({ state: model.withoutToast(stateRef.current, id) });
      }, TOAST_LIFETIME_MS);
      toastTimers.current.add(timer);
    }
    if (step.cue) sessionSound().play(step.cue);
    stateRef.current = next;
    if (next !== prev) setState(next);
    if (step.persist) writeStats(next.persisted);

    if (prev.queue.length !== next.queue.length) cancelAutoEnd();
    if (prev.queue.length > 0 && next.queue.length === 0 && next.sessionOpen && !freeRef.current) {
      autoEnd.current = setTimeout(() => {
        autoEnd.current = null;
        commit.current(model.endSession(stateRef.current, 'complete', freeRef.current, Date.now()));
      }, AUTO_END_MS);
    }
    return ids;
  };

  function cancelAutoEnd() {
    if (autoEnd.current !== null) clearTimeout(autoEnd.current);
    autoEnd.current = null;
  }

  // A new session when free mode comes on, or when a new list arrives outside free mode.
  useLayoutEffect(() => {
    const seen = seenProps.current;
    if (seen.initialFiles === initialFiles && seen.isFreeMode === isFreeMode) return;
    seenProps.current = { initialFiles, isFreeMode };
    if (seen.isFreeMode !== isFreeMode) cancelAutoEnd();
    if (isFreeMode && !seen.isFreeMode) {
      commit.current({ state: model.resetSession(stateRef.current, [model.practiceBall()], Date.now()) });
    } else if (!isFreeMode && initialFiles && initialFiles !== seen.initialFiles) {
      commit.current({ state: model.resetSession(stateRef.current, initialFiles, Date.now()) });
    }
  }, [initialFiles, isFreeMode]);

  useEffect(() => {
    writeStats(stateRef.current.persisted);
    const timers = toastTimers.current;
    return () => {
      for (const t of timers) clearTimeout(t);
      timers.clear();
      // A session whose last ball was played is complete: it still counts when the
      // provider goes (the overlay closed) before its automatic end.
      if (autoEnd.current !== null) {
        cancelAutoEnd();
        writeStats(model.endSession(stateRef.current, 'complete', freeRef.current, Date.now()).state.persisted);
      }
    };
  }, []);

  useEffect(() => {
    sessionSound().setEnabled(state.soundOn);
  }, [state.soundOn]);

  const ops = useMemo(() => {
    const run = (step: model.Step) => commit.current(step);
    const cur = () => stateRef.current;
    const askBack = (taken: { state: model.SessionState; item: DunkedItem | null }) => {
      if (!onRestoreRef.current || freeRef.current || !taken.item) return;
      run({ state: taken.state });
      onRestoreRef.current([taken.item]);
    };
    return {
      addFiles: (files: FileItem[]) => void run({ state: model.addFiles(cur(), files, Date.now()) }),
      registerShot: (file: FileItem, result: ShotResult) =>
        void run(model.registerShot(cur(), file, result, freeRef.current, Date.now())),
      skipActive: () => void run(model.skipActive(cur())),
      cancelSession: () => void run(model.cancelSession(cur(), freeRef.current, Date.now())),
      refill: (count = 5) => void run(model.refill(cur(), count, Date.now())),
      dismissSummary: () => {
        if (cur().summary !== null) run({ state: { ...cur(), summary: null } });
      },
      pushToast: (toast: ToastInput) => run({ state: cur(), notices: [toast] })[0],
      dismissToast: (id: string) => void run({ state: model.withoutToast(cur(), id) }),
      toggleSound: () => void run({ state: { ...cur(), soundOn: !cur().soundOn } }),
      requestEndSession: () => void run(model.endSession(cur(), 'complete', freeRef.current, Date.now())),
      recordDunk: (item: DunkedItem) => void run({ state: undo.recordDunk(cur(), item) }),
      recordFailedMove: (fileId: string) => void run({ state: undo.recordFailedMove(cur(), fileId) }),
      restoreLast: () => askBack(undo.takeLast(cur())),
      restoreItem: (path: string) => askBack(undo.takeItem(cur(), path)),
      restoreAll: () => {
        if (!onRestoreRef.current || freeRef.current) return;
        const taken = undo.takeAll(cur());
        if (taken.items.length === 0) return;
        run({ state: taken.state });
        onRestoreRef.current(taken.items);
      },
      settleRestore: (item: DunkedItem, refusal: string | null) => run(undo.settleRestore(cur(), item, refusal)),
    };
  }, []);

  const value = useMemo<DunkContextValue>(
    () => ({
      queue: state.queue,
      trashed: state.trashed,
      skipped: state.skipped,
      score: state.score,
      streak: state.streak,
      shots: state.shots,
      swishes: state.swishes,
      airballs: state.airballs,
      persisted: state.persisted,
      toasts: state.toasts,
      summary: state.summary,
      soundOn: state.soundOn,
      pulse: state.pulse,
      undo: state.undo,
      canRestore: undo.canRestore(state) && !isFreeMode,
      isFreeMode,
      overlay: overlay ?? null,
      ...ops,
    }),
    [state, isFreeMode, overlay, ops],
  );

  return <DunkContext.Provider value={value}>{children}</DunkContext.Provider>;
}

export function useDunk(): DunkContextValue {
  const ctx = useContext(DunkContext);
  if (!ctx) throw new Error('useDunk must be used inside DunkProvider');
  return ctx;
}
