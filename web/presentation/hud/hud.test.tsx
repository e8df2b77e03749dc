import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { streakMultiplier } from '../../court/scoring';
import { BottomBar } from './BottomBar';
import { HeaderBar } from './HeaderBar';
import { airballLine, careerLine, glowDots, showEmptyCourt, streakSuffix, swishRate } from './hudValues';
import { LevelCompletePanel, LevelFailedPanel, LevelHud } from './levelPanels';
import { ModeBadge } from './ModeBadge';
import { formatScore } from '../../session/wording';

describe('HUD values', () => {
  it('derives the texts the court shows', () => {
    expect([2, 3, 9, 10].map((streak) => streakSuffix(streakMultiplier(streak)))).toEqual([
      undefined,
      '×2',
      '×4',
      '×5',
    ]);
    expect(swishRate(0, 0)).toBe(0);
    expect(swishRate(1, 3)).toBe(33);
    expect([airballLine(0), airballLine(1), airballLine(2)]).toEqual([
      'swish · 0 air ball',
      'swish · 1 air ball',
      'swish · 2 air balls',
    ]);
    expect(careerLine({ totalDunks: 12, bestStreak: 4, sessions: 1 })).toBe(
      'Carrière : 12 dunks · record streak 4 · 1 session',
    );
    expect(careerLine({ totalDunks: 1, bestStreak: 0, sessions: 2 })).toBe(
      'Carrière : 1 dunk · record streak 0 · 2 sessions',
    );
    expect(formatScore(12340)).toMatch(/^12\s340$/u);
    expect(glowDots(1)).toEqual([true, true, true, false]);
  });

  it('leaves the court clear while a finished queue waits for its summary', () => {
    const base = { hasActiveFile: false, hasSummary: false, queueLength: 0, trashedLength: 0, skipped: 0 };
    expect(showEmptyCourt(base)).toBe(true);
    expect(showEmptyCourt({ ...base, trashedLength: 2 })).toBe(false);
    expect(showEmptyCourt({ ...base, skipped: 1 })).toBe(false);
    expect(showEmptyCourt({ ...base, hasActiveFile: true })).toBe(false);
  });
});

describe('header bar', () => {
  const props = {
    score: 12340,
    streak: 2,
    multiplier: 1,
    mode: 'normal' as const,
    target: 55,
    remaining: 4,
    trashed: 1,
    soundOn: true,
    onToggleSound: () => {},
  };

  it('shows the multiplier only once it counts, and accents the streak by mode', () => {
    const { rerender } = render(<HeaderBar {...props} />);
    expect(screen.getByTestId('stat-Streak').parentElement!.textContent).toBe('2');
    rerender(<HeaderBar {...props} streak={3} multiplier={2} mode="sunset" />);
    expect(screen.getByTestId('stat-Streak').parentElement!.textContent).toBe('3×2');
    expect(screen.getByTestId('stat-Streak').style.color).toBe('rgb(255, 77, 184)');
  });

  it('shows the crossed speaker and "Muet" with sound off', () => {
    const toggle = vi.fn();
    render(<HeaderBar {...props} soundOn={false} onToggleSound={toggle} />);
    const button = screen.getByRole('button', { pressed: false });
    expect(button.textContent).toBe('Muet');
    expect(screen.getByTestId('sound-off')).toBeTruthy();
    fireEvent.click(button);
    expect(toggle).toHaveBeenCalledOnce();
  });
});

describe('bottom bar', () => {
  const controls = {
    difficulty: <span>Jauge</span>,
    swishes: 0,
    shots: 0,
    airballs: 0,
    queueEmpty: true,
    onSkip() {},
    onRefill() {},
    onCancel() {},
  };

  it('disables skip and cancel on an empty queue, never the refill', () => {
    render(
      <BottomBar
        transparent={false}
        isFreeMode={false}
        queueRail={null}
        onEndTraining={() => {}}
        controls={controls}
      />,
    );
    expect(screen.getByRole('button', { name: 'Passer' }).hasAttribute('disabled')).toBe(true);
    expect(screen.getByRole('button', { name: /^Annuler/ }).hasAttribute('disabled')).toBe(true);
    expect(screen.getByRole('button', { name: '+ 5 fichiers' }).hasAttribute('disabled')).toBe(false);
    expect(screen.getByTestId('swish-rate').textContent).toBe('0%');
    expect(screen.queryByText('Terminer la session')).toBeNull();
  });

  it('keeps only the queue and the end-of-training button inside the overlay', () => {
    render(
      <BottomBar transparent isFreeMode queueRail={<span>rail</span>} onEndTraining={() => {}} controls={controls} />,
    );
    expect(screen.getByText('rail')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Terminer la session' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Passer' })).toBeNull();
    expect(screen.queryByText('Jauge')).toBeNull();
  });
});

describe('mode badge', () => {
  it('reads GLOW ×3 with three lit dots after a miss in sunset', () => {
    render(<ModeBadge mode="sunset" streak={0} sunsetMisses={1} />);
    expect(screen.getByText('GLOW ×3')).toBeTruthy();
    const dots = screen.getByTestId('glow-dots');
    expect(dots.title).toBe('4 tirs échoués = retour couleur normale');
    expect([...dots.children].map((d) => d.getAttribute('data-lit'))).toEqual(['true', 'true', 'true', 'false']);
  });

  it('shows COLD in ice and nothing in normal', () => {
    const { container, rerender } = render(<ModeBadge mode="ice" streak={2} sunsetMisses={0} />);
    expect(container.textContent).toBe('❄️COLDbleu glace actif');
    rerender(<ModeBadge mode="normal" streak={2} sunsetMisses={0} />);
    expect(container.innerHTML).toBe('');
  });
});

describe('training camp panels', () => {
  const hud = { basketsInLevel: 8, swishesInLevel: 3, streakInLevel: 8, coldTriggered: false, onQuit: () => {} };

  it('shows level 5 at 100 % from the eighth basket and pulses the timer from 10 s', () => {
    const { rerender, container } = render(<LevelHud levelIndex={4} {...hud} timeLeft={11} />);
    expect(screen.getByTestId('level-progress').textContent).toBe('8/8 paniers (3/4 swishs)');
    expect(screen.getByText('100%')).toBeTruthy();
    expect(screen.getByTestId('level-timer').dataset.low).toBe('false');
    rerender(<LevelHud levelIndex={4} {...hud} timeLeft={10} />);
    expect(screen.getByTestId('level-timer').className).toContain('animate-pulse');
    rerender(<LevelHud levelIndex={7} {...hud} timeLeft={10} />);
    expect(container.innerHTML).toBe('');
  });

  it('offers the next level, or the MVP message after the last one', () => {
    const next = vi.fn();
    const { rerender } = render(
      <LevelCompletePanel
        levelIndex={0}
        timeSpent={14}
        score={1234}
        onNextLevel={next}
        onReplay={() => {}}
        onQuit={() => {}}
      />,
    );
    expect(screen.getByText('Niveau 1 : Les Fondations')).toBeTruthy();
    expect(screen.getByText('14s')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Niveau Suivant ➔' }));
    expect(next).toHaveBeenCalledOnce();
    rerender(
      <LevelCompletePanel
        levelIndex={4}
        timeSpent={1}
        score={0}
        onNextLevel={next}
        onReplay={() => {}}
        onQuit={() => {}}
      />,
    );
    expect(screen.queryByRole('button', { name: 'Niveau Suivant ➔' })).toBeNull();
    expect(screen.getByText("👑 Camp d'entraînement terminé à 100% ! Vous êtes le MVP !")).toBeTruthy();
    rerender(
      <LevelCompletePanel
        levelIndex={9}
        timeSpent={1}
        score={0}
        onNextLevel={next}
        onReplay={() => {}}
        onQuit={() => {}}
      />,
    );
    expect(screen.getByText('Niveau Terminé')).toBeTruthy();
  });

  it('quits through its quit handler alone, no key raised, and keeps presses from reaching the window', () => {
    const keys: string[] = [];
    const onKey = (e: KeyboardEvent) => keys.push(e.key);
    const onUp = vi.fn();
    window.addEventListener('keydown', onKey);
    window.addEventListener('pointerup', onUp);
    try {
      const retry = vi.fn();
      const quit = vi.fn();
      render(<LevelFailedPanel levelIndex={3} reason="Temps écoulé" onRetry={retry} onQuit={quit} />);
      fireEvent.click(screen.getByRole('button', { name: 'Recommencer (Niveau 1) 🔄' }));
      expect(retry).toHaveBeenCalledOnce();
      expect(quit).not.toHaveBeenCalled();
      fireEvent.click(screen.getByRole('button', { name: 'Quitter [Échap]' }));
      expect(quit).toHaveBeenCalledOnce();
      expect(keys).toEqual([]);
      fireEvent.pointerUp(screen.getByTestId('level-failed'));
      expect(onUp).not.toHaveBeenCalled();
    } finally {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('pointerup', onUp);
    }
  });
});
