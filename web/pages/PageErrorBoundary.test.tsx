import { render, screen } from '@testing-library/react';
import { expect, it, vi } from 'vitest';
import { PageErrorBoundary } from './PageErrorBoundary';

function Broken(): never {
  throw new Error('boom');
}

it('shows the incident panel and reports the error when a part of the page fails to draw', () => {
  const log = vi.spyOn(console, 'error').mockImplementation(() => {});
  render(
    <PageErrorBoundary>
      <p>avant</p>
      <Broken />
    </PageErrorBoundary>,
  );
  expect(screen.getByText('Un incident est survenu')).toBeTruthy();
  expect(screen.getByRole('button', { name: 'Réinitialiser la démo' })).toBeTruthy();
  expect(screen.queryByText('avant')).toBeNull();
  expect(
    log.mock.calls.some(
      (c) => c[0] === 'Hoopsweep uncaught error caught by ErrorBoundary:' && (c[1] as Error).message === 'boom',
    ),
  ).toBe(true);
  log.mockRestore();
});
