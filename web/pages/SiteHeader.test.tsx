import { fireEvent, render, screen } from '@testing-library/react';
import { expect, it } from 'vitest';
import { DunkProvider } from '../session/DunkProvider';
import type { FileItem } from '../session/types';
import { SiteHeader } from './SiteHeader';

const ball: FileItem = { id: 'b1', name: 'utils', ext: 'ts', sizeKb: 27 };

it.each([
  [[], null],
  [[ball, { ...ball, id: 'b2' }], '2 au tir'],
])('with %j queued the header shows the queue button %s', (files, text) => {
  render(
    <DunkProvider initialFiles={files}>
      <SiteHeader />
    </DunkProvider>,
  );
  const button = screen.queryByTestId('queue-button');
  expect(button?.textContent ?? null).toBe(text);
});

it('the sound button flips the session switch and its label', () => {
  render(
    <DunkProvider initialFiles={[]}>
      <SiteHeader />
    </DunkProvider>,
  );
  fireEvent.click(screen.getByRole('button', { name: 'Couper le son' }));
  fireEvent.click(screen.getByRole('button', { name: 'Activer le son' }));
  expect(screen.getByRole('button', { name: 'Couper le son' })).toBeTruthy();
});
