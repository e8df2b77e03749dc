import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState, type ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { courtGeometry } from '../court/geometry';
import { DunkProvider, useDunk, type DunkContextValue } from '../session/DunkProvider';
import type { DunkedItem, FileItem, OverlayHost } from '../session/types';
import { DunkCourt, REST_AFTER_MS } from './DunkCourt';
import { courtClock } from './court/courtClock.testing';

// The real session, with the court's calls to it written down in order.
const recorder = vi.hoisted(() => ({ log: [] as string[] }));
vi.mock('../session/DunkProvider', async (importOriginal) => {
  const { recordingSession } = await import('./court/recordingSession.testing');
  return recordingSession(await importOriginal(), (line) => recorder.log.push(line));
});
vi.mock('../session/SummaryCard', () => ({ SummaryCard: () => <div data-testid="summary-card" /> }));

// jsdom measures 0 × 0, so the court lays itself out at its minimum size.
const g = courtGeometry(320, 300);

const files: FileItem[] = [
  { id: 'target_0', name: 'rapport', ext: 'pdf', sizeKb: 842 },
  { id: 'target_1', name: 'rapport', ext: 'docx', sizeKb: 120 },
];

/** The overlay a court plays in, as the overlay root sets it. */
const inOverlay = (paintsInSoftware = false): OverlayHost => ({
  desktop: 'linux',
  paintsInSoftware,
  leave() {},
  openBin() {},
});
/** While set, every court is mounted inside an overlay whose host paints that way. */
let hostPainting: 'software' | 'accelerated' | null = null;

let log: string[];
const clock = courtClock();

interface Handle {
  session: DunkContextValue;
  /** A new list from the overlay: the session starts again on it. */
  setQueue(q: FileItem[]): void;
  /** Ends the session with a summary on show (one file skipped), forgetting what that wrote down. */
  showSummary(): void;
}

function Session({
  initial,
  handle,
  onRestore,
  overlay,
  children,
}: {
  initial: FileItem[];
  handle: Partial<Handle>;
  onRestore?: (items: DunkedItem[]) => void;
  overlay?: OverlayHost;
  children: ReactNode;
}) {
  const [list, setList] = useState(initial);
  handle.setQueue = setList;
  return (
    <DunkProvider initialFiles={list} onRestore={onRestore} overlay={overlay}>
      <Probe handle={handle} />
      {children}
    </DunkProvider>
  );
}

function Probe({ handle }: { handle: Partial<Handle> }) {
  handle.session = useDunk();
  handle.showSummary = () => {
    act(() => {
      handle.session!.skipActive();
      handle.session!.requestEndSession();
    });
    log.length = 0;
    clock.cues.length = 0;
  };
  return null;
}

function mount(
  initial: FileItem[] = files,
  { overlay = hostPainting ? inOverlay(hostPainting === 'software') : undefined }: { overlay?: OverlayHost } = {},
  onRestore?: (items: DunkedItem[]) => void,
) {
  const handle: Partial<Handle> = {};
  const onFileDunked = vi.fn((name: string, id: string) => log.push(`dunked ${name} ${id}`));
  const r = render(
    <Session initial={initial} handle={handle} onRestore={onRestore} overlay={overlay}>
      <DunkCourt onFileDunked={onFileDunked} />
    </Session>,
  );
  return { ...r, handle: handle as Handle, onFileDunked, area: within(r.container).getByTestId('play-area') };
}

function phase() {
  return screen.getByTestId('play-area').dataset.phase;
}

function press(area: HTMLElement, x = 100, y = 100, button = 0) {
  fireEvent.pointerDown(area, { button, clientX: x, clientY: y, pointerId: 1 });
}

beforeEach(() => {
  log = recorder.log = [];
  localStorage.clear();
  // Target 34 + floor(0 × 46) = 34; coin tosses come up "lucky"; the next target is 30.
  vi.spyOn(Math, 'random').mockReturnValue(0);
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  delete window.hostBridge;
  delete window.hostEventRegistry;
});

/** Aims with a full pull straight down and holds for `aimMs`: the needle reaches 180 × seconds. */
function aimFull(area: HTMLElement, aimMs: number) {
  press(area);
  fireEvent.pointerMove(area, { clientX: 100, clientY: 100 + 2 * g.maxPull, pointerId: 1 });
  clock.run(aimMs, aimMs / Math.ceil(aimMs / 40));
}

describe('DunkCourt shot cycle', () => {
  it('plays a swish: the file is reported only after the whole flight, before the session hears of it', () => {
    const { area, onFileDunked } = mount();
    expect(screen.getByTestId('target-sign').textContent).toContain('34');
    aimFull(area, 188.9); // gauge 34.0 against target 34
    expect(phase()).toBe('aim');
    expect(screen.getByTestId('gauge-readout').textContent).toBe('34');
    expect(screen.getByTestId('power-readout').textContent).toBe('100%');
    fireEvent.pointerUp(window, { pointerId: 1 });
    expect(phase()).toBe('flight');
    expect(clock.cues).toEqual(['grab', 'release']);

    clock.run(1000);
    expect(onFileDunked).not.toHaveBeenCalled();
    clock.run(60);
    expect(log).toEqual(['dunked rapport target_0', 'registerShot target_0 swish']);
    expect(clock.cues).toEqual(['grab', 'release', 'swish', 'bin']);
    expect(screen.getByTestId('shot-banner').textContent).toContain('SWISH !');
    expect(screen.getByTestId('shot-banner').textContent).toContain('+165 pts');
    expect(phase()).toBe('return');
    expect(screen.getByTestId('target-sign').textContent).toContain('30');
    expect(screen.getByTestId('name-chip').textContent).toContain('rapport.docx');
    expect(screen.getByTestId('bin').textContent).toContain('01');
    clock.run(600);
    expect(phase()).toBe('idle');
  });

  it('offers "Annuler" on a made shot once its own file is in the bin; that file comes back onto the ball', () => {
    const asked: DunkedItem[][] = [];
    const { area, handle } = mount(files, {}, (items) => void asked.push(items));
    // An earlier file in the bin is not this shot's: while the host moves this one, nothing is offered.
    const earlier = { file: { id: 'target_9', name: 'ancien', ext: 'txt', sizeKb: 1 }, path: '/d/ancien.txt' };
    act(() => handle.session.recordDunk(earlier));
    aimFull(area, 188.9);
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(1060);
    expect(within(screen.getByTestId('shot-banner')).queryByRole('button')).toBeNull();

    const binned = { file: files[0], path: '/d/rapport.pdf' };
    act(() => handle.session.recordDunk(binned));
    clock.run(600);
    expect(phase()).toBe('idle');
    const undo = within(screen.getByTestId('shot-banner')).getByRole('button', { name: /Annuler/ });
    // A press on the button is not a press on the court.
    fireEvent.pointerDown(undo, { button: 0, clientX: 100, clientY: 100, pointerId: 1 });
    expect(phase()).toBe('idle');
    fireEvent.click(undo);
    expect(asked).toEqual([[binned]]);
    expect(within(screen.getByTestId('shot-banner')).queryByRole('button')).toBeNull();

    act(() => void handle.session.settleRestore(binned, null));
    expect(screen.getByTestId('name-chip').textContent).toContain('rapport.pdf');
    expect(handle.session.queue.map((f) => f.id)).toEqual(['target_0', 'target_1']);
    expect(screen.getByTestId('bin').textContent).toContain('00');
  });

  it('keeps the gauge panel where the shot was released while the ball flies', () => {
    const { area } = mount();
    aimFull(area, 100);
    const panel = screen.getByTestId('gauge-panel');
    const atRelease = panel.style.transform;
    expect(panel.style.opacity).toBe('1');
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(400);
    expect(phase()).toBe('flight');
    expect(panel.style.transform).toBe(atRelease);
    expect(panel.style.opacity).toBe('1');
    expect(screen.getByTestId('power-readout').textContent).toBe('100%');
  });

  it('sends a missed ball to the back without reporting a dunk', () => {
    const { area, onFileDunked } = mount();
    aimFull(area, 400); // gauge 72 against 34: an air ball
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(1200);
    expect(onFileDunked).not.toHaveBeenCalled();
    expect(log).toEqual(['registerShot target_0 airball']);
    expect(screen.getByTestId('shot-banner').textContent).toContain('AIR BALL');
    expect(screen.getByTestId('name-chip').textContent).toContain('rapport.docx');
    expect(clock.cues).toContain('buzzer');
  });

  it('shoots nothing on a release under 5 % power, and takes a weak shot from 5 %', () => {
    const { area } = mount();
    press(area);
    fireEvent.pointerMove(area, { clientX: 100, clientY: 100 + 0.04 * g.maxPull, pointerId: 1 });
    clock.run(60);
    fireEvent.pointerUp(window, { pointerId: 1 });
    expect(phase()).toBe('return');
    clock.run(400);
    expect(phase()).toBe('idle');
    expect(clock.cues).toEqual(['grab']);

    press(area);
    fireEvent.pointerMove(area, { clientX: 100, clientY: 100 + 0.1 * g.maxPull, pointerId: 1 });
    clock.run(60);
    fireEvent.pointerUp(window, { pointerId: 1 });
    expect(phase()).toBe('flight');
    clock.run(900);
    expect(screen.getByTestId('shot-banner').textContent).toContain('TROP MOU !');
    expect(log).toEqual(['registerShot target_0 airball']);
  });

  it('cancels an aim on a right click, without a cue, a shot or a new target', () => {
    const { area } = mount();
    aimFull(area, 100);
    const menu = fireEvent.contextMenu(area);
    expect(menu).toBe(false); // default prevented
    expect(phase()).toBe('return');
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(400);
    expect(phase()).toBe('idle');
    expect(clock.cues).toEqual(['grab']);
    expect(log).toEqual([]);
    expect(screen.getByTestId('target-sign').textContent).toContain('34');
  });

  it('ignores a right-button press, a press during the flight and a press with nothing to shoot', () => {
    const { area, container } = mount();
    const view = within(container);
    const phase = () => view.getByTestId('play-area').dataset.phase;
    press(area, 100, 100, 2);
    expect(phase()).toBe('idle');
    aimFull(area, 100);
    fireEvent.pointerUp(window, { pointerId: 1 });
    press(area);
    expect(phase()).toBe('flight');
    expect(clock.cues.filter((c) => c === 'grab')).toHaveLength(1);

    const empty = mount([]);
    press(empty.area);
    expect(empty.area.dataset.phase).toBe('idle');
  });

  it('ignores presses while a summary is shown', () => {
    const { area, handle } = mount();
    handle.showSummary();
    expect(screen.getByTestId('summary-card')).toBeTruthy();
    press(area);
    expect(phase()).toBe('idle');
  });

  it('ends a flight whose file left the queue without points, report or banner', () => {
    const { area, handle, onFileDunked } = mount();
    aimFull(area, 188.9);
    fireEvent.pointerUp(window, { pointerId: 1 });
    act(() => handle.setQueue([]));
    clock.run(1100);
    expect(onFileDunked).not.toHaveBeenCalled();
    expect(log).toEqual([]);
    expect(screen.queryByTestId('shot-banner')).toBeNull();
    expect(phase()).toBe('return');
  });

  it("reports nothing when a new list gives the flying ball's id to another file", () => {
    const { area, handle, onFileDunked } = mount();
    aimFull(area, 188.9);
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(300);
    // Same stem, other file: the overlay root could not tell it from the one shot at by name alone.
    act(() => handle.setQueue([{ id: 'target_0', name: 'rapport', ext: 'xlsx', sizeKb: 40 }]));
    clock.run(900);
    expect(onFileDunked).not.toHaveBeenCalled();
    expect(log).toEqual([]);
    expect(screen.queryByTestId('shot-banner')).toBeNull();
  });

  it('still reports the flown file when the same list is fetched again during the flight', () => {
    const { area, handle, onFileDunked } = mount();
    aimFull(area, 188.9);
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(300);
    act(() => handle.setQueue(files.map((f) => ({ ...f }))));
    clock.run(900);
    expect(onFileDunked).toHaveBeenCalledExactlyOnceWith('rapport', 'target_0');
  });

  it('leaves the ball empty after the last file is made', () => {
    const { area } = mount([files[0]]);
    aimFull(area, 188.9);
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(1100);
    expect(screen.queryByTestId('name-chip')).toBeNull();
    press(area);
    clock.run(700);
    expect(phase()).toBe('idle');
  });
});

describe('Escape', () => {
  it('in a browser closes a shown summary and nothing else', () => {
    const { handle } = mount();
    handle.showSummary();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(log).toEqual(['dismissSummary']);
    expect(clock.cues).toEqual(['ui']);
  });

  it('in a browser with files queued cancels the session and refills 700 ms later', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { area } = mount();
    aimFull(area, 100);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(clock.cues).toEqual(['grab', 'error']);
    expect(log).toEqual(['cancelSession']);
    expect(phase()).toBe('idle');
    expect(screen.queryByTestId('name-chip')).toBeNull();
    act(() => vi.advanceTimersByTime(699));
    expect(log).toEqual(['cancelSession']);
    act(() => vi.advanceTimersByTime(1));
    expect(log).toEqual(['cancelSession', 'refill 5']);
  });

  it('does nothing in a browser with an empty queue and no summary', () => {
    mount([]);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(log).toEqual([]);
    expect(clock.cues).toEqual([]);
  });
});

describe('court view', () => {
  it('draws the overlay variant without background, vignette or difficulty selector', () => {
    mount(files, { overlay: inOverlay() });
    expect(screen.getByTestId('play-area').style.background).toBe('transparent');
    expect(screen.queryByTestId('vignette')).toBeNull();
    expect(screen.queryByRole('group', { name: 'Jauge' })).toBeNull();
    expect(screen.getByRole('application').getAttribute('aria-label')).toMatch(/^Terrain Hoopsweep : cliquez-glissez/);
  });

  it('offers the difficulty selector in the browser court and speeds the needle with it', () => {
    const { area } = mount();
    fireEvent.click(screen.getByRole('button', { name: 'NBA' }));
    expect(clock.cues).toEqual(['ui']);
    expect(screen.getByRole('button', { name: 'NBA' }).getAttribute('aria-pressed')).toBe('true');
    aimFull(area, 100);
    // 0.9 sweeps/s × 1.45 × (1 + log10(842)/14) over 0.1 s
    expect(Number(screen.getByTestId('gauge-readout').textContent)).toBe(
      Math.round(180 * 1.45 * (1 + Math.log10(842) / 14) * 0.1),
    );
  });

  it('shows the first-shot hint until the first press, then the corner hint', () => {
    const { area } = mount();
    expect(screen.getByTestId('first-hint').textContent).toBe('Tirez vers le baspuis relâchez pour shooter');
    press(area);
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(400);
    expect(screen.queryByTestId('first-hint')).toBeNull();
    expect(screen.getByTestId('corner-hint').textContent).toBe(
      'Glissez vers le bas pour charger · relâchez pour tirer',
    );
  });

  it('lists eight queue chips and the count of the others', () => {
    const many = Array.from({ length: 11 }, (_, i) => ({ id: `f${i}`, name: `n${i}`, ext: 'txt', sizeKb: 1 }));
    const full = within(mount(many).container);
    expect(full.getAllByTestId('queue-chip')).toHaveLength(8);
    expect(full.getByTestId('queue-rail').textContent).toContain('+3');
    expect(full.getAllByTestId('queue-chip')[0].className).toContain('border-dunk-500/70');
    expect(within(mount([]).container).getByText('— aucun fichier —')).toBeTruthy();
  });
});

describe('layout, visibility and per-frame writes', () => {
  function observe() {
    const seen: { resize?: () => void; visible?: (on: boolean) => void } = {};
    vi.stubGlobal(
      'ResizeObserver',
      class {
        constructor(cb: () => void) {
          seen.resize = cb;
        }
        observe() {}
        disconnect() {}
      },
    );
    vi.stubGlobal(
      'IntersectionObserver',
      class {
        constructor(cb: (e: { isIntersecting: boolean }[]) => void) {
          seen.visible = (on) => cb([{ isIntersecting: on }]);
        }
        observe() {}
        disconnect() {}
      },
    );
    return seen;
  }

  const ballAt = () => {
    const m = /translate3d\(([-\d.e]+)px,([-\d.e]+)px,0\)/.exec(screen.getByTestId('ball').style.transform)!;
    return { x: Number(m[1]), y: Number(m[2]) };
  };

  it('snaps an idle ball to the new rest point but leaves a flight on its path', () => {
    const seen = observe();
    const { area } = mount();
    let rect = { width: 960, height: 540 };
    vi.spyOn(area, 'getBoundingClientRect').mockImplementation(() => ({ ...rect, left: 0, top: 0 }) as DOMRect);
    act(() => seen.resize!());
    const big = courtGeometry(960, 540);
    expect(ballAt()).toEqual(big.rest);

    aimFull(area, 188.9);
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(400);
    rect = { width: 1240, height: 600 };
    act(() => seen.resize!());
    clock.run(360); // the first segment ends on the rim of the layout in force at release
    expect(ballAt().x).toBeCloseTo(big.rim.x, 6);
    expect(ballAt().y).toBeCloseTo(big.rim.y, 6);
  });

  /** Runs `body` with the court in the overlay of a host that paints in `painting`. */
  function paintedIn(painting: 'software' | 'accelerated', body: () => void) {
    hostPainting = painting;
    try {
      body();
    } finally {
      hostPainting = null;
    }
  }

  it('keeps its idle motions where a GPU paints, the first hint pulsing too', () => {
    for (const host of ['accelerated', 'browser'] as const) {
      const check = () => {
        clock.frames = [];
        const { area, unmount } = mount();
        clock.run(REST_AFTER_MS + 3000);
        expect(clock.frames).toHaveLength(1);
        expect(area.hasAttribute('data-resting')).toBe(false);
        unmount();
      };
      if (host === 'browser') check();
      else paintedIn('accelerated', check);
    }
  });

  it('rests after a quiet while: no frame asked, the ball on its rest point, the sweep stopped after its round; input and renders wake it', () =>
    paintedIn('software', () => {
      const { area, container, handle } = mount();
      const sweep = container.querySelector<HTMLElement>('.sweep')!;
      clock.run(REST_AFTER_MS - 100);
      expect(clock.frames).toHaveLength(1);
      clock.run(3000);
      expect(clock.frames).toHaveLength(0);
      expect(ballAt().x).toBe(g.rest.x);
      expect(Math.abs(ballAt().y - g.rest.y)).toBeLessThan(0.5);
      expect(area.hasAttribute('data-resting')).toBe(true);
      expect(sweep.style.animationPlayState).toBe('');
      fireEvent.animationIteration(sweep);
      expect(sweep.style.animationPlayState).toBe('paused');

      act(() => handle.setQueue([files[1], files[0]]));
      expect(clock.frames).toHaveLength(1);
      expect(area.hasAttribute('data-resting')).toBe(false);
      expect(sweep.style.animationPlayState).toBe('');
      clock.run(REST_AFTER_MS + 3000);
      expect(clock.frames).toHaveLength(0);

      press(area);
      expect(clock.frames).toHaveLength(1);
      clock.run(100);
      expect(phase()).toBe('aim');
      expect(clock.frames).toHaveLength(1);
    }));

  it('stops its loop and decorations while the page is hidden, and takes them up again when shown', () => {
    const { area, container } = mount();
    const sweep = container.querySelector<HTMLElement>('.sweep')!;
    const setHidden = (on: boolean) => {
      Object.defineProperty(document, 'hidden', { value: on, configurable: true });
      act(() => void document.dispatchEvent(new Event('visibilitychange')));
    };
    try {
      clock.run(100);
      setHidden(true);
      expect(sweep.style.animationPlayState).toBe('paused');
      clock.frames = [];
      setHidden(false);
      expect(clock.frames).toHaveLength(1);
      expect(sweep.style.animationPlayState).toBe('');
      expect(area.hasAttribute('data-resting')).toBe(false);
    } finally {
      delete (document as { hidden?: boolean }).hidden;
    }
  });

  it('leaves no pixels in its canvases once it goes: a court is built for each showing', () => {
    const { container, unmount } = mount();
    clock.run(100);
    const canvases = [...container.querySelectorAll('canvas')];
    expect(canvases.filter((c) => c.width * c.height > 0).length).toBeGreaterThanOrEqual(3);
    unmount();
    expect(canvases.map((c) => [c.width, c.height])).toEqual(canvases.map(() => [0, 0]));
  });

  it('stands still while less than 5 % of the court is visible', () => {
    const seen = observe();
    const { area } = mount();
    aimFull(area, 100);
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(100);
    act(() => seen.visible!(false));
    const before = ballAt();
    clock.run(2000);
    expect(ballAt()).toEqual(before);
    expect(phase()).toBe('flight');
    act(() => seen.visible!(true));
    clock.run(1500);
    expect(phase()).not.toBe('flight');
  });

  it('shows the pull band past 3 px of drag and the aim guide past 6 % power', () => {
    const { area } = mount();
    const band = screen.getByTestId('pull-band');
    const guide = screen.getByTestId('aim-guide');
    press(area);
    fireEvent.pointerMove(area, { clientX: 100, clientY: 103, pointerId: 1 });
    clock.run(20);
    expect([band.style.opacity, guide.style.opacity]).toEqual(['0', '0']);
    fireEvent.pointerMove(area, { clientX: 100, clientY: 104, pointerId: 1 });
    clock.run(20);
    expect(band.style.opacity).toBe('1');
    expect(band.getAttribute('d')).toMatch(/^M72 205\.5 Q/);
    expect(guide.style.opacity).toBe('0'); // 4 / 70.4 = 0.057
    fireEvent.pointerMove(area, { clientX: 100, clientY: 100 + g.maxPull, pointerId: 1 });
    clock.run(20);
    expect(Number(guide.style.opacity)).toBeCloseTo(0.68, 9);
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(20);
    expect([band.style.opacity, guide.style.opacity]).toEqual(['0', '0']);
  });

  it('shakes the court after an air ball and puts it back at rest exactly once', () => {
    const { area, container } = mount();
    const layer = container.querySelector('[data-testid="play-area"] > div') as HTMLElement;
    aimFull(area, 400);
    fireEvent.pointerUp(window, { pointerId: 1 });
    clock.run(1140);
    expect(layer.style.transform).toMatch(/^translate\(-?[\d.]+px,-?[\d.e-]+px\)$/);
    expect(layer.style.transform).not.toBe('translate(0,0)');
    clock.run(800);
    expect(layer.style.transform).toBe('translate(0,0)');
  });

  it('lights the browser court frame for 900 ms when files arrive', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const card = () => screen.getByTestId('court-card');
    const { handle } = mount([]);
    expect(card().className).toContain('border-arena-700/80');
    act(() => handle.session.addFiles([files[0]]));
    expect(card().className).toContain('border-dunk-500');
    expect(card().style.boxShadow).toMatch(/^0 0 0 3px rgba\(234,90,36,.28\)/);
    act(() => vi.advanceTimersByTime(899));
    expect(card().className).toContain('border-dunk-500');
    act(() => vi.advanceTimersByTime(1));
    expect(card().className).toContain('border-arena-700/80');
  });
});
