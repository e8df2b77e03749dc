import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DunkProvider, useDunk, type DunkContextValue } from './DunkProvider';
import { SummaryCard } from './SummaryCard';
import { summaryWords } from './summaryText';
import { formatDuration, formatScore } from './wording';
import { ToastStack } from './ToastStack';
import type { FileItem, HostDesktop, OverlayHost } from './types';

describe('summary wording', () => {
  it.each([
    [59, '59s'],
    [60, '1m 0s'],
    [125, '2m 5s'],
    [undefined, '—'],
  ])('duration %s -> %s', (s, text) => {
    expect(formatDuration(s)).toBe(text);
  });

  it('groups digits the French way', () => {
    expect(formatScore(12500)).toBe('12\u202f500');
    expect(formatScore(940)).toBe('940');
  });

  it.each([
    [1, false, null, 'fichier supprimé', 'Envoyé dans la corbeille Windows native. Récupérable à tout moment.'],
    [
      2,
      false,
      'windows',
      'fichiers supprimés',
      'Envoyés dans la corbeille Windows native. Récupérables à tout moment.',
    ],
    [1, false, 'linux', 'fichier supprimé', 'Envoyé dans la corbeille du bureau. Récupérable à tout moment.'],
    [2, false, 'linux', 'fichiers supprimés', 'Envoyés dans la corbeille du bureau. Récupérables à tout moment.'],
    [0, true, 'linux', 'panier réussi', "Mode sans fichier : aucun fichier sur votre disque n'a été affecté."],
    [3, true, null, 'paniers réussis', "Mode sans fichier : aucun fichier sur votre disque n'a été affecté."],
  ] as const)('%i dunks (free %s, %s program): %s', (n, free, desktop, unit, note) => {
    expect(summaryWords(n, free, desktop)).toMatchObject({ unit, note });
  });
});

const ball: FileItem = { id: 'target_0', name: 'a', ext: 'pdf', sizeKb: 1 };
let ctx: DunkContextValue;
function Probe() {
  ctx = useDunk();
  return null;
}

/** The overlay of a program on `desktop`; the card asks the court, its parent, to open the bin. */
const inOverlay = (desktop: HostDesktop): OverlayHost => ({
  desktop,
  paintsInSoftware: false,
  leave() {},
  openBin() {},
});

function renderEnded(isFreeMode = false, onExit?: () => void, overlay?: OverlayHost, onOpenBin?: () => void) {
  render(
    <DunkProvider initialFiles={[ball]} isFreeMode={isFreeMode} overlay={overlay}>
      <Probe />
      <SummaryCard onExit={onExit} onOpenBin={onOpenBin} />
      <ToastStack />
    </DunkProvider>,
  );
  act(() => ctx.registerShot(ctx.queue[0], { made: true, points: 12500, kind: 'swish' }));
  act(() => (isFreeMode ? ctx.requestEndSession() : vi.advanceTimersByTime(3000)));
}

describe('SummaryCard', () => {
  const openBin = vi.fn();
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    openBin.mockClear();
  });

  it('offers more demo files in a browser, never the bin', () => {
    renderEnded();
    expect(screen.getByText('Session terminée', { selector: 'div' })).toBeTruthy();
    expect(screen.getByRole('dialog').textContent).toContain('Score total12\u202f500');
    expect(screen.queryByText(/Ouvrir la corbeille/)).toBeNull();
    fireEvent.click(screen.getByText('🏀 Charger 5 fichiers'));
    expect(ctx.summary).toBeNull();
    expect(ctx.queue).toHaveLength(5);
  });

  it('opens the bin and closes the overlay inside the host', () => {
    const exit = vi.fn();
    renderEnded(false, exit, inOverlay('linux'), openBin);
    expect(screen.getByRole('dialog').textContent).toContain('Envoyé dans la corbeille du bureau.');
    fireEvent.click(screen.getByText('🗑️ Ouvrir la corbeille'));
    expect(openBin).toHaveBeenCalledOnce();
    // The bin opens first, then the court is left (the overlay closes).
    expect(exit).toHaveBeenCalledOnce();
    expect(openBin.mock.invocationCallOrder[0]).toBeLessThan(exit.mock.invocationCallOrder[0]);
    expect(ctx.summary).toBeNull();
  });

  it('shows only the closing button in free mode, which leaves the court as Escape does', () => {
    const exit = vi.fn();
    renderEnded(true, exit, inOverlay('windows'), openBin);
    const keys: string[] = [];
    const onKey = (e: KeyboardEvent) => keys.push(e.key);
    window.addEventListener('keydown', onKey);
    expect(
      within(screen.getByRole('dialog'))
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual(['Confirmer et fermer [Échap]']);
    fireEvent.click(screen.getByText('Confirmer et fermer [Échap]'));
    window.removeEventListener('keydown', onKey);
    expect(exit).toHaveBeenCalledOnce();
    expect(keys).toEqual([]);
    expect(openBin).not.toHaveBeenCalled();
    expect(ctx.summary).toBeNull();
  });
});

describe('ToastStack', () => {
  it('draws the notices and closes one by its button', () => {
    render(
      <DunkProvider initialFiles={[ball]}>
        <Probe />
        <ToastStack />
      </DunkProvider>,
    );
    act(() => {
      ctx.pushToast({ app: 'Hoopsweep', tone: 'warn', title: 'Un', body: 'corps' });
      ctx.pushToast({ app: 'Hoopsweep', tone: 'info', title: 'Deux', body: '' });
    });
    expect(screen.getAllByRole('status').map((n) => n.querySelector('.font-semibold.text-chalk')?.textContent)).toEqual(
      ['Un', 'Deux'],
    );
    fireEvent.click(screen.getAllByLabelText('Fermer')[0]);
    expect(screen.queryByText('Un')).toBeNull();
    expect(screen.getByText('Deux')).toBeTruthy();
  });
});
