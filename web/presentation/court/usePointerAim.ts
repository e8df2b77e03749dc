// Aiming with the pointer: a press on the play area picks the ball up, a drag pulls it back, the
// release shoots it (a release too soft lets it spring back), a right click drops the aim.
import { useEffect, useRef, type RefObject } from 'react';
import type { Point } from '../../court/geometry';
import type { ShotAim } from './useShotConductor';

export function usePointerAim(area: RefObject<HTMLElement | null>, aim: ShotAim) {
  const latest = useRef(aim);
  latest.current = aim;

  useEffect(() => {
    const el = area.current!;
    const pointerAt = (e: PointerEvent | MouseEvent): Point => {
      const r = el.getBoundingClientRect();
      return { x: e.clientX - r.left, y: e.clientY - r.top };
    };
    // Where this pointer picked the ball up; null while it holds nothing.
    let from: Point | null = null;

    const down = (e: PointerEvent) => {
      if (e.button !== 0) return;
      const at = pointerAt(e);
      if (!latest.current.grab()) return;
      from = at;
      try {
        el.setPointerCapture(e.pointerId);
      } catch {
        // A synthetic or already-released pointer cannot be captured; the window still gets its release.
      }
    };
    const move = (e: PointerEvent) => {
      if (!from) return;
      const at = pointerAt(e);
      latest.current.pull({ x: at.x - from.x, y: at.y - from.y });
    };
    const up = () => {
      if (!from) return;
      from = null;
      latest.current.release();
    };
    const menu = (e: MouseEvent) => {
      e.preventDefault();
      from = null;
      latest.current.cancel();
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
  }, [area]);
}
