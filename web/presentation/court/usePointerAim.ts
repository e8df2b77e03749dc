// Aiming with the pointer: a press on the play area picks the ball up, a drag pulls it back, the
// release shoots it, a release too soft or a right click lets it spring back.
import { useEffect, useRef, type RefObject } from 'react';
import type { CourtGeometry, Point } from '../../court/geometry';
import { applyPull, beginAim, cancelAim, releaseAim, type ShotState } from '../../court/shotCycle';

export interface PointerAimHandlers {
  /** Whether a press of `button` may pick the ball up now. */
  accepts(button: number): boolean;
  geometry(): CourtGeometry;
  /** The ball was picked up. */
  onGrab(): void;
  /** The ball was let go with enough power to shoot. */
  onShoot(): void;
  /** The aim ended without a shot; the ball is on its way back. */
  onDrop(): void;
}

export function usePointerAim(area: RefObject<HTMLElement | null>, shot: ShotState, handlers: PointerAimHandlers) {
  const latest = useRef(handlers);
  latest.current = handlers;

  useEffect(() => {
    const el = area.current!;
    // Whether the aim under way is the pointer's (the keyboard may hold one too).
    let held = false;
    const pointerAt = (e: PointerEvent | MouseEvent): Point => {
      const r = el.getBoundingClientRect();
      return { x: e.clientX - r.left, y: e.clientY - r.top };
    };

    const down = (e: PointerEvent) => {
      if (!latest.current.accepts(e.button)) return;
      const at = pointerAt(e);
      try {
        el.setPointerCapture(e.pointerId);
      } catch {
        // A synthetic or already-released pointer cannot be captured; the window still gets its release.
      }
      beginAim(shot, at);
      held = true;
      latest.current.onGrab();
    };
    const move = (e: PointerEvent) => {
      if (!held || shot.phase !== 'aim') return;
      applyPull(shot, pointerAt(e), latest.current.geometry());
    };
    const up = () => {
      if (!held) return;
      held = false;
      const end = releaseAim(shot);
      if (end === 'shoot') latest.current.onShoot();
      else if (end === 'nudge') latest.current.onDrop();
    };
    const menu = (e: MouseEvent) => {
      e.preventDefault();
      if (!held) return;
      held = false;
      if (cancelAim(shot)) latest.current.onDrop();
    };

    el.addEventListener('pointerdown', down);
    el.addEventListener('pointermove', move);
    el.addEventListener('contextmenu', menu);
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', up);
    return () => {
      el.removeEventListener('pointerdown', down);
      el.removeEventListener('pointermove', move);
      el.removeEventListener('contextmenu', menu);
      window.removeEventListener('pointerup', up);
      window.removeEventListener('pointercancel', up);
    };
  }, [area, shot]);
}
