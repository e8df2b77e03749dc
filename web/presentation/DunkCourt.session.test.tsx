// The court against the real session model: what a shot does to the queue and the bin count.
import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, expect, it, vi } from 'vitest';
import { courtGeometry } from '../court/geometry';
import { DunkProvider } from '../session/DunkProvider';
import type { FileItem, OverlayHost } from '../session/types';
import { DunkCourt } from './DunkCourt';
import { courtClock } from './court/courtClock.testing';

const g = courtGeometry(320, 300);
const files: FileItem[] = [
  { id: 'target_0', name: 'rapport', ext: 'pdf', sizeKb: 842 },
  { id: 'target_1', name: 'rapport', ext: 'docx', sizeKb: 120 },
];

// The court as the overlay shows it.
const overlay: OverlayHost = { desktop: 'windows', paintsInSoftware: false, leave() {}, openBin() {} };

const clock = courtClock();

beforeEach(() => {
  vi.spyOn(Math, 'random').mockReturnValue(0); // target 34
});

function shoot(aimMs: number) {
  const area = screen.getByTestId('play-area');
  fireEvent.pointerDown(area, { button: 0, clientX: 100, clientY: 100, pointerId: 1 });
  fireEvent.pointerMove(area, { clientX: 100, clientY: 100 + 2 * g.maxPull, pointerId: 1 });
  clock.run(aimMs, aimMs / Math.ceil(aimMs / 40));
  fireEvent.pointerUp(window, { pointerId: 1 });
  clock.run(1500);
}

const chipNames = () => screen.getAllByTestId('queue-chip').map((c) => c.textContent);

it('takes a made file out of the queue into the bin and puts the next one on the ball', () => {
  const dunked = vi.fn();
  render(
    <DunkProvider initialFiles={files} overlay={overlay}>
      <DunkCourt onFileDunked={dunked} />
    </DunkProvider>,
  );
  shoot(188.9);
  expect(dunked).toHaveBeenCalledExactlyOnceWith('rapport', 'target_0');
  expect(chipNames()).toEqual(['rapport.docx']);
  expect(screen.getByTestId('bin').textContent).toContain('01');
  expect(screen.getByTestId('name-chip').textContent).toContain('rapport.docx');
});

it('sends a missed file to the back and keeps it on the ball when it is the only one', () => {
  const dunked = vi.fn();
  const { unmount } = render(
    <DunkProvider initialFiles={files} overlay={overlay}>
      <DunkCourt onFileDunked={dunked} />
    </DunkProvider>,
  );
  shoot(40);
  expect(chipNames()).toEqual(['rapport.docx', 'rapport.pdf']);
  expect(screen.getByTestId('name-chip').textContent).toContain('rapport.docx');
  unmount();

  render(
    <DunkProvider initialFiles={[files[0]]} overlay={overlay}>
      <DunkCourt onFileDunked={dunked} />
    </DunkProvider>,
  );
  shoot(40);
  expect(screen.getByTestId('name-chip').textContent).toContain('rapport.pdf');
  expect(dunked).not.toHaveBeenCalled();
});
