// The court's frame loop. It runs while something moves. Where the host paints in software, every
// moving pixel costs a repaint and a copy of the window: there, once the court has been still for
// REST_AFTER_MS it rests (the loop asks for no more frames, and the light sweep stops at the end of
// its current round, where it is invisible), so a court nobody plays costs nothing; input, a
// shatter, a resize and every render wake it. Painted by a GPU, the idle motions go on. The first
// shot's hint keeps pulsing in every mode: a frozen hint reads as a stuck program.
import { useCallback, useEffect, useRef, type RefObject } from 'react';

/** Quiet time after which a court at rest stops its idle motions until something wakes it. */
export const REST_AFTER_MS = 6000;

/** What one frame reports back to the loop. */
export interface FrameReport {
  /** Nothing moves but the ball's idle float: no flight, return, particle or shake. */
  still: boolean;
  /** The float has just passed the ball's rest point: a good moment to stop. */
  atRestPoint: boolean;
}

export interface FrameLoopHandlers {
  /** Advances and paints one frame of `dt` seconds. */
  frame(dt: number): FrameReport;
  /** The court goes to rest: put the ball exactly on its rest point. */
  rest(): void;
  /** The host paints the page in software: only there does a quiet court rest. Read once. */
  paintsInSoftware: boolean;
}

/** What a rest stops after its round; a hidden page stops these and the hint's ring at once. */
const RESTING = '.sweep';
const DECORATIONS = '.sweep, [data-idle-motion]';

/**
 * Drives `handlers` once per animation frame on the play area `area`; returns `wake`, which
 * makes a resting loop run again. A hidden page, or an area less than 5 % visible, gets no frames.
 */
export function useFrameLoop(area: RefObject<HTMLElement | null>, handlers: FrameLoopHandlers): () => void {
  const latest = useRef(handlers);
  latest.current = handlers;
  const wakeRef = useRef(() => {});
  const wake = useCallback(() => wakeRef.current(), []);

  useEffect(() => {
    const el = area.current!;
    let raf = 0;
    let last = 0;
    let busySince = performance.now();
    let visible = true;
    const rests = latest.current.paintsInSoftware;

    const rest = (on: boolean) => {
      if (on) el.setAttribute('data-resting', '');
      else el.removeAttribute('data-resting');
      for (const deco of el.querySelectorAll<HTMLElement>(on ? RESTING : DECORATIONS)) {
        if (!on) deco.style.animationPlayState = '';
        else {
          const stop = () => {
            if (el.hasAttribute('data-resting')) deco.style.animationPlayState = 'paused';
          };
          deco.addEventListener('animationiteration', stop, { once: true });
        }
      }
    };

    const frame = (now: number) => {
      raf = 0;
      const dt = Math.min(0.05, Math.max(0, (now - last) / 1000));
      last = now;
      if (!visible) return;
      const report = latest.current.frame(dt);
      if (!report.still) busySince = now;
      else if (rests && now - busySince >= REST_AFTER_MS && report.atRestPoint) {
        latest.current.rest();
        rest(true);
        return;
      }
      raf = requestAnimationFrame(frame);
    };

    const wakeUp = () => {
      busySince = performance.now();
      if (raf || !visible) return;
      rest(false);
      last = busySince;
      raf = requestAnimationFrame(frame);
    };
    wakeRef.current = wakeUp;

    // A hidden page gets no frames; its decorations stop where they are, and come back with it.
    const onVisibility = () => {
      if (!document.hidden) return wakeUp();
      cancelAnimationFrame(raf);
      raf = 0;
      el.setAttribute('data-resting', '');
      for (const deco of el.querySelectorAll<HTMLElement>(DECORATIONS)) deco.style.animationPlayState = 'paused';
    };
    document.addEventListener('visibilitychange', onVisibility);

    let io: IntersectionObserver | undefined;
    if (typeof IntersectionObserver !== 'undefined') {
      io = new IntersectionObserver(
        (entries) => {
          for (const e of entries) visible = e.isIntersecting;
          wakeUp();
        },
        { threshold: 0.05 },
      );
      io.observe(el);
    }
    wakeUp();
    return () => {
      wakeRef.current = () => {};
      document.removeEventListener('visibilitychange', onVisibility);
      cancelAnimationFrame(raf);
      io?.disconnect();
    };
  }, [area]);

  // Whatever a render changed may move something: the loop looks again.
  useEffect(() => wakeRef.current());

  return wake;
}
