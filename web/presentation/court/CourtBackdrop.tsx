// The still layers under the hoop: haze, light, floor and its lines, mode tints, vignette. All but
// the moving light sweep and the browser's vignette are bitmaps drawn once per layout and mode.
import { useLayoutEffect, useRef } from 'react';
import type { CourtGeometry } from '../../court/geometry';
import type { ColorMode } from '../../court/modes';
import { useReleasedOnUnmount } from '../releaseCanvas';
import { backdropPixelRatio as pixelRatio, paintOverSweep, paintUnderSweep } from './backdropPaint';

export function CourtBackdrop({ g, mode, transparent }: { g: CourtGeometry; mode: ColorMode; transparent: boolean }) {
  const under = useRef<HTMLCanvasElement>(null);
  const over = useRef<HTMLCanvasElement>(null);
  useReleasedOnUnmount(under, over);
  useLayoutEffect(() => {
    if (under.current) paintUnderSweep(under.current, g, pixelRatio());
  }, [g]);
  useLayoutEffect(() => {
    if (over.current) paintOverSweep(over.current, g, mode, pixelRatio());
  }, [g, mode]);
  return (
    <>
      <canvas ref={under} aria-hidden="true" className="pointer-events-none absolute inset-0 h-full w-full" />
      <div
        aria-hidden="true"
        className="sweep pointer-events-none absolute inset-y-0 left-0 w-[26%]"
        style={{ background: 'linear-gradient(90deg,transparent,rgba(255,241,214,.10),transparent)' }}
      />
      <canvas
        ref={over}
        aria-hidden="true"
        data-mode={mode}
        className="pointer-events-none absolute inset-0 h-full w-full"
      />
      {!transparent && (
        <div
          data-testid="vignette"
          className="pointer-events-none absolute inset-0"
          style={{ boxShadow: 'inset 0 0 140px 40px rgba(0,0,0,.72)' }}
        />
      )}
    </>
  );
}
