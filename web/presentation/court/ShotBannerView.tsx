// The result of the last shot, popping in over the court.
import { useEffect, useRef } from 'react';
import type { ShotBanner } from '../../court/scoring';
import { bannerHeadline, shotKindLabels } from '../courtLook';

/** `onUndo` offers to bring the dunked file back while the banner shows. */
export function ShotBannerView({ banner, onUndo }: { banner: ShotBanner; onUndo?: () => void }) {
  // The play area picks the ball up on its own (native) press listener: a press on the button stops short of it.
  const undoButton = useRef<HTMLButtonElement>(null);
  const hasUndo = onUndo !== undefined;
  useEffect(() => {
    const el = undoButton.current;
    if (!el) return;
    const stop = (e: Event) => e.stopPropagation();
    el.addEventListener('pointerdown', stop);
    return () => el.removeEventListener('pointerdown', stop);
  }, [hasUndo]);
  const { color, text } = bannerHeadline(banner);
  const label = banner.weak ? shotKindLabels.airball : shotKindLabels[banner.kind];
  return (
    <div
      key={banner.id}
      data-testid="shot-banner"
      className="anim-pop pointer-events-none absolute inset-x-0 top-[16%] flex flex-col items-center"
    >
      {/* Its own backing: over the overlay, the desktop behind may be as light as the text. */}
      <div className="flex flex-col items-center rounded-2xl bg-arena-950/80 px-6 py-3">
        <div
          className="display text-[clamp(38px,7vw,76px)] leading-none"
          style={{ color, textShadow: `0 0 40px ${color}66, 0 6px 0 rgba(0,0,0,.45)` }}
        >
          {text}
        </div>
        <div className="mt-1 flex items-center gap-2 rounded-full border border-arena-600 bg-arena-950/85 px-3 py-1 text-[11px] text-chalk-dim">
          <span>
            écart <b className="tnum font-bold text-chalk">{banner.delta.toFixed(1)}%</b>
          </span>
          <span className="text-chalk-dim/70">·</span>
          <span>{label}</span>
          {banner.pts > 0 && (
            <>
              <span className="text-chalk-dim/70">·</span>
              <b className="tnum font-bold text-gold">+{banner.pts} pts</b>
            </>
          )}
        </div>
        {onUndo && (
          <button
            type="button"
            className="pointer-events-auto mt-2 rounded-full border border-arena-600 bg-arena-950/90 px-3.5 py-1 text-[11px] font-semibold text-chalk transition hover:border-swish/60 hover:text-swish active:scale-95"
            ref={undoButton}
            onClick={onUndo}
          >
            ↩ Annuler <span className="text-chalk-dim">[Ctrl+Z]</span>
          </button>
        )}
      </div>
    </div>
  );
}
