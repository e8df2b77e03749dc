// The court's layout follows the size of its play area, measured before the first paint and
// again whenever the area is resized.
import { useLayoutEffect, useMemo, useState, type RefObject } from 'react';
import { INITIAL_COURT_SIZE, clampCourtSize, courtGeometry, type CourtSize } from '../../court/geometry';

export function useCourtSize(area: RefObject<HTMLElement | null>) {
  const [size, setSize] = useState<CourtSize>(INITIAL_COURT_SIZE);

  useLayoutEffect(() => {
    const el = area.current!;
    const measure = () => {
      const r = el.getBoundingClientRect();
      setSize((old) => {
        const next = clampCourtSize(r.width, r.height);
        return next.w === old.w && next.h === old.h ? old : next;
      });
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const ro = new ResizeObserver(measure);
    ro.observe(el);
    return () => ro.disconnect();
  }, [area]);

  return useMemo(() => courtGeometry(size.w, size.h), [size]);
}
