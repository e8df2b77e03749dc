import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { emptyStats, endSession, initialState, registerShot, resetSession, type SessionState } from './sessionModel';
import type { DunkedItem, FileItem } from './types';
import {
  canRestore,
  recordDunk,
  recordFailedMove,
  recoveryLine,
  refusalIsFinal,
  settleRestore,
  takeAll,
  takeItem,
  takeLast,
} from './undoModel';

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
    // Back in the bin, it is no longer among the files that came back.
    expect(recoveryLine(s.undo)).toBe('1 fichier récupéré');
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

describe('what the summary counts', () => {
  it('counts the files in the bin at the end, not the shots, with the ones that came back beside', () => {
    const [a, b, c, d] = ['a', 'b', 'c', 'd'].map(ball);
    const dunk = (s: SessionState, f: FileItem) => recordDunk(registerShot(s, f, swish, false, 1).state, dunked(f));
    let s = initialState([a, b, c, d], emptyStats(), 0);
    // a dunked, brought back, dunked again: one file in the bin.
    s = dunk(s, a);
    const back = takeLast(s);
    s = settleRestore(back.state, back.item!, null).state;
    s = dunk(s, a);
    s = dunk(s, b);
    // c's move failed: it never reached the bin.
    s = recordFailedMove(registerShot(s, c, swish, false, 1).state, c.id);
    // d dunked and brought back: it is on the disk again.
    s = dunk(s, d);
    const d2 = takeLast(s);
    s = settleRestore(d2.state, d2.item!, null).state;
    expect(s.shots).toBe(5);

    const end = endSession(s, 'complete', false, 5000);
    expect(end.state.summary?.dunks).toBe(2);
    expect(end.notices?.[0].title).toBe('Session terminée : 2 fichiers dunkés');
    expect(recoveryLine(end.state.undo)).toBe('1 fichier récupéré');
  });
});

describe('a refused restore', () => {
  const sameName = 'un élément du même nom occupe déjà sa place ; il reste dans la corbeille';

  it('stays on offer below the others, and coming back later clears the refusal', () => {
    let s = afterThreeDunks();
    const c = takeLast(s);
    s = settleRestore(c.state, c.item!, sameName).state;
    expect(canRestore(s)).toBe(true);
    expect(recoveryLine(s.undo)).toBe('1 resté dans la corbeille');
    // The next Ctrl+Z reaches the one dunked before; c comes after all the others.
    expect(takeAll(s).items.map((d) => d.file.name)).toEqual(['b', 'a', 'c']);
    expect(takeLast(s).item?.file.name).toBe('b');

    // Its place freed, the user asks for it again.
    const again = takeItem(s, '/d/c.txt');
    expect(again.item?.file.name).toBe('c');
    expect(takeItem(again.state, '/d/c.txt').item).toBeNull();
    s = settleRestore(again.state, again.item!, null).state;
    expect(recoveryLine(s.undo)).toBe('1 fichier récupéré');
    expect(s.queue.map((f) => f.name)).toEqual(['c', 'd']);
    expect(s.undo.stack.map((d) => d.file.name)).toEqual(['a', 'b']);
  });

  // The host's own words (host/src/messages.cpp), each with whether it still holds the item.
  const messages = readFileSync(join(import.meta.dirname, '../../host/src/messages.cpp'), 'utf8');
  const hostText = (code: string) => {
    const found = new RegExp(`case ErrorCode::${code}:\\s*return "([^"]*)"`).exec(messages);
    if (!found) throw new Error(`${code} has no text in messages.cpp`);
    return found[1];
  };
  it.each([
    ['GoneFromBin', true],
    ['NotBinnedHere', true],
    ['NameTaken', false],
    ['OriginFolderGone', false],
    ['OriginFolderReadOnly', false],
  ])('after %s, is offered again: %s', (code, final) => {
    const reason = hostText(code);
    expect(refusalIsFinal(reason)).toBe(final);
    const s = afterThreeDunks();
    const c = takeLast(s);
    const after = settleRestore(c.state, c.item!, reason);
    expect(after.state.undo.stack.some((d) => d.path === '/d/c.txt')).toBe(!final);
    expect(after.notices?.[0].body).toBe(`c.txt n'a pas été remis en place : ${reason}`);
    expect(recoveryLine(after.state.undo)).toBe(final ? '' : '1 resté dans la corbeille');
  });
});
