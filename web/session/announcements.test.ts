import { describe, expect, it } from 'vitest';
import { ballText, shotText, summaryText, type AnnouncedShot } from './announcements';
import { announce, announcedLines, clearAnnouncer } from './announcer';

const pdf = { id: 'a', name: 'rapport', ext: 'pdf', sizeKb: 842 };
const folder = { id: 'b', name: 'Photos', ext: 'dir', sizeKb: 2_202_010 };

describe('announcements', () => {
  it.each<[string, AnnouncedShot, string]>([
    [
      'a made file',
      { kind: 'bank', made: true, weak: false, points: 60, file: pdf },
      'Panier ! rapport.pdf est dans la corbeille — panier, +60 pts',
    ],
    [
      'a missed file',
      { kind: 'rimout', made: false, weak: false, points: 0, file: pdf },
      "Raté, rapport.pdf n'a pas bougé — rebond raté",
    ],
    [
      'a weak shot',
      { kind: 'airball', made: false, weak: true, points: 0, file: folder },
      "Raté, Photos n'a pas bougé — trop mou",
    ],
    [
      'the practice ball in',
      { kind: 'swish', made: true, weak: false, points: 165, file: null },
      'Panier ! swish, +165 pts',
    ],
    ['the practice ball out', { kind: 'airball', made: false, weak: false, points: 0, file: null }, 'Raté — air ball'],
  ])('%s', (_name, shot, text) => expect(shotText(shot)).toBe(text));

  it('names the file on the ball with its size, a folder without "dir"', () => {
    expect(ballText(pdf, 3)).toBe('Sur le ballon : rapport.pdf, 842 Ko — 3 en attente');
    expect(ballText(folder, 1)).toBe('Sur le ballon : Photos, 2.1 Go — 1 en attente');
    expect(summaryText('Session terminée', 2, 'fichiers supprimés', 12500)).toBe(
      'Session terminée : 2 fichiers supprimés, 12\u202f500 pts.',
    );
  });

  it('keeps one line per text, the same text twice included, and only the last few', () => {
    clearAnnouncer();
    for (let i = 0; i < 8; i++) announce(i < 2 ? 'même' : `ligne ${i}`);
    expect(announcedLines()).toEqual(['ligne 2', 'ligne 3', 'ligne 4', 'ligne 5', 'ligne 6', 'ligne 7']);
    clearAnnouncer();
    announce('même');
    announce('même');
    expect(announcedLines()).toEqual(['même', 'même']);
    expect(document.querySelectorAll('[aria-live="polite"]')).toHaveLength(1);
  });
});
