// Aiming with the keyboard: Space or Enter held on the focused court picks the ball up and pulls it
// straight down as a drag would, ↑/↓ shorten or lengthen the pull, and letting the key go releases
// the shot. It drives the same aim as the pointer, so the shot itself is the pointer's.
import { useEffect, useRef, type RefObject } from 'react';
import { adjustKeyPull, advanceKeyPull, pullKeyRole, startKeyPull, type KeyPull } from '../../court/keyPull';
import type { ShotAim } from './useShotConductor';

/** When a key event happened, on the clock of `performance.now()`; a busy page may see it later. */
function when(e: Event): number {
  const now = performance.now();
  return e.timeStamp > 0 && e.timeStamp <= now ? e.timeStamp : now;
}

export function useKeyboardAim(area: RefObject<HTMLElement | null>, aim: ShotAim) {
  const latest = useRef(aim);
  latest.current = aim;

  useEffect(() => {
    const el = area.current!;
    let held: KeyPull | null = null;
    let last = 0;
    let raf = 0;

    // The pull follows the time the key has been held, whatever the frames did meanwhile; frames
    // only show it growing.
    const grow = (now = performance.now()) => {
      if (!held) return;
      advanceKeyPull(held, Math.max(0, (now - last) / 1000));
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
        if (e.repeat || held) return;
        // Picking the ball up may take a while (the first sound wakes the audio output): the
        // hold counts from the key's own press.
        const pressed = when(e);
        if (!latest.current.grab()) return;
        held = startKeyPull(e.key);
        last = pressed;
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
      grow(when(e));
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
