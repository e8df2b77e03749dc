// The aim without a pointer: what a keyboard or any other input drives.
import { act, cleanup, render } from '@testing-library/react';
import { useRef } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { courtGeometry } from '../../court/geometry';
import { DunkProvider, useDunk } from '../../session/DunkProvider';
import type { FileItem } from '../../session/types';
import { useStreakModes } from '../hud/useStreakModes';
import { soundEngine } from '../sound/SoundEngine';
import { useShotConductor, type ShotConductor } from './useShotConductor';

const g = courtGeometry(320, 300);
const file: FileItem = { id: 'target_0', name: 'rapport', ext: 'pdf', sizeKb: 842 };
const idleCamp = { runRef: { current: { state: 'idle' } }, levelStep: () => false };

let court: ShotConductor;
let cues: string[];

/** Runs one input inside act and gives back its answer. */
function input<T>(f: () => T): T {
  let answer!: T;
  act(() => {
    answer = f();
  });
  return answer;
}

function Court() {
  const area = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  court = useShotConductor({
    area,
    canvas,
    geometry: g,
    needleFactor: 1,
    paintsInSoftware: false,
    session: useDunk(),
    modes: useStreakModes(),
    camp: idleCamp,
  });
  return (
    <div ref={area}>
      <canvas ref={canvas} />
    </div>
  );
}

beforeEach(() => {
  cues = [];
  vi.stubGlobal('requestAnimationFrame', () => 1);
  vi.stubGlobal('cancelAnimationFrame', () => {});
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
  vi.spyOn(soundEngine, 'play').mockImplementation((c) => void cues.push(c));
  vi.spyOn(soundEngine, 'unlock').mockImplementation(() => {});
  render(
    <DunkProvider initialFiles={[file]}>
      <Court />
    </DunkProvider>,
  );
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

it.each([
  // share of the longest pull, what the release does, the phase after it, the cues
  [1, 'shot', 'flight', ['grab', 'release']],
  [0.1, 'shot', 'flight', ['grab', 'release']],
  [0.04, 'soft', 'return', ['grab']],
  [-1, 'soft', 'return', ['grab']],
] as const)('pulled to %s of the longest pull, a release is "%s"', (share, result, phase, heard) => {
  expect(input(court.aim.grab)).toBe(true);
  act(() => court.aim.pullTo(share));
  expect(court.shot.power).toBeCloseTo(Math.max(0, share), 9);
  expect(input(court.aim.release)).toBe(result);
  expect(court.phase).toBe(phase);
  expect(cues).toEqual(heard);
});

it('pulls by an offset as a pointer does, and drops the aim without a cue or a shot', () => {
  input(court.aim.grab);
  act(() => court.aim.pull({ x: 0, y: g.maxPull / 2 }));
  expect(court.shot.power).toBeCloseTo(0.5, 9);
  expect(court.aim.holding()).toBe(true);
  act(() => court.aim.cancel());
  expect([court.phase, court.aim.holding()]).toEqual(['return', false]);
  expect(cues).toEqual(['grab']);
  // Nothing is held: a pull moves nothing, a release shoots nothing, a grab waits for the rest point.
  act(() => court.aim.pullTo(1));
  expect(court.shot.power).toBeCloseTo(0.5, 9);
  expect(input(court.aim.release)).toBe('none');
  expect(input(court.aim.grab)).toBe(false);
});
