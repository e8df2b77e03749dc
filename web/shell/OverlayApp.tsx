// The overlay root inside the desktop program: status, free mode and target files
// from the host, the installation screen, the warm-up banners, each dunked file
// sent to the recycle bin, and the one road by which the overlay closes.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { hostDesktop, paintsInSoftware } from './bridge';
import type { UnlistenFn } from './events';
import { coalesced } from './coalesce';
import { call, type AppConfig, type FileInfo, type RefusedItem } from './hostApi';
import { InstallScreen } from './InstallScreen';
import { DunkCourt } from '../presentation/DunkCourt';
import { DunkProvider, useDunk, type DunkContextValue } from '../session/DunkProvider';
import { clearAnnouncer } from '../session/announcer';
import { sessionSound } from '../session/soundSeam';
import { ToastStack } from '../session/ToastStack';
import type { DunkedItem, FileItem, OverlayHost, ToastInput } from '../session/types';
import { itemName } from '../session/wording';

export interface TargetFiles {
  files: FileInfo[];
  balls: FileItem[];
}

export const WARM_UP_CLOSE_MS = 2500;

/**
 * Why the overlay closes: the Escape key, a button that leaves (the court's quit buttons, its
 * summary, the installation screen), or the end of the warm-up.
 */
export type CloseReason = 'escape' | 'quit' | 'warm-up';

const NO_TARGET_FILES: TargetFiles = { files: [], balls: [] };

/**
 * A host file's ball id. It names the file (a path is listed once), never its place in
 * the list: a later list holds other files at the same places.
 */
export const targetFileId = (path: string): string => `target_${path}`;

const ballOf = (f: FileInfo): FileItem => ({ id: targetFileId(f.path), name: f.name, ext: f.ext, sizeKb: f.size_kb });

/** One ball per target file not already moved to the bin during this showing. */
export function targetFilesFrom(files: FileInfo[], binned: ReadonlySet<string>): TargetFiles {
  const balls = files.filter((f) => !binned.has(f.path)).map(ballOf);
  return { files: files.slice(), balls };
}

/** The target file a dunked ball stands for: found by id, confirmed by its name. */
export function findTargetFile(files: readonly FileInfo[], name: string, id: string): FileInfo | undefined {
  const file = files.find((f) => targetFileId(f.path) === id);
  if (!file) return undefined;
  return file.name === name || `${file.name}.${file.ext}` === name ? file : undefined;
}

/** The notice telling the items the host left out, each with its reason. */
export function refusedItemsNotice(items: readonly RefusedItem[]): ToastInput {
  const [first] = items;
  if (items.length === 1)
    return {
      app: 'Hoopsweep',
      tone: 'warn',
      title: 'Élément écarté',
      body: `${first.path} n'a pas été pris : ${first.reason}`,
      lasting: true,
    };
  return {
    app: 'Hoopsweep',
    tone: 'warn',
    title: `${items.length} éléments écartés`,
    body: "Ils n'ont pas été pris :",
    items: items.map((item) => `${item.path} : ${item.reason}`),
    lasting: true,
  };
}

/** Ctrl+Z, as in the file managers: the last dunked item comes back. */
export const isUndoKey = (e: KeyboardEvent): boolean =>
  (e.ctrlKey || e.metaKey) && !e.altKey && !e.shiftKey && e.key.toLowerCase() === 'z';

function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return JSON.stringify(error) ?? String(error);
}

/** Hands the session to the root, which holds no context of its own. */
function SessionHandle({ into }: { into: { current: DunkContextValue | null } }) {
  into.current = useDunk();
  return null;
}

export function OverlayApp() {
  const [appStatus, setAppStatus] = useState<AppConfig | null>(null);
  const [targetFiles, setTargetFiles] = useState<TargetFiles>(NO_TARGET_FILES);
  const [freeMode, setFreeMode] = useState(false);
  const [showInstall, setShowInstall] = useState(false);
  const [warmUpDone, setWarmUpDone] = useState(false);
  const [doneBanner, setDoneBanner] = useState(false);
  // Counts the overlay's closes. The session and its court belong to one showing: a close
  // mounts fresh ones, so no ball, queue, panel, banner or timer of it reaches the next.
  const [showing, setShowing] = useState(0);
  // Leaving the training camp with no file to play gives an empty court: the practice ball
  // stands for no file and must not stay on as one.
  const campsLeft = useRef(0);
  const wasFree = useRef(freeMode);

  const targetFilesRef = useRef(targetFiles);
  targetFilesRef.current = targetFiles;
  const freeRef = useRef(freeMode);
  freeRef.current = freeMode;
  // Onboarding is completed at most once per page life.
  const onboarded = useRef(true);
  // Paths moved to the bin since the overlay was last closed; the host still
  // lists them until then, and they must not come back as balls.
  const binned = useRef(new Set<string>());
  const session = useRef<DunkContextValue | null>(null);
  const failureNotices = useRef(new Set<string>());
  // The notice of left-out items on show, and the items it tells.
  const refusalNotice = useRef<{ id: string; items: RefusedItem[] } | null>(null);
  const closes = useRef(0);
  const warmUpClose = useRef<ReturnType<typeof setTimeout> | null>(null);
  // Whether the court is what the overlay shows (not the installation screen).
  const courtShown = useRef(false);

  // Every close goes through here, and each request sends the host one `close_overlay`: it hides
  // the overlay, empties its list and leaves free mode; the page forgets the showing, and the
  // next one mounts a fresh session and court.
  const requestClose = useCallback((reason: CloseReason) => {
    // Escape on the court clicks like the court's own buttons.
    if (reason === 'escape' && courtShown.current) sessionSound().play('ui');
    closes.current += 1;
    // What was told belongs to the showing that ends.
    clearAnnouncer();
    binned.current.clear();
    failureNotices.current.clear();
    refusalNotice.current = null;
    if (warmUpClose.current !== null) clearTimeout(warmUpClose.current);
    warmUpClose.current = null;
    setFreeMode(false);
    setTargetFiles(NO_TARGET_FILES);
    setDoneBanner(false);
    setShowing((n) => n + 1);
    void call('close_overlay');
  }, []);
  const leave = useCallback(() => requestClose('quit'), [requestClose]);
  // The one word the session and its court get of where they play.
  const overlay = useMemo<OverlayHost>(
    () => ({
      desktop: hostDesktop() ?? 'windows',
      paintsInSoftware: paintsInSoftware(),
      leave,
      openBin: () => void call('open_recycle_bin'),
    }),
    [leave],
  );

  // Items the host did not take, waiting for a session to tell them in.
  const [refused, setRefused] = useState<RefusedItem[]>([]);
  // A burst of later starts sends one event each: while a fetch is under way, the events that
  // arrive meanwhile are answered by one fetch after it.
  const [takeRefused] = useState(() =>
    coalesced(() =>
      call('take_refused_items').then((items) => {
        if (Array.isArray(items) && items.length > 0) setRefused((waiting) => [...waiting, ...items]);
      }),
    ),
  );

  const [refreshTargets] = useState(() =>
    coalesced(() => {
      // A list asked for before a close answers for a showing that is over.
      const asked = closes.current;
      return call('get_target_files_info').then((files) => {
        if (asked !== closes.current) return;
        // Rendered before this answer's task ends: the host brings a hidden overlay up right after
        // handing the list over, and its first frame is then already the new court.
        flushSync(() => setTargetFiles(targetFilesFrom(Array.isArray(files) ? files : [], binned.current)));
      });
    }),
  );

  useEffect(() => {
    let alive = true;
    void call('get_app_status').then((status) => {
      if (!alive) return;
      onboarded.current = status.is_onboarded;
      setAppStatus(status);
      if (!status.is_installed) setShowInstall(true);
    });
    void call('get_free_mode').then((free) => alive && setFreeMode(free === true));
    refreshTargets();
    takeRefused();

    const unlisteners: UnlistenFn[] = [];
    const keep = (unlisten: UnlistenFn) => (alive ? unlisteners.push(unlisten) : void unlisten());
    void import('./events').then(({ listen, HostEvents }) => {
      if (!alive) return;
      // The host tells only the listeners it has: what changed between the first asks above and
      // the subscriptions (a file manager's later starts arrive right behind the first) is asked
      // for again once both hold.
      const filesUpdated = listen(HostEvents.FILES_UPDATED, () => {
        setFreeMode(false);
        refreshTargets();
        takeRefused();
      }).then(keep);
      const freeModeChanged = listen(HostEvents.FREE_MODE_CHANGED, (event) => {
        setFreeMode(event.payload === true);
        if (event.payload === true) refreshTargets();
      }).then(keep);
      void Promise.all([filesUpdated, freeModeChanged]).then(() => {
        if (!alive) return;
        void call('get_free_mode').then((free) => alive && setFreeMode(free === true));
        refreshTargets();
        takeRefused();
      });
    });

    // The overlay's one Escape listener. One Escape, one close: a second close would reach the
    // host late and hide the overlay of the next selection.
    const onKey = (e: KeyboardEvent) => {
      if (isUndoKey(e)) {
        e.preventDefault();
        session.current?.restoreLast();
        return;
      }
      if (e.key !== 'Escape') return;
      if (!e.defaultPrevented) requestClose('escape');
      // And Escape is ours: a key the page leaves unhandled goes back to the window, which may
      // already be hidden by then, and the web view would then skip the next key pressed.
      e.preventDefault();
    };
    const noMenu = (e: Event) => e.preventDefault();
    window.addEventListener('keydown', onKey);
    window.addEventListener('contextmenu', noMenu);
    return () => {
      alive = false;
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('contextmenu', noMenu);
      if (warmUpClose.current !== null) clearTimeout(warmUpClose.current);
      for (const unlisten of unlisteners) void unlisten();
    };
  }, [refreshTargets, takeRefused, requestClose]);

  // A handed item never vanishes in silence: the user is told which one and why. Runs after every
  // render, since the session it tells them to may arrive later than the items. They are told in
  // one notice, which takes in those still on show: however many there are, none pushes another out.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useEffect(() => {
    const s = session.current;
    if (refused.length === 0 || !s) return;
    const shown = refusalNotice.current;
    const still = shown !== null && s.toasts.some((t) => t.id === shown.id);
    if (still) s.dismissToast(shown.id);
    const items = still ? [...shown.items, ...refused] : refused;
    const id = s.pushToast(refusedItemsNotice(items));
    refusalNotice.current = { id, items };
    failureNotices.current.add(id);
    setRefused([]);
  });

  const handleFileDunked = useCallback(
    (name: string, id: string) => {
      if (freeRef.current) return;
      const file = findTargetFile(targetFilesRef.current.files, name, id);
      if (file) {
        const asked = closes.current;
        call('send_to_recycle_bin', { path: file.path }).then(
          () => {
            binned.current.add(file.path);
            if (asked === closes.current) session.current?.recordDunk({ file: ballOf(file), path: file.path });
          },
          (error: unknown) => {
            if (asked === closes.current) session.current?.recordFailedMove(targetFileId(file.path));
            const noticeId = session.current?.pushToast({
              app: 'Hoopsweep',
              tone: 'warn',
              title: 'Fichier non déplacé',
              body: `${itemName(file, file.path)} est resté sur le disque : ${errorText(error)}`,
              lasting: true,
            });
            if (noticeId) failureNotices.current.add(noticeId);
          },
        );
      }
      if (!onboarded.current) {
        onboarded.current = true;
        setWarmUpDone(true);
        setDoneBanner(true);
        void call('complete_onboarding');
        warmUpClose.current = setTimeout(() => requestClose('warm-up'), WARM_UP_CLOSE_MS);
      }
    },
    [requestClose],
  );

  // One at a time, the last dunked first: a folder comes back before what was binned from inside it.
  const restoreItems = useCallback((items: DunkedItem[]) => {
    const asked = closes.current;
    void items.reduce(async (before, item) => {
      await before;
      // A close ends the showing: the host forgot its items, and this session is gone.
      if (asked !== closes.current) return;
      let refusal: string | null = null;
      try {
        await call('restore_from_recycle_bin', { path: item.path });
        binned.current.delete(item.path);
      } catch (error) {
        refusal = errorText(error);
      }
      if (asked !== closes.current) return;
      for (const id of session.current?.settleRestore(item, refusal) ?? []) failureNotices.current.add(id);
    }, Promise.resolve());
  }, []);

  const onInstalled = useCallback(() => {
    setShowInstall(false);
    refreshTargets();
  }, [refreshTargets]);

  courtShown.current = appStatus != null && !showInstall;
  if (!appStatus) return null;
  if (showInstall) return <InstallScreen onInstalled={onInstalled} onQuit={leave} />;

  const initialFiles = !freeMode && targetFiles.balls.length > 0 ? targetFiles.balls : undefined;
  if (wasFree.current && !freeMode && !initialFiles) campsLeft.current += 1;
  wasFree.current = freeMode;
  return (
    <DunkProvider
      key={`${showing}.${campsLeft.current}`}
      initialFiles={initialFiles}
      isFreeMode={freeMode}
      onRestore={restoreItems}
      overlay={overlay}
    >
      <SessionHandle into={session} />
      <div className="pointer-events-none fixed inset-0 overflow-hidden bg-transparent text-chalk select-none">
        {!appStatus.is_onboarded && !warmUpDone && <WarmUpBanner />}
        {doneBanner && <WarmUpDoneBanner />}
        {/* A phone-wide window leaves the play area the 320 px of the court's smallest layout. */}
        <div className="pointer-events-auto absolute inset-0 flex items-center justify-center p-2 sm:p-8">
          <div className="w-full max-w-[1100px]">
            <DunkCourt onFileDunked={handleFileDunked} />
          </div>
        </div>
        {/* Inside the host only a failed move to the bin or an item left out is worth a notice. */}
        <ToastStack show={(toast) => failureNotices.current.has(toast.id)} />
      </div>
    </DunkProvider>
  );
}

function WarmUpBanner() {
  return (
    <div className="pointer-events-auto absolute top-6 left-1/2 flex -translate-x-1/2 items-center gap-3 rounded-full border border-dunk-500/80 bg-arena-950/95 px-6 py-2.5 shadow-2xl backdrop-blur-md">
      <span className="text-lg">🏀</span>
      <span className="text-xs font-semibold text-chalk">
        Échauffement : Dunker les fichiers temporaires pour finaliser l'installation !
      </span>
      <span className="rounded border border-arena-700 bg-arena-850 px-1.5 py-0.5 text-[10px] text-chalk-dim">
        [Échap pour quitter]
      </span>
    </div>
  );
}

function WarmUpDoneBanner() {
  return (
    <div className="absolute top-10 left-1/2 flex -translate-x-1/2 flex-col items-center rounded-2xl border border-swish/60 bg-arena-950/95 px-8 py-5 shadow-2xl backdrop-blur-md">
      <div className="display text-[30px] text-swish">SWISH ! ÉCHAUFFEMENT TERMINÉ 🏆</div>
      <p className="mt-1 text-center text-xs text-chalk-dim">
        Hoopsweep est maintenant actif en veille en arrière-plan. Faites clic droit sur n'importe quel fichier à
        l'avenir !
      </p>
    </div>
  );
}
