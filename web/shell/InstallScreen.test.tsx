import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { InstallScreen } from './InstallScreen';

const INSTALL = "Installer & Démarrer l'échauffement 🏀";

function withHost(install: () => Promise<unknown>) {
  const invoke = vi.fn((cmd: string) => (cmd === 'install_service' ? install() : Promise.resolve(null)));
  window.hostBridge = { invoke, transformCallback: () => 0 };
  return invoke;
}

afterEach(() => {
  cleanup();
  delete window.hostBridge;
  vi.restoreAllMocks();
});

it('needs the tick before installing, and hands over once the host is done', async () => {
  let finish!: () => void;
  const invoke = withHost(() => new Promise<void>((r) => (finish = r)));
  const onInstalled = vi.fn();
  render(<InstallScreen onInstalled={onInstalled} />);
  const button = screen.getByRole('button', { name: INSTALL }) as HTMLButtonElement;
  expect(button.disabled).toBe(true);
  fireEvent.click(button);
  expect(invoke).not.toHaveBeenCalled();

  fireEvent.click(screen.getByText("J'accepte les conditions et souhaite installer Hoopsweep"));
  expect(button.disabled).toBe(false);
  fireEvent.click(button);
  fireEvent.click(button);
  expect(button.textContent).toBe('Installation...');
  expect(button.disabled).toBe(true);
  expect(invoke.mock.calls.filter(([cmd]) => cmd === 'install_service')).toHaveLength(1);
  await act(async () => finish());
  expect(onInstalled).toHaveBeenCalledTimes(1);
});

it('logs a failed installation and lets the user try again', async () => {
  const error = vi.spyOn(console, 'error').mockImplementation(() => {});
  withHost(() => Promise.reject('registre refusé'));
  const onInstalled = vi.fn();
  render(<InstallScreen onInstalled={onInstalled} />);
  fireEvent.click(screen.getByLabelText("J'accepte les conditions et souhaite installer Hoopsweep"));
  await act(async () => fireEvent.click(screen.getByRole('button', { name: INSTALL })));
  expect(error).toHaveBeenCalledWith('registre refusé');
  expect(onInstalled).not.toHaveBeenCalled();
  const button = screen.getByRole('button', { name: INSTALL }) as HTMLButtonElement;
  expect(button.disabled).toBe(false);
  expect((screen.getByRole('checkbox') as HTMLInputElement).checked).toBe(true);
});

it('"Quitter" only closes the overlay', () => {
  const invoke = withHost(() => Promise.resolve());
  render(<InstallScreen onInstalled={() => {}} />);
  fireEvent.click(screen.getByText('Quitter'));
  expect(invoke.mock.calls.map(([cmd]) => cmd)).toEqual(['close_overlay']);
});
