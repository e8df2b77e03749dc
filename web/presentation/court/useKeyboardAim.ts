// Aiming with the keyboard: Space or Enter held on the focused court picks the ball up and pulls it
// straight down as a drag would, ↑/↓ shorten or lengthen the pull, and letting the key go releases
// the shot. It drives the same aim as the pointer, so the shot itself is the pointer's.
import { useEffect, useRef, type RefObject } from 'react';
import { adjustKeyPull, advanceKeyPull, pullKeyRole, startKeyPull, type KeyPull } from '../../court/keyPull';
import type { ShotAim } from './useShotConductor';

/** Seconds of pull one frame may add at most: after a stall the ball does not jump. */
const MAX_STEP = 0.05;

export function useKeyboardAim(area: RefObject<HTMLElement | null>, aim: ShotAim) {
  const latest = useRef(aim);
  latest.current = aim;

  useEffect(() => {
    const el = area.current!;
    let held: KeyPull | null = null;
    let last = 0;
    let raf = 0;

    // The pull grows with the time the key is held, frame by frame while the ball is held.
    const grow = () => {
      if (!held) return;
      const now = performance.now();
      advanceKeyPull(held, Math.min(MAX_STEP, Math.max(0, (now - last) / 1000)));
      last = now;
      latest.current.pullTo(held.share);
    };
    const tick = () => {
      raf = 0;
      if (!held) return;
      // Escape or a level start ended the aim: the key's release will have nothing to shoot.
      if (!latest.current.holding()) {
        held = null;
        return;
      }
      grow();
      raf = requestAnimationFrame(tick);
    };
    const drop = () => {
      held = null;
      if (raf) cancelAnimationFrame(raf);
      raf = 0;
    };

    const down = (e: KeyboardEvent) => {
      // Keys for the court itself only: on a button inside it, Space and Enter press the button.
      if (e.target !== el || e.ctrlKey || e.altKey || e.metaKey) return;
      const role = pullKeyRole(e.key);
      if (!role) return;
      if (role === 'grab') {
        // Held down, the key repeats: the page is not to scroll, nor the grab to start again.
        e.preventDefault();
        if (e.repeat || held || !latest.current.grab()) return;
        held = startKeyPull(e.key);
        last = performance.now();
        raf = requestAnimationFrame(tick);
        return;
      }
      if (!held || !latest.current.holding()) return;
      e.preventDefault();
      grow();
      adjustKeyPull(held, role);
      latest.current.pullTo(held.share);
    };
    const up = (e: KeyboardEvent) => {
      if (!held || e.key !== held.key) return;
      grow();
      drop();
      latest.current.release();
    };
    // A key held while the window loses the keyboard never comes up here: the aim is given up.
    const lost = () => {
      if (!held) return;
      drop();
      latest.current.cancel();
    };

    el.addEventListener('keydown', down);
    window.addEventListener('keyup', up);
    window.addEventListener('blur', lost);
    return () => {
      drop();
      el.removeEventListener('keydown', down);
      window.removeEventListener('keyup', up);
      window.removeEventListener('blur', lost);
    };
  }, [area]);
}
