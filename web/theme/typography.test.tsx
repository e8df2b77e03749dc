import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Fr, frenchText, hasRaisedAccent } from './typography';

// Shown so that a failure reads: ⍽ a non-breaking space, ˽ a narrow one, ⁀ a word joiner.
const visible = (s: string) =>
  s
    .replace(/\u00a0/g, '⍽')
    .replace(/\u202f/g, '˽')
    .replace(/\u2060/g, '⁀');

describe('French typography of the copy as drawn', () => {
  it.each([
    ['Sélectionnez et cliquez sur « Dunk it »', 'Sélectionnez et cliquez sur «⍽Dunk it⍽»'],
    ['lancez le verbe une fois : dix ballons', 'lancez le verbe une fois⍽: dix ballons'],
    ['dans la corbeille !', 'dans la corbeille˽!'],
    ['Prêt ? Tirez ; visez', 'Prêt˽? Tirez˽; visez'],
    ["l'explorateur ci-dessous", "l'explorateur ci-⁀dessous"],
    ['Installez-le.', 'Installez-⁀le.'],
    // Nothing to do where the copy has no space before the sign, nor around digits and paths.
    ['12:30 · C:\\Users · 50/50 · 2-3', '12:30 · C:\\Users · 50/50 · 2-3'],
  ])('%s', (text, expected) => {
    expect(visible(frenchText(text))).toBe(expected);
  });

  it('typesets the texts inside elements and keeps the elements', () => {
    const { container } = render(
      <p>
        <Fr>
          Choisissez <span className="accent">« Dunk it »</span> : c'est tout !
        </Fr>
      </p>,
    );
    expect(visible(container.textContent ?? '')).toBe("Choisissez «⍽Dunk it⍽»⍽: c'est tout˽!");
    expect(container.querySelector('span.accent')?.textContent).toBe('«\u00a0Dunk it\u00a0»');
  });

  it('finds the accents that rise above the capitals', () => {
    expect(['devrait être', 'React à l’écran.', 'zéro friction.'].every(hasRaisedAccent)).toBe(true);
    expect(['un sport.', 'Le clic droit', 'Français'].some(hasRaisedAccent)).toBe(false);
  });
});
