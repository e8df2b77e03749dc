import { describe, expect, it } from 'vitest';
import { emptyStats, endSession, initialState, registerShot, resetSession, type SessionState } from './sessionModel';
import type { DunkedItem, FileItem } from './types';
import { canRestore, recordDunk, recoveryLine, settleRestore, takeAll, takeLast } from './undoModel';

const ball = (name: string): FileItem => ({ id: `target_/d/${name}.txt`, name, ext: 'txt', sizeKb: 1 });
const dunked = (file: FileItem): DunkedItem => ({ file, path: `/d/${file.name}.txt` });
const swish = { made: true, points: 100, kind: 'swish' } as const;

/** A session on a, b, c, d where a, b and c were dunked (and binned by the host) in that order. */
function afterThreeDunks(): SessionState {
  const [a, b, c, d] = ['a', 'b', 'c', 'd'].map(ball);
  let s = initialState([a, b, c, d], emptyStats(), 0);
  for (const f of [a, b, c]) s = recordDunk(registerShot(s, f, swish, false, 1).state, dunked(f));
  return s;
}

describe('bringing back what the session dunked', () => {
  it('gives back the last dunk first, its ball at the front, and keeps the points and counts', () => {
    let s = afterThreeDunks();
    const counted = { score: s.score, shots: s.shots, swishes: s.swishes, tally: s.sessionTally, streak: s.streak };
    expect(s.queue.map((f) => f.name)).toEqual(['d']);

    // Asked twice before any answer: the second press reaches the one before.
    const first = takeLast(s);
    const second = takeLast(first.state);
    expect([first.item?.file.name, second.item?.file.name]).toEqual(['c', 'b']);
    s = second.state;

    s = settleRestore(s, first.item!, null).state;
    s = settleRestore(s, second.item!, null).state;
    expect(s.queue.map((f) => f.name)).toEqual(['b', 'c', 'd']);
    expect(s.trashed.map((f) => f.name)).toEqual(['a']);
    expect({ score: s.score, shots: s.shots, swishes: s.swishes, tally: s.sessionTally, streak: s.streak }).toEqual(
      counted,
    );
    expect(s.pulse).toBe(2);

    // Dunked again, it is again the next to come back.
    s = recordDunk(registerShot(s, ball('b'), swish, false, 2).state, dunked(ball('b')));
    expect(takeLast(s).item?.file.name).toBe('b');
    expect(recoveryLine(s.undo)).toBe('2 fichiers récupérés');
  });

  it('asks everything back at once, newest first, and tells each refusal with its reason', () => {
    let s = afterThreeDunks();
    const all = takeAll(s);
    expect(all.items.map((d) => d.file.name)).toEqual(['c', 'b', 'a']);
    expect(canRestore(all.state)).toBe(false);
    expect(takeLast(all.state).item).toBeNull();
    s = all.state;
    expect(recoveryLine(s.undo)).toBe('récupération en cours…');

    s = settleRestore(s, all.items[0], null).state;
    const refused = settleRestore(s, all.items[1], 'un élément du même nom occupe déjà sa place');
    expect(refused.notices).toEqual([
      {
        app: 'Hoopsweep',
        tone: 'warn',
        title: 'Fichier non récupéré',
        body: "b.txt n'a pas été remis en place : un élément du même nom occupe déjà sa place",
      },
    ]);
    s = settleRestore(refused.state, all.items[2], null).state;
    expect(s.queue.map((f) => f.name)).toEqual(['a', 'c', 'd']);
    expect(s.trashed.map((f) => f.name)).toEqual(['b']);
    expect(recoveryLine(s.undo)).toBe('2 fichiers récupérés · 1 resté dans la corbeille');
    // A second answer for the same item changes nothing.
    expect(settleRestore(s, all.items[0], null).state).toBe(s);
  });

  it('after the summary, counts what comes back without reopening the session; a new session starts empty', () => {
    let s = afterThreeDunks();
    s = registerShot(s, ball('d'), swish, false, 2).state;
    s = recordDunk(s, dunked(ball('d')));
    s = endSession(s, 'complete', false, 3000).state;
    expect(s.summary?.dunks).toBe(4);
    expect(canRestore(s)).toBe(true);

    const last = takeLast(s);
    s = settleRestore(last.state, last.item!, null).state;
    expect(s.queue).toEqual([]);
    expect(s.summary?.dunks).toBe(4);
    expect(recoveryLine(s.undo)).toBe('1 fichier récupéré');

    const fresh = resetSession(s, [ball('e')], 4000);
    expect(canRestore(fresh)).toBe(false);
    expect(recoveryLine(fresh.undo)).toBe('');
  });
});
