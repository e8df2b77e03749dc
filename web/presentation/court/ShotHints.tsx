// How to shoot: a large hint at the ball until the first shot, then a small one in the corner.
import type { Point } from '../../court/geometry';

/** `stepped`: the host paints in software, where the first hint's ring pulses in a few steps. */
export function ShotHints({
  first,
  rest,
  ballR,
  stepped,
}: {
  first: boolean;
  rest: Point;
  ballR: number;
  stepped: boolean;
}) {
  if (!first) {
    return (
      <div
        data-testid="corner-hint"
        className="pointer-events-none absolute bottom-[10px] left-3 text-[10.5px] text-chalk/45"
      >
        <span className="font-semibold text-chalk/70">Glissez vers le bas</span> pour charger ·{' '}
        <span className="font-semibold text-chalk/70">relâchez</span> pour tirer
      </div>
    );
  }
  const d = 3.4 * ballR;
  return (
    <>
      <div
        className="pointer-events-none absolute rounded-full border-2 border-gold/70"
        data-idle-motion=""
        style={{
          left: rest.x - d / 2,
          top: rest.y - d / 2,
          width: d,
          height: d,
          // Painted in software, every frame of the pulse is a repaint of the window: there it
          // moves in a few steps a round, which reads as a pulse at a fraction of the cost.
          animation: `hs-pulse-ring 2s ${stepped ? 'steps(5, jump-none)' : 'ease-out'} infinite`,
        }}
      />
      <div
        data-testid="first-hint"
        className="pointer-events-none absolute whitespace-nowrap text-center"
        style={{ left: rest.x, top: rest.y + ballR + 22, transform: 'translateX(-50%)' }}
      >
        <div className="display text-[17px] tracking-[0.025em] text-gold">Tirez vers le bas</div>
        <div className="text-[11px] text-chalk-dim">puis relâchez pour shooter</div>
      </div>
    </>
  );
}
