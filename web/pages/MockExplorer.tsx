import { useEffect, useMemo, useRef, useState, type MouseEvent as ReactMouseEvent, type ReactNode } from 'react';
import { soundEngine } from '../presentation/sound/SoundEngine';
import { useDunk } from '../session/DunkProvider';
import { makeFileItem } from '../session/demoFiles';
import { fileBadge, formatSize } from '../session/fileBadges';
import {
  clickRow,
  contextRows,
  explorerFiles,
  MENU_WIDTH,
  placeMenu,
  selectionStatus,
  type Selection,
} from './explorerModel';
import { scrollToCourt } from './scroll';

const ids = explorerFiles.map((f) => f.id);
const byId = new Map(explorerFiles.map((f) => [f.id, f]));

interface OpenMenu {
  x: number;
  y: number;
  rows: string[];
}

const icon = (d: string) => (
  <svg
    width="16"
    height="16"
    viewBox="0 0 24 24"
    fill="none"
    stroke="currentColor"
    strokeWidth="1.8"
    strokeLinecap="round"
    strokeLinejoin="round"
    aria-hidden="true"
  >
    <path d={d} />
  </svg>
);

const menuIcons: Array<[string, string]> = [
  ['Couper', 'M6 6a2.5 2.5 0 1 0 0 .01M6 18a2.5 2.5 0 1 0 0 .01M8 7.5L20 17M8 16.5L20 7'],
  ['Copier', 'M9 9h11v11H9zM5 15H4V4h11v1'],
  ['Renommer', 'M4 20h4L19 9l-4-4L4 16zM14 6l4 4'],
  ['Partager', 'M18 8a3 3 0 1 0 0-.01M6 12a3 3 0 1 0 0-.01M18 16a3 3 0 1 0 0 .01M8.6 13.5l6.8 3.5M15.4 7l-6.8 3.5'],
  ['Supprimer', 'M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13'],
];

const places: Array<[string, string]> = [
  ['Bureau', 'M3 5h18v11H3zM8 20h8M12 16v4'],
  ['Téléchargements', 'M12 4v11M7 10l5 5 5-5M5 20h14'],
  ['Documents', 'M6 3h8l4 4v14H6zM14 3v4h4'],
  ['Images', 'M4 5h16v14H4zM4 16l5-5 4 4 3-3 4 4M15 9.5a1 1 0 1 0 0 .01'],
];

function Badge({ ext }: { ext: string }) {
  const b = fileBadge(ext);
  return (
    <span
      className="flex h-[18px] w-[15px] shrink-0 items-center justify-center rounded-[2px] text-[7.5px] leading-none font-bold"
      style={{ color: b.fg, background: `linear-gradient(${b.bg}, color-mix(in srgb, ${b.bg} 68%, black))` }}
    >
      {b.label}
    </span>
  );
}

function MenuItem({
  children,
  hint,
  onClick,
  dim,
}: {
  children: ReactNode;
  hint?: string;
  onClick: () => void;
  dim?: boolean;
}) {
  return (
    <button
      type="button"
      role="menuitem"
      onClick={onClick}
      className={`flex w-full items-center justify-between rounded px-3 py-[3px] text-left text-[12.5px] hover:bg-white/8 ${dim ? 'text-chalk/45' : 'text-chalk/90'}`}
    >
      <span>{children}</span>
      {hint && <span className="text-[11px] text-chalk/40">{hint}</span>}
    </button>
  );
}

const Separator = () => <div className="my-0.5 h-px bg-white/10" />;

export function MockExplorer() {
  const { queue, trashed, addFiles, pushToast } = useDunk();
  const [sel, setSel] = useState<Selection>({ selected: new Set([ids[0]]), anchor: 0 });
  const [menu, setMenu] = useState<OpenMenu | null>(null);
  const [hint, setHint] = useState(true);
  const box = useRef<HTMLDivElement>(null);
  const menuEl = useRef<HTMLDivElement>(null);

  const queued = useMemo(() => new Set(queue.map((f) => f.name)), [queue]);
  const binned = useMemo(() => new Set(trashed.map((f) => f.name)), [trashed]);

  useEffect(() => {
    if (!menu) return;
    const close = () => setMenu(null);
    const onPress = (e: MouseEvent) => {
      if (!menuEl.current?.contains(e.target as Node)) close();
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') close();
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('keydown', onKey);
    // Capture catches scrolls of inner elements too (the file list scrolls on its own).
    window.addEventListener('scroll', close, true);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('keydown', onKey);
      window.removeEventListener('scroll', close, true);
    };
  }, [menu]);

  const send = (rowIds: string[]) => {
    const files = rowIds.map((id) => {
      const r = byId.get(id)!;
      return makeFileItem(r.name, r.ext, r.sizeKb);
    });
    addFiles(files);
    soundEngine.play('grab');
    return files;
  };

  const onRowClick = (e: ReactMouseEvent, index: number) => {
    setSel((s) => clickRow(s, index, { ctrl: e.ctrlKey || e.metaKey, shift: e.shiftKey }, ids));
    soundEngine.play('ui');
  };

  const onRowMenu = (e: ReactMouseEvent, index: number) => {
    e.preventDefault();
    const next = contextRows(sel, index, ids);
    setSel({ selected: next.selected, anchor: next.anchor });
    setHint(false);
    soundEngine.unlock();
    soundEngine.play('ui');
    const r = box.current!.getBoundingClientRect();
    const pos = placeMenu(
      { x: e.clientX - r.left, y: e.clientY - r.top },
      { width: r.width, height: r.height },
      next.rows.length,
    );
    setMenu({ ...pos, rows: next.rows });
  };

  const onRowDouble = () => {
    soundEngine.play('error');
    pushToast({
      app: 'Windows',
      tone: 'warn',
      title: 'Ouverture impossible',
      body: 'Ceci est une maquette de démonstration, mais le clic droit est bien interactif.',
    });
  };

  const dunkFromMenu = () => {
    if (!menu) return;
    const files = send(menu.rows);
    if (files.length > 1) {
      pushToast({
        app: 'Hoopsweep',
        tone: 'info',
        title: `${files.length} fichiers envoyés au terrain`,
        body: 'Chaîne de dunks : un ballon par fichier.',
      });
    } else {
      pushToast({
        app: 'Hoopsweep',
        tone: 'info',
        title: 'Fichier envoyé au terrain',
        body: `${files[0].name}.${files[0].ext} devient un ballon.`,
      });
    }
    setMenu(null);
    scrollToCourt();
  };

  const dunkSelection = () => {
    const rows = ids.filter((id) => sel.selected.has(id));
    if (rows.length === 0) return;
    send(rows);
    scrollToCourt();
  };

  const ui = () => soundEngine.play('ui');
  const status = selectionStatus(sel.selected.size);

  return (
    <div
      ref={box}
      data-testid="mock-explorer"
      className="relative overflow-hidden rounded-xl border border-arena-600/80 bg-[#1c2430] text-[12.5px] text-chalk/85 shadow-[0_30px_80px_-20px_rgba(0,0,0,.85)] select-none"
    >
      {/* Title bar */}
      <div className="flex h-10 items-end justify-between bg-[#202a37] pl-2">
        <div className="flex items-center gap-2 rounded-t-lg bg-[#26303d] px-3 py-2 text-[12px] text-chalk">
          <span style={{ color: '#f6c453' }}>{icon('M3 5h18v11H3zM8 20h8M12 16v4')}</span>
          Bureau
          <span className="ml-3 text-chalk/60">+</span>
        </div>
        <div className="flex h-full items-stretch text-chalk/70" aria-hidden="true">
          <span className="flex w-11 items-center justify-center">—</span>
          <span className="flex w-11 items-center justify-center">□</span>
          <span className="flex w-11 items-center justify-center hover:bg-[#c42b1c] hover:text-white">✕</span>
        </div>
      </div>

      {/* Address bar */}
      <div className="flex items-center gap-2 bg-[#26303d] px-2 py-1.5">
        <div className="flex gap-0.5 text-chalk/60" aria-hidden="true">
          <span className="px-1.5">‹</span>
          <span className="px-1.5">›</span>
          <span className="px-1.5">↑</span>
        </div>
        <div className="flex min-w-0 flex-1 items-center gap-1.5 truncate rounded border border-white/5 bg-[#1c2430] px-2 py-1 text-[12px]">
          {['Ce PC', 'Utilisateurs', 'vous', 'Bureau'].map((p, i, all) => (
            <span key={p} className="flex items-center gap-1.5">
              <span className={i === all.length - 1 ? 'font-bold text-chalk' : 'text-chalk/75'}>{p}</span>
              {i < all.length - 1 && <span className="text-chalk/35">›</span>}
            </span>
          ))}
        </div>
        <div className="hidden w-40 rounded border border-white/5 bg-[#1c2430] px-2 py-1 text-[12px] text-chalk/40 sm:block">
          Rechercher
        </div>
      </div>

      <div className="flex">
        {/* Navigation pane */}
        <div className="hidden w-[168px] shrink-0 flex-col gap-0.5 bg-[#1f2835] p-2 sm:flex">
          {places.map(([name, d], i) => (
            <div
              key={name}
              className={`flex items-center gap-2 rounded px-2 py-1.5 ${i === 0 ? 'bg-white/8 text-chalk' : 'text-chalk/70'}`}
            >
              <span className="text-chalk/60">{icon(d)}</span>
              {name}
            </div>
          ))}
          <div className="flex items-center gap-2 rounded px-2 py-1.5 text-chalk/70">
            <span
              style={{ color: trashed.length > 0 ? '#6fd3ff' : undefined }}
              className={trashed.length > 0 ? '' : 'text-chalk/60'}
            >
              {icon('M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13')}
            </span>
            Corbeille
            {trashed.length > 0 && (
              <span
                data-testid="bin-badge"
                className="ml-auto rounded-full bg-ice/20 px-1.5 text-[10px] font-bold text-ice"
              >
                {trashed.length}
              </span>
            )}
          </div>
          <div className="mt-4 px-2 text-[10px] font-semibold tracking-[0.2em] text-chalk/40 uppercase">
            Verbes shell
          </div>
          <div className="mt-1 flex items-center gap-2 rounded border-l-[3px] border-dunk-500 bg-dunk-600/22 px-2 py-1.5 text-chalk">
            <span>🏀</span>
            Dunk it
          </div>
          <div className="px-2 pt-1 text-[10.5px] text-chalk/40">Ctrl + Maj + D</div>
        </div>

        {/* File list */}
        <div className="min-w-0 flex-1 bg-[#212a37]">
          <div className="flex border-b border-white/5 px-3 py-1.5 text-[11px] text-chalk/50">
            <span className="flex-1">Nom</span>
            <span className="hidden w-[120px] sm:block">Date de modification</span>
            <span className="w-[92px] text-right">Taille</span>
            <span className="w-[78px] pl-4">État</span>
          </div>
          <div
            className="max-h-[430px] overflow-y-auto"
            role="listbox"
            aria-multiselectable="true"
            aria-label="Fichiers du Bureau"
          >
            {explorerFiles.map((f, i) => {
              const selected = sel.selected.has(f.id);
              const inBin = binned.has(f.name);
              const inPlay = queued.has(f.name);
              return (
                <div
                  key={f.id}
                  role="option"
                  aria-selected={selected}
                  data-row={f.id}
                  onClick={(e) => onRowClick(e, i)}
                  onContextMenu={(e) => onRowMenu(e, i)}
                  onDoubleClick={onRowDouble}
                  className={`flex cursor-default items-center px-3 py-[5px] ${selected ? 'bg-[#3a4a61] text-chalk' : 'hover:bg-white/4'} ${inBin ? 'opacity-45' : ''}`}
                >
                  <span className="flex min-w-0 flex-1 items-center gap-2">
                    <Badge ext={f.ext} />
                    <span className={`truncate ${inBin ? 'line-through' : ''}`}>
                      {f.name}
                      <span className="text-chalk/40">.{f.ext}</span>
                    </span>
                    {inPlay && (
                      <span className="shrink-0 animate-pulse rounded-full bg-dunk-500/20 px-1.5 py-px text-[10px] font-semibold text-dunk-400">
                        au terrain
                      </span>
                    )}
                    {i === 0 && hint && (
                      <span className="hidden shrink-0 rounded-full bg-gold/15 px-1.5 py-px text-[10px] font-semibold text-gold md:inline">
                        ★ clic droit ici
                      </span>
                    )}
                  </span>
                  <span className="hidden w-[120px] text-chalk/55 sm:block">{f.modified}</span>
                  <span className="tnum w-[92px] text-right text-chalk/55">{formatSize(f.sizeKb)}</span>
                  <span
                    className={`w-[78px] pl-4 ${inBin ? 'text-ice' : inPlay ? 'text-dunk-400' : 'text-chalk/35'}`}
                    data-testid="row-state"
                  >
                    {inBin ? 'corbeille' : inPlay ? 'en jeu' : '—'}
                  </span>
                </div>
              );
            })}
          </div>
        </div>
      </div>

      {/* Status bar */}
      <div className="flex items-center justify-between gap-3 border-t border-white/5 bg-[#1c2430] px-3 py-1.5 text-[11.5px] text-chalk/60">
        <span data-testid="explorer-status">
          {explorerFiles.length} éléments{status && <span className="ml-3 text-chalk/80">{status}</span>}
        </span>
        <button
          type="button"
          onClick={dunkSelection}
          className="rounded bg-dunk-500/20 px-2.5 py-1 font-semibold text-dunk-300 hover:bg-dunk-500/30"
        >
          🏀 Dunk it
        </button>
      </div>

      {menu && (
        <div
          ref={menuEl}
          role="menu"
          data-testid="context-menu"
          className="anim-pop absolute z-30 rounded-lg border border-white/12 bg-[#2b3442]/97 p-1 shadow-[0_24px_60px_-12px_rgba(0,0,0,.9)] backdrop-blur-xl"
          style={{ left: menu.x, top: menu.y, width: MENU_WIDTH }}
          onContextMenu={(e) => e.preventDefault()}
        >
          <div className="flex justify-between border-b border-white/10 px-2 pb-1">
            {menuIcons.map(([label, d]) => (
              <button
                key={label}
                type="button"
                aria-label={label}
                onClick={ui}
                className="rounded p-1 text-chalk/80 hover:bg-white/8"
              >
                {icon(d)}
              </button>
            ))}
          </div>
          <div className="pt-0.5">
            <MenuItem hint="Entrée" onClick={ui}>
              Ouvrir
            </MenuItem>
            <MenuItem hint="›" onClick={ui}>
              Ouvrir avec
            </MenuItem>
            <MenuItem onClick={ui}>Partager</MenuItem>
            <Separator />
            <button
              type="button"
              role="menuitem"
              onClick={dunkFromMenu}
              className="flex w-full items-center justify-between rounded border-l-[3px] border-dunk-500 bg-dunk-600/22 px-2.5 py-1 text-left text-[12.5px] font-semibold text-chalk hover:bg-dunk-600/35"
            >
              <span className="flex items-center gap-2">
                <span
                  className="h-3 w-3 rounded-full bg-[radial-gradient(circle_at_35%_30%,#ffa869,#ef6528_55%,#a52f0d)]"
                  aria-hidden="true"
                />
                Dunk it{menu.rows.length > 1 ? ` (${menu.rows.length})` : ''}
              </span>
              <span className="text-[11px] font-normal text-chalk/45">Ctrl+Maj+D</span>
            </button>
            <Separator />
            <MenuItem onClick={ui}>Copier en tant que chemin d'accès</MenuItem>
            <MenuItem onClick={ui}>Compresser dans un fichier ZIP</MenuItem>
            <MenuItem onClick={ui}>Restaurer les versions précédentes</MenuItem>
            <Separator />
            <MenuItem hint="Suppr" dim onClick={ui}>
              Supprimer
            </MenuItem>
            <MenuItem onClick={ui}>Propriétés</MenuItem>
          </div>
        </div>
      )}
    </div>
  );
}
