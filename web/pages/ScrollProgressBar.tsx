import { useEffect, useRef } from 'react';

/** Scroll position as a fraction of the scrollable height; 0 when the page cannot scroll. */
export function scrollFraction(scrollY: number, docHeight: number, viewHeight: number): number {
  const range = docHeight - viewHeight;
  return range > 0 ? Math.min(1, Math.max(0, scrollY / range)) : 0;
}

export function ScrollProgressBar() {
  const fill = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const update = () => {
      const f = scrollFraction(window.scrollY, document.documentElement.scrollHeight, window.innerHeight);
      if (fill.current) fill.current.style.transform = `scaleX(${f})`;
    };
    update();
    window.addEventListener('scroll', update, { passive: true });
    window.addEventListener('resize', update);
    return () => {
      window.removeEventListener('scroll', update);
      window.removeEventListener('resize', update);
    };
  }, []);
  return (
    <div className="absolute inset-x-0 bottom-0 h-[2px]" aria-hidden="true">
      <div
        ref={fill}
        data-testid="scroll-progress"
        className="h-full origin-left bg-linear-to-r from-dunk-600 via-dunk-400 to-gold"
        style={{ transform: 'scaleX(0)' }}
      />
    </div>
  );
}
