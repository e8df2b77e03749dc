// The column of short notices in the window's bottom-right corner.
import { useEffect, useRef } from 'react';
import { noticeText } from './announcements';
import { announce } from './announcer';
import { BrandMark } from './BrandMark';
import { TOAST_LIFETIME_MS, useDunk } from './DunkProvider';
import type { Toast } from './types';

export function toneColor(tone: string): string {
  if (tone === 'success') return '#43e39b';
  if (tone === 'warn') return '#ff4f5a';
  return '#6fd3ff';
}

const barKeyframes = '@keyframes hs-toast-bar{0%{width:100%}100%{width:0%}}';

export interface ToastStackProps {
  /** Which notices to draw; all of them by default. */
  show?: (toast: Toast) => boolean;
}

export function ToastStack({ show }: ToastStackProps) {
  const { toasts, dismissToast } = useDunk();
  const shown = show ? toasts.filter(show) : toasts;
  // Each notice is told once, when it first shows, through the page's one live region.
  const told = useRef(new Set<string>()).current;
  useEffect(() => {
    for (const toast of shown) {
      if (told.has(toast.id)) continue;
      told.add(toast.id);
      announce(noticeText(toast.title, toast.body));
    }
  });
  return (
    <div className="pointer-events-none fixed right-3 bottom-3 z-[70] flex w-[min(360px,calc(100vw-24px))] flex-col gap-2 sm:right-5 sm:bottom-5">
      <style>{barKeyframes}</style>
      {shown.map((toast) => (
        <div
          key={toast.id}
          // A status to assistive technology, told through the page's one live region instead.
          role="status"
          aria-live="off"
          className="anim-toast pointer-events-auto overflow-hidden rounded-lg border border-arena-600/80 bg-arena-850/97 shadow-[0_20px_50px_-12px_rgba(0,0,0,0.85)] backdrop-blur-xl"
        >
          <div className="flex gap-3 p-3">
            <div className="mt-0.5 shrink-0">
              <BrandMark size={22} />
            </div>
            <div className="min-w-0 flex-1">
              <div className="flex items-center gap-1.5">
                <span className="text-[11px] font-semibold text-chalk-dim">{toast.app || 'Hoopsweep'}</span>
                <span className="text-[10px] text-chalk-dim/70">· maintenant</span>
                <button
                  type="button"
                  aria-label="Fermer"
                  className="ml-auto grid h-5 w-5 place-items-center rounded text-chalk-dim transition hover:bg-arena-700 hover:text-chalk"
                  onClick={() => dismissToast(toast.id)}
                >
                  <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
                    <path d="M1.5 1.5l7 7M8.5 1.5l-7 7" stroke="currentColor" strokeWidth="3" strokeLinecap="round" />
                  </svg>
                </button>
              </div>
              <div className="mt-0.5 flex gap-2">
                <span className="mt-1 h-2 w-2 shrink-0 rounded-full" style={{ background: toneColor(toast.tone) }} />
                <div className="min-w-0">
                  <div className="text-[13px] leading-tight font-semibold text-chalk">{toast.title}</div>
                  <div className="mt-0.5 text-xs leading-snug text-chalk-dim">{toast.body}</div>
                  {toast.items && (
                    <ul className="mt-1 max-h-28 overflow-y-auto pr-1 text-[11px] leading-snug break-words text-chalk-dim">
                      {toast.items.map((line, i) => (
                        <li key={i}>{line}</li>
                      ))}
                    </ul>
                  )}
                </div>
              </div>
            </div>
          </div>
          <div className="h-[3px] w-full bg-arena-700" hidden={toast.items !== undefined}>
            <div
              className="h-full"
              style={{
                background: toneColor(toast.tone),
                animation: `hs-toast-bar ${TOAST_LIFETIME_MS}ms linear forwards`,
              }}
            />
          </div>
        </div>
      ))}
    </div>
  );
}
