// Stand-ins for the session, notices, badges, sound and court modules while they are built on other
// branches. Every page component imports them from here so the swap to the real modules is one file.
import { createContext, useCallback, useContext, useMemo, useRef, useState, type ReactNode } from 'react';

export interface FileItem {
  id: string;
  name: string;
  ext: string;
  sizeKb: number;
}

export interface Toast {
  id: string;
  app?: string;
  tone: string;
  title: string;
  body: string;
}

let counter = 0;
export function makeFileItem(name: string, ext: string, sizeKb: number): FileItem {
  return { id: `f${Date.now().toString(36)}${(counter++).toString(36)}`, name, ext, sizeKb };
}

export function fileBadge(ext: string | undefined): { label: string; fg: string; bg: string } {
  return { label: (ext ?? '').slice(0, 3).toUpperCase() || 'FIL', fg: '#f0f0f0', bg: '#5a6470' };
}

export function formatSize(kb: number): string {
  if (kb >= 1048576) return `${(kb / 1048576).toFixed(1)} Go`;
  if (kb >= 1024) return `${(kb / 1024).toFixed(1)} Mo`;
  return `${kb} Ko`;
}

export const soundEngine = {
  play(_name: string) {},
  unlock() {},
};

interface Session {
  queue: FileItem[];
  trashed: FileItem[];
  toasts: Toast[];
  soundOn: boolean;
  addFiles(files: FileItem[]): void;
  pushToast(t: Omit<Toast, 'id'>): void;
  dismissToast(id: string): void;
  toggleSound(): void;
}

const Ctx = createContext<Session | null>(null);

export function DunkProvider({ children }: { children: ReactNode }) {
  const [queue, setQueue] = useState<FileItem[]>(() => [
    makeFileItem('rapport_final_v12_DEFINITIF', 'docx', 842),
    makeFileItem('utils', 'ts', 27),
  ]);
  const [toasts, setToasts] = useState<Toast[]>([]);
  const [soundOn, setSoundOn] = useState(true);
  const next = useRef(1);
  const dismissToast = useCallback((id: string) => setToasts((t) => t.filter((x) => x.id !== id)), []);
  const pushToast = useCallback(
    (t: Omit<Toast, 'id'>) => {
      const id = `t${next.current++}`;
      setToasts((list) => [...list.slice(-2), { ...t, id }]);
      setTimeout(() => dismissToast(id), 5200);
    },
    [dismissToast],
  );
  const value = useMemo<Session>(
    () => ({
      queue,
      trashed: [],
      toasts,
      soundOn,
      addFiles: (files) => files.length && setQueue((q) => [...q, ...files]),
      pushToast,
      dismissToast,
      toggleSound: () => setSoundOn((s) => !s),
    }),
    [queue, toasts, soundOn, pushToast, dismissToast],
  );
  return <Ctx.Provider value={value}>{children}</Ctx.Provider>;
}

export function useDunk(): Session {
  const s = useContext(Ctx);
  if (!s) throw new Error('useDunk must be used inside DunkProvider');
  return s;
}

export function ToastStack() {
  const { toasts } = useDunk();
  return (
    <div className="pointer-events-none fixed right-3 bottom-3 z-[70] flex flex-col gap-2">
      {toasts.map((t) => (
        <div key={t.id} className="pointer-events-auto rounded-lg bg-[#131924] p-3 text-sm">
          <b>{t.title}</b> {t.body}
        </div>
      ))}
    </div>
  );
}

export function BrandMark({ size = 34 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 40 40" aria-hidden="true">
      <circle cx="20" cy="13" r="9.5" fill="#ef6528" />
      <path d="M8 25h24l-2.6 12.2H10.6z" fill="#1b2430" />
    </svg>
  );
}

/** Where the playable court goes: a placeholder card until the court lands. */
export function DunkCourt(_props: { transparent?: boolean }) {
  const { queue } = useDunk();
  return (
    <section id="dunker" className="relative z-10 mx-auto w-full max-w-[1240px] px-4 pb-14 sm:px-6">
      <div className="flex h-[clamp(400px,58vh,600px)] items-center justify-center rounded-[20px] border border-[#232e3d] bg-[#0e121a] text-[#bdb4a2]">
        Terrain — {queue.length} ballon(s) en attente
      </div>
    </section>
  );
}
