import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DunkProvider, useDunk, type DunkContextValue } from './DunkProvider';
import { STATS_KEY } from './sessionModel';
import { connectSound } from './soundSeam';
import type { FileItem, ShotResult } from './types';

const file = (n: number): FileItem => ({ id: `target_${n}`, name: `f${n}`, ext: 'pdf', sizeKb: 10 });
const files = (n: number) => Array.from({ length: n }, (_, i) => file(i));
const SWISH: ShotResult = { made: true, points: 100, kind: 'swish' };
const BANK: ShotResult = { made: true, points: 60, kind: 'bank' };
const RIMOUT: ShotResult = { made: false, points: 0, kind: 'rimout' };
const AIRBALL: ShotResult = { made: false, points: 0, kind: 'airball' };

interface Props {
  initialFiles?: FileItem[];
  isFreeMode?: boolean;
}

function setup(props: Props = {}) {
  let current: DunkContextValue | null = null;
  function Probe() {
    current = useDunk();
    return null;
  }
  const tree = (p: Props) => (
    <DunkProvider {...p}>
      <Probe />
    </DunkProvider>
  );
  const view = render(tree(props));
  const ctx = () => current!;
  return {
    ctx,
    rerender: (p: Props) => view.rerender(tree(p)),
    unmount: () => view.unmount(),
    act: (fn: (c: DunkContextValue) => void) => {
      act(() => fn(ctx()));
    },
    advance: (ms: number) => {
      act(() => vi.advanceTimersByTime(ms));
    },
  };
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-01-01T10:00:00Z') });
  localStorage.clear();
});
afterEach(() => {
  vi.useRealTimers();
  connectSound({ setEnabled() {}, play() {} });
});

describe('session end', () => {
  it('ends 3000 ms after the last ball is made, with summary and success notice', () => {
    const s = setup({ initialFiles: files(2) });
    s.act((c) => c.registerShot(file(0), SWISH));
    s.advance(61_000);
    s.act((c) => c.registerShot(file(1), BANK));
    expect(s.ctx().queue).toEqual([]);
    s.advance(2999);
    expect(s.ctx().summary).toBeNull();
    s.advance(1);
    expect(s.ctx().summary).toEqual({
      dunks: 2,
      skipped: 0,
      score: 160,
      streak: 2,
      swishes: 1,
      durationSeconds: 64,
      isFreeMode: false,
    });
    expect(s.ctx().toasts).toEqual([
      expect.objectContaining({
        tone: 'success',
        app: 'Hoopsweep',
        title: 'Session terminée : 2 fichiers dunkés',
        body: '160 pts · meilleur streak 2 · 1 swishs · 1m 4s',
      }),
    ]);
    expect(s.ctx().persisted).toEqual({ totalDunks: 2, bestStreak: 2, sessions: 1 });
    expect(JSON.parse(localStorage.getItem(STATS_KEY)!)).toEqual({ totalDunks: 2, bestStreak: 2, sessions: 1 });
    // The counters start afresh; the queue and summary stay.
    expect(s.ctx()).toMatchObject({ score: 0, streak: 0, shots: 0, trashed: [] });
  });

  it.each([
    ['files added', (c: DunkContextValue) => c.addFiles([file(9)])],
    ['a refill', (c: DunkContextValue) => c.refill(1)],
  ])('drops the pending end when %s arrive within 3000 ms', (_, act) => {
    const s = setup({ initialFiles: files(1) });
    s.act((c) => c.registerShot(file(0), SWISH));
    s.advance(1000);
    s.act(act);
    s.advance(5000);
    expect(s.ctx().summary).toBeNull();
    expect(s.ctx().persisted.sessions).toBe(0);
  });

  it('drops the pending end when free mode comes on', () => {
    const s = setup({ initialFiles: files(1) });
    s.act((c) => c.registerShot(file(0), SWISH));
    s.rerender({ isFreeMode: true });
    s.advance(5000);
    expect(s.ctx().summary).toBeNull();
    expect(s.ctx().queue.map((f) => f.id)).toEqual(['free_ball_active']);
  });

  it('still counts a played-out session whose provider goes before its end', () => {
    const s = setup({ initialFiles: files(1) });
    s.act((c) => c.registerShot(file(0), SWISH));
    s.advance(1000);
    s.unmount();
    expect(JSON.parse(localStorage.getItem(STATS_KEY)!)).toEqual({ totalDunks: 1, bestStreak: 1, sessions: 1 });
    s.advance(5000);
    expect(JSON.parse(localStorage.getItem(STATS_KEY)!).sessions).toBe(1);
  });

  it('gives a skips-only session a summary in the singular', () => {
    const s = setup({ initialFiles: files(1) });
    s.act((c) => c.skipActive());
    s.advance(3000);
    expect(s.ctx().summary).toMatchObject({ dunks: 0, skipped: 1 });
    expect(s.ctx().toasts.map((t) => t.title)).toEqual([
      'Fichier renvoyé sur le disque',
      'Session terminée : 0 fichier dunké',
    ]);
    expect(s.ctx().toasts[0].body).toBe('f0.pdf reste à sa place.');
  });

  it.each([
    ['nothing played', [] as ShotResult[], 0],
    ['files dunked first', [SWISH], 1],
  ])('cancels with a warning and no summary (%s)', (_, shots, dunks) => {
    const s = setup({ initialFiles: files(3) });
    for (const r of shots) s.act((c) => c.registerShot(file(0), r));
    s.act((c) => c.cancelSession());
    expect(s.ctx().queue).toEqual([]);
    expect(s.ctx().summary).toBeNull();
    expect(s.ctx().toasts.at(-1)).toMatchObject({
      tone: 'warn',
      title: 'Session terminée',
      body: "Rien n'a été déplacé. Vos fichiers sont toujours sur le disque.",
    });
    expect(s.ctx().persisted).toMatchObject({ totalDunks: dunks, sessions: 1 });
    s.advance(5000); // no automatic end follows a cancel
    expect(s.ctx().persisted.sessions).toBe(1);
  });

  it.each([
    [1, 'Session terminée : 1 panier dunké'],
    [2, 'Session terminée : 2 paniers dunkés'],
  ])('counts baskets in free mode (%i)', (n, title) => {
    const s = setup({ isFreeMode: true });
    for (let i = 0; i < n; i++) s.act((c) => c.registerShot(c.queue[0], SWISH));
    s.advance(10_000);
    expect(s.ctx().summary).toBeNull(); // the practice ball always comes back
    s.act((c) => c.requestEndSession());
    expect(s.ctx().summary).toMatchObject({ dunks: n, isFreeMode: true });
    expect(s.ctx().toasts.at(-1)!.title).toBe(title);
    s.act((c) => c.requestEndSession()); // a session ends at most once
    expect(s.ctx().persisted.sessions).toBe(1);
  });

  it('ends a training session with no basket with its own warning', () => {
    const s = setup({ isFreeMode: true });
    s.act((c) => c.requestEndSession());
    expect(s.ctx().toasts.at(-1)!.body).toBe('Entraînement terminé !');
    // The camp plays on: a basket then, and the next end has its summary.
    s.act((c) => c.registerShot(c.queue[0], SWISH));
    s.act((c) => c.requestEndSession());
    expect(s.ctx().summary).toMatchObject({ dunks: 1, isFreeMode: true });
  });

  it('counts a shot reported in the same task as the end', () => {
    const s = setup({ initialFiles: files(3) });
    act(() => {
      s.ctx().registerShot(file(0), SWISH);
      s.ctx().registerShot(file(1), SWISH);
      s.ctx().requestEndSession();
    });
    expect(s.ctx().summary).toMatchObject({ dunks: 2, score: 200, streak: 2, swishes: 2 });
  });
});

describe('shots', () => {
  it('moves a missed ball to the back, keeps a lone one, counts air balls', () => {
    const s = setup({ initialFiles: files(3) });
    s.act((c) => c.registerShot(file(0), SWISH));
    s.act((c) => c.registerShot(file(1), RIMOUT));
    expect(s.ctx().queue.map((f) => f.id)).toEqual(['target_2', 'target_1']);
    expect(s.ctx()).toMatchObject({ streak: 0, shots: 2, airballs: 0 });
    s.act((c) => c.registerShot(file(2), SWISH));
    s.act((c) => c.registerShot(file(1), AIRBALL));
    expect(s.ctx().queue.map((f) => f.id)).toEqual(['target_1']);
    expect(s.ctx()).toMatchObject({ airballs: 1, trashed: [file(0), file(2)], toasts: [] });
  });

  it('replaces the practice ball with a fresh one after each basket', () => {
    const s = setup({ isFreeMode: true });
    s.act((c) => c.registerShot(c.queue[0], SWISH));
    expect(s.ctx().queue).toEqual([{ id: `free_${Date.now()}`, name: "Ballon d'entraînement", ext: '🏀', sizeKb: 0 }]);
  });

  it('keeps the best streak in the lifetime record at once', () => {
    const s = setup({ initialFiles: files(5) });
    for (const i of [0, 1, 2]) s.act((c) => c.registerShot(file(i), SWISH));
    expect(JSON.parse(localStorage.getItem(STATS_KEY)!)).toEqual({ totalDunks: 0, bestStreak: 3, sessions: 0 });
  });
});

describe('reset', () => {
  it('starts afresh on a new list but not on the same one', () => {
    const first = files(2);
    const s = setup({ initialFiles: first });
    s.act((c) => c.registerShot(file(0), SWISH));
    s.rerender({ initialFiles: first });
    expect(s.ctx().score).toBe(100);
    const next = files(3);
    s.rerender({ initialFiles: next });
    expect(s.ctx()).toMatchObject({ score: 0, streak: 0, queue: next, trashed: [] });
    expect(s.ctx().persisted.sessions).toBe(0); // a replaced session is dropped, not ended
  });

  it('returns to the list when free mode goes off, keeps the queue without one', () => {
    const list = files(2);
    const s = setup({ initialFiles: list });
    s.rerender({ isFreeMode: true });
    s.rerender({ initialFiles: list });
    expect(s.ctx().queue).toBe(list);
    s.rerender({ isFreeMode: true });
    s.rerender({});
    expect(s.ctx().queue.map((f) => f.id)).toEqual(['free_ball_active']);
  });
});

describe('notices', () => {
  it('keeps at most three and removes each 5200 ms after it came', () => {
    const s = setup({ initialFiles: files(1) });
    const push = (title: string) => s.act((c) => c.pushToast({ app: 'Hoopsweep', tone: 'info', title, body: '' }));
    push('a');
    s.advance(1000);
    push('b');
    push('c');
    push('d');
    expect(s.ctx().toasts.map((t) => t.title)).toEqual(['b', 'c', 'd']);
    expect(s.ctx().toasts[0].id).toMatch(/^t\d+$/);
    const bId = s.ctx().toasts[0].id;
    s.act((c) => c.dismissToast(bId));
    s.act((c) => c.dismissToast('t-none'));
    expect(s.ctx().toasts.map((t) => t.title)).toEqual(['c', 'd']);
    s.advance(5199);
    expect(s.ctx().toasts).toHaveLength(2);
    s.advance(1);
    expect(s.ctx().toasts).toEqual([]);
  });

  it('never lets a newer notice push out a lasting one', () => {
    const s = setup({ initialFiles: files(1) });
    const push = (title: string, lasting = false) =>
      s.act((c) => c.pushToast({ app: 'Hoopsweep', tone: 'warn', title, body: '', lasting }));
    push('kept', true);
    for (const title of ['a', 'b', 'c']) push(title);
    expect(s.ctx().toasts.map((t) => t.title)).toEqual(['kept', 'b', 'c']);
    push('kept too', true);
    push('d', true);
    expect(s.ctx().toasts.map((t) => t.title)).toEqual(['kept', 'kept too', 'd']);
    push('e');
    expect(s.ctx().toasts.map((t) => t.title)).toEqual(['kept', 'kept too', 'd', 'e']);
    s.advance(5200);
    expect(s.ctx().toasts).toEqual([]);
  });

  it('keeps a notice listing items until it is closed', () => {
    const s = setup({ initialFiles: files(1) });
    let id = '';
    s.act((c) => {
      id = c.pushToast({ app: 'Hoopsweep', tone: 'warn', title: '2 éléments écartés', body: '', items: ['a', 'b'] });
    });
    s.advance(60_000);
    expect(s.ctx().toasts.map((t) => t.items)).toEqual([['a', 'b']]);
    s.act((c) => c.dismissToast(id));
    expect(s.ctx().toasts).toEqual([]);
  });

  it('gives ids counted over the page', () => {
    const s = setup();
    const a = s.ctx().pushToast({ app: 'Hoopsweep', tone: 'info', title: 'x', body: '' });
    const b = s.ctx().pushToast({ app: 'Hoopsweep', tone: 'info', title: 'y', body: '' });
    expect(Number(b.slice(1))).toBe(Number(a.slice(1)) + 1);
  });
});

describe('refill and skip', () => {
  it.each([
    [23, 25, false],
    [25, 25, true],
    [30, 30, true],
  ])('refill on %i balls leaves %i, full notice %s', (start, end, full) => {
    const s = setup({ initialFiles: files(start) });
    s.act((c) => c.refill());
    expect(s.ctx().queue).toHaveLength(end);
    expect(s.ctx().pulse).toBe(1);
    expect(s.ctx().toasts.map((t) => t.title)).toEqual(full ? ['File pleine'] : []);
  });

  it('skips nothing on an empty queue', () => {
    const play = vi.fn();
    connectSound({ setEnabled() {}, play });
    const s = setup({ initialFiles: files(1) });
    s.act((c) => c.registerShot(file(0), SWISH));
    s.act((c) => c.skipActive());
    expect(s.ctx()).toMatchObject({ skipped: 0, toasts: [] });
    expect(play).not.toHaveBeenCalled();
  });

  it('reopens an ended session when files are added', () => {
    const s = setup({ initialFiles: files(1) });
    s.act((c) => c.registerShot(file(0), SWISH));
    s.advance(3000);
    expect(s.ctx().summary).not.toBeNull();
    s.act((c) => c.addFiles([]));
    expect(s.ctx().summary).not.toBeNull();
    s.act((c) => c.addFiles([file(7)]));
    expect(s.ctx()).toMatchObject({ summary: null, queue: [file(7)], pulse: 1 });
  });

  it('starts a browser page with five demo files', () => {
    const s = setup();
    expect(s.ctx().queue).toHaveLength(5);
  });
});

describe('lifetime statistics', () => {
  it.each([
    ['{"totalDunks":4}', { totalDunks: 4, bestStreak: 0, sessions: 0 }],
    ['{"totalDunks":4,"bestStreak":null,"sessions":2}', { totalDunks: 4, bestStreak: 0, sessions: 2 }],
    ['not json', { totalDunks: 0, bestStreak: 0, sessions: 0 }],
    ['[1,2]', { totalDunks: 0, bestStreak: 0, sessions: 0 }],
    ['7', { totalDunks: 0, bestStreak: 0, sessions: 0 }],
  ])('reads %s and writes the whole record back', (stored, expected) => {
    localStorage.setItem(STATS_KEY, stored);
    const s = setup({ initialFiles: files(1) });
    expect(s.ctx().persisted).toEqual(expected);
    expect(JSON.parse(localStorage.getItem(STATS_KEY)!)).toEqual(expected);
  });

  it('keeps working when storage throws', () => {
    const get = vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    const set = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('full');
    });
    const s = setup({ initialFiles: files(1) });
    s.act((c) => c.registerShot(file(0), SWISH));
    s.advance(3000);
    expect(s.ctx().persisted).toEqual({ totalDunks: 1, bestStreak: 1, sessions: 1 });
    get.mockRestore();
    set.mockRestore();
  });
});

describe('context', () => {
  it('throws outside a provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    function Lost() {
      useDunk();
      return null;
    }
    expect(() => render(<Lost />)).toThrow('useDunk must be used inside DunkProvider');
  });

  it('switches the shared sound engine at mount and on every toggle', () => {
    const setEnabled = vi.fn();
    connectSound({ setEnabled, play() {} });
    const s = setup();
    s.act((c) => c.toggleSound());
    expect(setEnabled.mock.calls).toEqual([[true], [false]]);
  });
});
