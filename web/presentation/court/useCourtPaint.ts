// Per-frame painting: every value that changes each frame is written straight into the elements
// held here, never through a render.
import { useRef } from 'react';
import type { CourtGeometry, Point } from '../../court/geometry';
import { formatGauge, formatPower } from '../../court/scoring';
import { gaugeGlow } from '../courtLook';
import {
  aimGuidePath,
  decayShake,
  gaugePanelPos,
  pullBandPath,
  showsAimGuide,
  showsPullBand,
  type ShotState,
} from '../../court/shotCycle';

export function useCourtPaint() {
  const refs = {
    shake: useRef<HTMLDivElement>(null),
    ball: useRef<HTMLDivElement>(null),
    panel: useRef<HTMLDivElement>(null),
    bar: useRef<HTMLDivElement>(null),
    needle: useRef<HTMLDivElement>(null),
    readout: useRef<HTMLSpanElement>(null),
    power: useRef<HTMLSpanElement>(null),
    aimGuide: useRef<SVGPathElement>(null),
    pullBand: useRef<SVGPathElement>(null),
  };
  // Texts and shadows are written only when they change.
  const lastWritten = useRef({ readout: '00', power: '0%', glow: '' }).current;

  /** Puts the ball at `at` with the shot's spin and scale. */
  function placeBall(shot: ShotState, at: Point) {
    const ball = refs.ball.current;
    if (ball) ball.style.transform = `translate3d(${at.x}px,${at.y}px,0) rotate(${shot.rot}rad) scale(${shot.scale})`;
  }

  /** Writes one frame: the ball, the gauge, the pull band, the aim guide and the court's shake. */
  function paint(shot: ShotState, g: CourtGeometry, target: number, dt: number) {
    const ph = shot.phase;
    placeBall(shot, shot.ball);
    const panel = refs.panel.current;
    const gaugeShown = ph === 'aim' || ph === 'flight';
    if (panel) panel.style.opacity = gaugeShown ? '1' : '0';
    if (ph === 'aim') shot.gpos = gaugePanelPos(shot.ball, g);
    if (gaugeShown) {
      if (panel) panel.style.transform = `translate3d(${shot.gpos.x}px,${shot.gpos.y}px,0)`;
      if (refs.needle.current) refs.needle.current.style.left = `${shot.gauge}%`;
      const readout = formatGauge(shot.gauge);
      if (refs.readout.current && readout !== lastWritten.readout) {
        refs.readout.current.textContent = readout;
        lastWritten.readout = readout;
      }
      const power = formatPower(ph === 'aim' ? shot.power : shot.frozenPower);
      if (refs.power.current && power !== lastWritten.power) {
        refs.power.current.textContent = power;
        lastWritten.power = power;
      }
      const glow = gaugeGlow(shot.gauge, target);
      if (refs.bar.current && glow !== lastWritten.glow) {
        refs.bar.current.style.boxShadow = glow;
        lastWritten.glow = glow;
      }
    }
    const band = refs.pullBand.current;
    if (band) {
      if (showsPullBand(shot)) {
        band.setAttribute('d', pullBandPath(g.rest, shot.ball));
        band.style.opacity = '1';
      } else band.style.opacity = '0';
    }
    const guide = refs.aimGuide.current;
    if (guide) {
      if (showsAimGuide(shot)) {
        guide.setAttribute('d', aimGuidePath(shot.ball, g));
        guide.style.opacity = String(0.18 + 0.5 * shot.power);
      } else guide.style.opacity = '0';
    }
    const layer = refs.shake.current;
    if (shot.shake > 0.15) {
      shot.shake = decayShake(shot.shake, dt);
      const a = Math.random() * Math.PI * 2;
      if (layer) layer.style.transform = `translate(${Math.cos(a) * shot.shake}px,${Math.sin(a) * shot.shake}px)`;
    } else if (shot.shake !== 0) {
      shot.shake = 0;
      if (layer) layer.style.transform = 'translate(0,0)';
    }
  }

  return { refs, paint, placeBall };
}
