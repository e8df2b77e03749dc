// Aiming with the keyboard: Space or Enter held on the focused court picks the ball up and pulls it
// as a drag would, ↑/↓ shorten or lengthen the pull, and letting the key go releases the shot. The
// pull is handed to the pointer's rules as the point a drag would have reached.
import { useEffect, useRef, type RefObject } from 'react';
import {
  adjustKeyPull,
  advanceKeyPull,
  keyPullPoint,
  pullKeyRole,
  startKeyPull,
  type KeyPull,
} from '../../court/keyPull';
import { applyPull, beginAim, cancelAim, releaseAim, type ShotState } from '../../court/shotCycle';
import type { PointerAimHandlers } from './usePointerAim';

export function useKeyboardAim(area: RefObject<HTMLElement | null>, shot: ShotState, handlers: PointerAimHandlers) {
  const latest = useRef(handlers);
  latest.current = handlers;
  const pull = useRef<KeyPull | null>(null);

  useEffect(() => {
    const el = area.current!;
    const follow = (p: KeyPull) => {
      const g = latest.current.geometry();
      applyPull(shot, keyPullPoint(shot.origin, p, g), g);
    };

    const down = (e: KeyboardEvent) => {
      // Keys for the court itself only: on a button inside it, Space and Enter press the button.
      if (e.target !== el || e.ctrlKey || e.altKey || e.metaKey) return;
      const role = pullKeyRole(e.key);
      if (!role) return;
      const held = pull.current;
      if (role === 'grab') {
        // Held down, the key repeats: the page is not to scroll, nor the grab to start again.
        e.preventDefault();
        if (e.repeat || held) return;
        if (!latest.current.accepts(0)) return;
        beginAim(shot, latest.current.geometry().rest);
        pull.current = startKeyPull(e.key);
        latest.current.onGrab();
        return;
      }
      if (!held || shot.phase !== 'aim') return;
      e.preventDefault();
      adjustKeyPull(held, role);
      follow(held);
    };
    const up = (e: KeyboardEvent) => {
      const held = pull.current;
      if (!held || e.key !== held.key) return;
      pull.current = null;
      const end = releaseAim(shot);
      if (end === 'shoot') latest.current.onShoot();
      else if (end === 'nudge') latest.current.onDrop();
    };
    // A key held while the window loses the keyboard never comes up here: the aim is given up.
    const lost = () => {
      if (!pull.current) return;
      pull.current = null;
      if (cancelAim(shot)) latest.current.onDrop();
    };

    el.addEventListener('keydown', down);
    window.addEventListener('keyup', up);
    window.addEventListener('blur', lost);
    return () => {
      el.removeEventListener('keydown', down);
      window.removeEventListener('keyup', up);
      window.removeEventListener('blur', lost);
    };
  }, [area, shot]);

  /** Called at the start of each frame: the held pull grows with time, as a drag moves. */
  return function tick(dt: number) {
    const held = pull.current;
    if (!held) return;
    // Escape or a level start ended the aim: the key's release will have nothing to shoot.
    if (shot.phase !== 'aim') {
      pull.current = null;
      return;
    }
    advanceKeyPull(held, dt);
    const g = latest.current.geometry();
    applyPull(shot, keyPullPoint(shot.origin, held, g), g);
  };
}
