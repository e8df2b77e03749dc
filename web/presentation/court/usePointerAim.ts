// Aiming with the pointer: a press on the play area picks the ball up, a drag pulls it back, the
// release shoots it, a release too soft or a right click lets it spring back.
import { useEffect, useRef, type RefObject } from 'react';
import type { CourtGeometry, Point } from '../../court/geometry';
import { MIN_RELEASE_POWER, applyPull, beginAim, startReturn, type ShotState } from '../../court/shotCycle';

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

/** Seconds the ball takes back after a release under the shooting power, and after a right click. */
const SOFT_RELEASE_RETURN = 0.3;
const CANCEL_RETURN = 0.25;

export function usePointerAim(area: RefObject<HTMLElement | null>, shot: ShotState, handlers: PointerAimHandlers) {
  const latest = useRef(handlers);
  latest.current = handlers;

  useEffect(() => {
    const el = area.current!;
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
      latest.current.onGrab();
    };
    const move = (e: PointerEvent) => {
      if (shot.phase !== 'aim') return;
      applyPull(shot, pointerAt(e), latest.current.geometry());
    };
    const up = () => {
      if (shot.phase !== 'aim') return;
      if (shot.power < MIN_RELEASE_POWER) {
        startReturn(shot, SOFT_RELEASE_RETURN);
        latest.current.onDrop();
        return;
      }
      latest.current.onShoot();
    };
    const menu = (e: MouseEvent) => {
      e.preventDefault();
      if (shot.phase !== 'aim') return;
      startReturn(shot, CANCEL_RETURN);
      latest.current.onDrop();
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
