// The court played from the keyboard: a held key pulls as a drag would, the arrows adjust, the
// release shoots with the needle where it stands, and what the live region says about it.
import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { DunkProvider, useDunk, type DunkContextValue } from '../session/DunkProvider';
import { announcedLines } from '../session/announcer';
import type { FileItem, OverlayHost } from '../session/types';
import { DunkCourt } from './DunkCourt';
import { courtClock } from './court/courtClock.testing';

const files: FileItem[] = [
  { id: 'target_0', name: 'rapport', ext: 'pdf', sizeKb: 842 },
  { id: 'target_1', name: 'notes', ext: 'txt', sizeKb: 3 },
];

const clock = courtClock();
let session: DunkContextValue;

function Probe() {
  session = useDunk();
  return null;
}

function mount() {
  render(
    <DunkProvider initialFiles={files} onRestore={() => {}}>
      <Probe />
      <DunkCourt />
    </DunkProvider>,
  );
  const area = screen.getByTestId('play-area');
  area.focus();
  return area;
}

beforeEach(() => {
  // Target 34; coin tosses come up "lucky"; the next target is 30.
  vi.spyOn(Math, 'random').mockReturnValue(0);
});

const phase = () => screen.getByTestId('play-area').dataset.phase;
const readout = (id: string) => screen.getByTestId(id).textContent;

type Step = ['down', string] | ['repeat', string] | ['up', string] | ['hold', number] | ['pointerUp'];

function play(area: HTMLElement, steps: Step[]) {
  for (const step of steps) {
    if (step[0] === 'hold') clock.run(step[1]);
    else if (step[0] === 'down') fireEvent.keyDown(area, { key: step[1] });
    else if (step[0] === 'repeat') fireEvent.keyDown(area, { key: step[1], repeat: true });
    else if (step[0] === 'up') fireEvent.keyUp(window, { key: step[1] });
    else fireEvent.pointerUp(window, { pointerId: 1 });
  }
}

describe('the court from the keyboard', () => {
  // The readout during the flight shows the power the shot was released with.
  it.each<[string, Step[], { phase: string; power?: string }]>([
    [
      'Space held 0.6 s pulls 60 %',
      [
        ['down', ' '],
        ['hold', 600],
        ['up', ' '],
      ],
      { phase: 'flight', power: '60%' },
    ],
    [
      'Enter held 1.5 s stops at the longest pull',
      [
        ['down', 'Enter'],
        ['hold', 1500],
        ['up', 'Enter'],
      ],
      { phase: 'flight', power: '100%' },
    ],
    [
      'the key repeating while held neither restarts nor speeds the pull',
      [
        ['down', ' '],
        ['hold', 200],
        ['repeat', ' '],
        ['repeat', ' '],
        ['hold', 200],
        ['up', ' '],
      ],
      { phase: 'flight', power: '40%' },
    ],
    [
      '↑ three times after 0.5 s: 20 %, and the pull no longer grows',
      [
        ['down', ' '],
        ['hold', 500],
        ['down', 'ArrowUp'],
        ['down', 'ArrowUp'],
        ['down', 'ArrowUp'],
        ['hold', 400],
        ['up', ' '],
      ],
      { phase: 'flight', power: '20%' },
    ],
    [
      '↓ twice after 0.3 s: 50 %',
      [
        ['down', ' '],
        ['hold', 300],
        ['down', 'ArrowDown'],
        ['down', 'ArrowDown'],
        ['hold', 40],
        ['up', ' '],
      ],
      { phase: 'flight', power: '50%' },
    ],
    [
      'a pointer let go meanwhile does not release the key',
      [['down', ' '], ['hold', 300], ['pointerUp']],
      { phase: 'aim' },
    ],
    [
      'another key than the held one releases nothing',
      [
        ['down', 'Enter'],
        ['hold', 300],
        ['up', ' '],
      ],
      { phase: 'aim' },
    ],
    [
      'a key released before 50 ms is a nudge: the ball springs back',
      [
        ['down', ' '],
        ['hold', 40],
        ['up', ' '],
      ],
      { phase: 'return' },
    ],
  ])('%s', (_name, steps, want) => {
    const area = mount();
    play(area, steps);
    expect(phase()).toBe(want.phase);
    if (want.power) {
      clock.run(20);
      expect(readout('power-readout')).toBe(want.power);
      expect(clock.cues).toEqual(['grab', 'release']);
    }
    if (want.phase === 'return') {
      expect(clock.cues).toEqual(['grab']);
      clock.run(400);
      expect(phase()).toBe('idle');
      expect(session.shots).toBe(0);
    }
  });

  it('shoots on release with the needle where it stood, as a pointer release does', () => {
    const area = mount();
    play(area, [
      ['down', ' '],
      ['hold', 400],
    ]);
    const gauge = Number(readout('gauge-readout'));
    play(area, [['up', ' ']]);
    expect(phase()).toBe('flight');
    expect(clock.cues).toEqual(['grab', 'release']);
    clock.run(1800);
    const banner = screen.getByTestId('shot-banner').textContent!;
    const delta = Number(/écart ([\d.]+)%/.exec(banner)![1]);
    expect(Math.abs(delta - Math.abs(gauge - 34))).toBeLessThanOrEqual(0.5);
    expect(session.shots).toBe(1);
  });

  it('makes a basket and tells it, then the next ball, in that order', () => {
    const area = mount();
    expect(announcedLines()).toEqual(['Sur le ballon : rapport.pdf, 842 Ko — 2 en attente']);
    // Pulled to 40 %, brought back to 20 %: two frames later the needle reads 35.1 against a target of 34.
    play(area, [
      ['down', ' '],
      ['hold', 400],
      ['down', 'ArrowUp'],
      ['down', 'ArrowUp'],
      ['hold', 40],
    ]);
    expect(readout('gauge-readout')).toBe('35');
    play(area, [['up', ' ']]);
    clock.run(1800);
    expect(session.trashed.map((f) => f.id)).toEqual(['target_0']);
    expect(announcedLines()).toEqual([
      'Sur le ballon : rapport.pdf, 842 Ko — 2 en attente',
      'Panier ! rapport.pdf est dans la corbeille — swish, +113 pts',
      'Sur le ballon : notes.txt, 3 Ko — 1 en attente',
    ]);
    // Brought back from the bin: told, then its ball, first again.
    const binned = { file: files[0], path: '/d/rapport.pdf' };
    act(() => session.recordDunk(binned));
    act(() => session.restoreLast());
    act(() => void session.settleRestore(binned, null));
    clock.run(700);
    expect(announcedLines().slice(-2)).toEqual([
      'rapport.pdf est revenu à sa place',
      'Sur le ballon : rapport.pdf, 842 Ko — 2 en attente',
    ]);
  });

  it('gives up the aim on Escape in the browser: the release after it shoots nothing', () => {
    const area = mount();
    play(area, [
      ['down', ' '],
      ['hold', 300],
    ]);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(phase()).toBe('idle');
    play(area, [['up', ' ']]);
    clock.run(200);
    expect(phase()).toBe('idle');
    expect(clock.cues).toEqual(['grab', 'error']);
    expect(session.shots).toBe(0);
  });

  it('leaves Space and Enter to a focused button, and takes no key while a summary shows', () => {
    const area = mount();
    const button = screen.getByRole('button', { name: 'Passer' });
    button.focus();
    fireEvent.keyDown(button, { key: ' ' });
    clock.run(100);
    expect(phase()).toBe('idle');
    act(() => {
      session.skipActive();
      session.requestEndSession();
    });
    expect(session.summary).not.toBeNull();
    fireEvent.keyDown(area, { key: 'Enter' });
    clock.run(100);
    expect(phase()).toBe('idle');
  });

  it('takes the keyboard as the overlay comes up', () => {
    const overlay: OverlayHost = { desktop: 'linux', paintsInSoftware: false, leave: () => {}, openBin: () => {} };
    render(
      <DunkProvider initialFiles={files} overlay={overlay}>
        <DunkCourt />
      </DunkProvider>,
    );
    expect(document.activeElement).toBe(screen.getByTestId('play-area'));
  });
});
