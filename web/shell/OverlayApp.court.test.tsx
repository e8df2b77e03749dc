// The overlay root with the real court in it: Escape is the overlay's, and it closes once.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { courtGeometry } from '../court/geometry';
import type { FileItem } from '../session/types';
import { OverlayApp } from './OverlayApp';
import { courtClock } from '../presentation/court/courtClock.testing';

// The real session, with the court's calls to it written down.
const recorder = vi.hoisted(() => ({ log: [] as string[] }));
vi.mock('../session/DunkProvider', async (importOriginal) => {
  const { recordingSession } = await import('../presentation/court/recordingSession.testing');
  return recordingSession(await importOriginal(), (line) => recorder.log.push(line));
});

// jsdom measures 0 × 0, so the court lays itself out at its minimum size.
const g = courtGeometry(320, 300);

const files: FileItem[] = [
  { id: 'target_0', name: 'rapport', ext: 'pdf', sizeKb: 842 },
  { id: 'target_1', name: 'rapport', ext: 'docx', sizeKb: 120 },
];

let log: string[];
const clock = courtClock();

const phase = () => screen.getByTestId('play-area').dataset.phase;

/** Aims with a full pull straight down and holds for `aimMs`. */
function aimFull(area: HTMLElement, aimMs: number) {
  fireEvent.pointerDown(area, { button: 0, clientX: 100, clientY: 100, pointerId: 1 });
  fireEvent.pointerMove(area, { clientX: 100, clientY: 100 + 2 * g.maxPull, pointerId: 1 });
  clock.run(aimMs, aimMs / Math.ceil(aimMs / 40));
}

beforeEach(() => {
  log = recorder.log = [];
  localStorage.clear();
  vi.spyOn(Math, 'random').mockReturnValue(0);
});

afterEach(() => {
  cleanup();
  delete window.hostBridge;
  delete window.hostEventRegistry;
});

describe('Escape', () => {
  it('inside the overlay hides it once and leaves an aimed ball idle without a shot', async () => {
    const host = overlayHost();
    render(<OverlayApp />);
    await vi.waitFor(() => expect(screen.getByTestId('name-chip').textContent).toContain('rapport.pdf'));
    aimFull(screen.getByTestId('play-area'), 100);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(host.sent('close_overlay')).toHaveLength(1);
    expect(clock.cues).toEqual(['grab', 'ui']);
    expect(phase()).toBe('idle');
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(1500);
    expect(log).toEqual([]);
    expect(host.sent('send_to_recycle_bin')).toEqual([]);
    expect(screen.queryByTestId('shot-banner')).toBeNull();

    // An Escape another handler already took (default prevented) closes nothing more.
    const takenElsewhere = (e: Event) => e.preventDefault();
    window.addEventListener('keydown', takenElsewhere, { capture: true });
    fireEvent.keyDown(window, { key: 'Escape' });
    window.removeEventListener('keydown', takenElsewhere, { capture: true });
    expect(host.sent('close_overlay')).toHaveLength(1);
    expect(phase()).toBe('idle');
  });
});

/** A host that answers the overlay's start-up with the two files and records every command. */
function overlayHost() {
  const answers: Record<string, () => unknown> = {
    get_app_status: () => ({ is_installed: true, is_onboarded: true }),
    get_free_mode: () => false,
    get_target_files_info: () =>
      files.map((f) => ({ path: `/d/${f.name}.${f.ext}`, name: f.name, ext: f.ext, size_kb: f.sizeKb })),
    take_refused_items: () => [],
  };
  let next = 1;
  const invoke = vi.fn(async (cmd: string) => (cmd === 'event_listen' ? next++ : (answers[cmd]?.() ?? null)));
  window.hostBridge = { invoke, transformCallback: () => next++ };
  window.hostEventRegistry = { unregisterListener() {} };
  return { sent: (cmd: string) => invoke.mock.calls.filter(([c]) => c === cmd) };
}
