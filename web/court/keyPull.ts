// Pulling the ball with a held key instead of a drag: the pull grows at a steady pace to the longest
// one, and the arrows take it over. The share is a pull straight down, so the pointer's rules
// (strength, bounds, release) decide everything else.
import { clamp } from './geometry';

/** Seconds a held key takes to reach the longest pull. */
export const KEY_PULL_SECONDS = 1;
/** Share of the longest pull one press of ↑ or ↓ takes away or adds. */
export const KEY_PULL_STEP = 0.1;

export interface KeyPull {
  /** The held key: it is its release that shoots. */
  key: string;
  /** 0..1 of the longest pull. */
  share: number;
  /** Grows with time until an arrow takes over. */
  growing: boolean;
}

export type PullKeyRole = 'grab' | 'shorten' | 'lengthen';

export function pullKeyRole(key: string): PullKeyRole | null {
  switch (key) {
    case ' ':
    case 'Enter':
      return 'grab';
    case 'ArrowUp':
      return 'shorten';
    case 'ArrowDown':
      return 'lengthen';
    default:
      return null;
  }
}

export function startKeyPull(key: string): KeyPull {
  return { key, share: 0, growing: true };
}

export function advanceKeyPull(p: KeyPull, dt: number): void {
  if (p.growing) p.share = Math.min(1, p.share + dt / KEY_PULL_SECONDS);
}

export function adjustKeyPull(p: KeyPull, by: 'shorten' | 'lengthen'): void {
  p.growing = false;
  p.share = clamp(p.share + (by === 'shorten' ? -KEY_PULL_STEP : KEY_PULL_STEP), 0, 1);
}
