import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { InstallScreen } from './InstallScreen';

const INSTALL = "Installer & Démarrer l'échauffement 🏀";

function withHost(install: () => Promise<unknown>, desktop?: 'linux' | 'windows') {
  const invoke = vi.fn((cmd: string) => (cmd === 'install_service' ? install() : Promise.resolve(null)));
  window.hostBridge = { invoke, transformCallback: () => 0, desktop };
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
  render(<InstallScreen onInstalled={onInstalled} onQuit={() => {}} />);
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

it('says why an installation failed, under the buttons, until the next try', async () => {
  const error = vi.spyOn(console, 'error').mockImplementation(() => {});
  const answers = [() => Promise.reject('Dossier introuvable'), () => Promise.reject(new Error('Accès refusé.'))];
  let pending!: () => void;
  withHost(() => answers.shift()?.() ?? new Promise<void>((r) => (pending = r)));
  const onInstalled = vi.fn();
  render(<InstallScreen onInstalled={onInstalled} onQuit={() => {}} />);
  fireEvent.click(screen.getByLabelText("J'accepte les conditions et souhaite installer Hoopsweep"));
  const button = screen.getByRole('button', { name: INSTALL }) as HTMLButtonElement;
  const said = () => screen.queryByRole('alert')?.textContent ?? null;

  await act(async () => fireEvent.click(button));
  expect(error).toHaveBeenCalledWith('Dossier introuvable');
  expect(said()).toBe("L'installation n'a pas abouti : Dossier introuvable");
  expect(button.disabled).toBe(false);
  expect(button.textContent).toBe(INSTALL);
  expect((screen.getByRole('checkbox') as HTMLInputElement).checked).toBe(true);
  // The message sits below the button row.
  expect(button.parentElement!.compareDocumentPosition(screen.getByRole('alert'))).toBe(
    Node.DOCUMENT_POSITION_FOLLOWING,
  );

  await act(async () => fireEvent.click(button));
  expect(said()).toBe("L'installation n'a pas abouti : Accès refusé.");

  fireEvent.click(button);
  expect(said()).toBeNull();
  expect(button.textContent).toBe('Installation...');
  await act(async () => pending());
  expect(onInstalled).toHaveBeenCalledTimes(1);
});

it('installed without its warm-up: says which folder could not be written, and goes on when asked', async () => {
  const notice =
    "Hoopsweep est installé, mais les fichiers d'échauffement n'ont pas pu être écrits dans « /home/léa/Documents » (Permission non accordée).";
  withHost(() => Promise.resolve({ notice }));
  const onInstalled = vi.fn();
  render(<InstallScreen onInstalled={onInstalled} onQuit={() => {}} />);
  fireEvent.click(screen.getByLabelText("J'accepte les conditions et souhaite installer Hoopsweep"));
  await act(async () => fireEvent.click(screen.getByRole('button', { name: INSTALL })));

  expect(onInstalled).not.toHaveBeenCalled();
  expect(screen.getByRole('status').textContent).toBe(notice);
  expect(screen.queryByRole('alert')).toBeNull();
  expect(screen.queryByRole('button', { name: INSTALL })).toBeNull();
  fireEvent.click(screen.getByRole('button', { name: 'Continuer 🏀' }));
  expect(onInstalled).toHaveBeenCalledTimes(1);
});

it.each([
  [undefined, 'Utilitaire Windows de suppression sportive', 'la fonction Supprimer native de Windows'],
  ['windows', 'Utilitaire Windows de suppression sportive', 'la fonction Supprimer native de Windows'],
  ['linux', 'Utilitaire Linux de suppression sportive', 'la fonction Supprimer de votre gestionnaire de fichiers'],
] as const)('names the desktop the program says it runs on (%s)', (desktop, tagline, deleteCommand) => {
  withHost(() => Promise.resolve(), desktop);
  render(<InstallScreen onInstalled={() => {}} onQuit={() => {}} />);
  screen.getByText(tagline);
  expect(screen.getByText('1. Protection des données :').parentElement!.textContent).toBe(
    `1. Protection des données : Hoopsweep n'écrase jamais ${deleteCommand}. Un tir réussi déplace uniquement le fichier vers la corbeille standard.`,
  );
  expect(document.body.textContent).not.toMatch(desktop === 'linux' ? /Windows/ : /Linux/);
});

it('"Quitter" only closes the overlay', () => {
  const invoke = withHost(() => Promise.resolve());
  const quit = vi.fn();
  const installed = vi.fn();
  render(<InstallScreen onInstalled={installed} onQuit={quit} />);
  fireEvent.click(screen.getByText('Quitter'));
  expect(quit).toHaveBeenCalledOnce();
  expect(installed).not.toHaveBeenCalled();
  expect(invoke).not.toHaveBeenCalled();
});
