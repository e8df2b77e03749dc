import { useLayoutEffect, type RefObject } from 'react';

/**
 * Gives a canvas's bitmap back now. Otherwise it lives until the collector finds the element,
 * which may be many showings later: each showing builds a new court with canvases of its own, and
 * the web process's allocator keeps whatever peak the uncollected bitmaps reached.
 */
export function releaseCanvas(canvas: HTMLCanvasElement | null): void {
  if (!canvas) return;
  canvas.width = 0;
  canvas.height = 0;
}

/** Releases the canvases held by `refs` when the component goes. */
export function useReleasedOnUnmount(...refs: RefObject<HTMLCanvasElement | null>[]): void {
  useLayoutEffect(() => {
    const canvases = refs.map((r) => r.current);
    return () => canvases.forEach(releaseCanvas);
    // The elements are the ones the component mounted with.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}

/** On unmount, every canvas under `root` (as mounted) gives its pixels back at once. */
export function useCanvasesReleasedOnUnmount(root: RefObject<HTMLElement | null>): void {
  useLayoutEffect(() => {
    const element = root.current;
    return () => element?.querySelectorAll('canvas').forEach(releaseCanvas);
    // The element is the one the component mounted with.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
