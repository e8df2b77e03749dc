import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CommandName, FileInfo, HostAnswers, HostEventName, HostEventPayloads } from './hostApi';
import { findTargetFile, OverlayApp, targetFilesFrom } from './OverlayApp';

// The court as a row of buttons, one per queued ball; a click is a made shot, reported in the
// court's order: the file to the root first, then the shot to the session.
vi.mock('../presentation/DunkCourt', async () => {
  const { useDunk } = await import('../session/DunkProvider');
  const made = { kind: 'swish', made: true, points: 100 } as const;
  return {
    DunkCourt({ onFileDunked }: { onFileDunked?: (name: string, id: string) => void }) {
      const { queue, registerShot, overlay } = useDunk();
      return (
        <section data-testid="court" data-transparent={String(overlay != null)}>
          <div>
            <button type="button" onClick={overlay?.leave}>
              Quitter le terrain
            </button>
            <button type="button" onClick={overlay?.openBin}>
              Ouvrir la corbeille
            </button>
          </div>
          {queue.map((file) => (
            <button
              key={file.id}
              type="button"
              aria-label={`${file.name}.${file.ext}`}
              onClick={() => {
                onFileDunked?.(file.name, file.id);
                registerShot(file, made);
              }}
            />
          ))}
        </section>
      );
    },
  };
});

const info = (path: string, size_kb = 1): FileInfo => {
  const base = path.split('/').pop()!;
  const dot = base.lastIndexOf('.');
  return { path, name: base.slice(0, dot), ext: base.slice(dot + 1), size_kb };
};

describe('host files as balls', () => {
  const files = [info('/d/rapport.pdf'), info('/d/rapport.docx'), info('/d/notes.txt')];

  it.each([
    ['rapport', 'target_/d/rapport.docx', '/d/rapport.docx'],
    ['rapport.docx', 'target_/d/rapport.docx', '/d/rapport.docx'],
    ['rapport', 'target_/d/rapport.pdf', '/d/rapport.pdf'],
    ['notes', 'target_/d/rapport.docx', undefined],
    ['rapport', 'target_/d/rapport.odt', undefined],
    ['rapport', 'target_1', undefined],
    ['rapport', 'f123', undefined],
    ["Ballon d'entraînement", 'free_ball_active', undefined],
  ])('%s / %s -> %s', (name, id, path) => {
    expect(findTargetFile(files, name, id)?.path).toBe(path);
  });

  it('names each ball after its file, wherever the host lists it, and leaves binned paths out', () => {
    const balls = targetFilesFrom(files, new Set(['/d/rapport.pdf'])).balls;
    expect(balls).toEqual([
      { id: 'target_/d/rapport.docx', name: 'rapport', ext: 'docx', sizeKb: 1 },
      { id: 'target_/d/notes.txt', name: 'notes', ext: 'txt', sizeKb: 1 },
    ]);
    // A later list that starts with another file gives it another id.
    expect(targetFilesFrom([info('/e/autre.pdf'), files[2]], new Set()).balls.map((b) => b.id)).toEqual([
      'target_/e/autre.pdf',
      'target_/d/notes.txt',
    ]);
  });
});

function fakeHost(answers: HostAnswers) {
  const callbacks = new Map<number, (v: unknown) => void>();
  const handlers = new Map<string, number>();
  let next = 1;
  const invoke = vi.fn(async (cmd: string, args: Record<string, unknown>) => {
    if (cmd === 'event_listen') {
      handlers.set(args.event as string, args.handler as number);
      return next++;
    }
    const answer = answers[cmd as CommandName] as ((args: unknown) => unknown) | undefined;
    return answer ? answer(args) : null;
  });
  window.hostBridge = {
    invoke,
    transformCallback: (cb) => {
      callbacks.set(next, cb);
      return next++;
    },
  };
  window.hostEventRegistry = { unregisterListener() {} };
  return {
    invoke,
    sent: (cmd: CommandName) => invoke.mock.calls.filter(([c]) => c === cmd).map(([, a]) => a),
    // Subscribed, and the asks made again once the subscriptions hold are sent.
    subscribed: () =>
      vi.waitFor(() => {
        expect(handlers.size).toBe(2);
        expect(invoke.mock.calls.filter(([c]) => c === 'take_refused_items')).toHaveLength(2);
      }),
    emit: <E extends HostEventName>(event: E, payload: HostEventPayloads[E]) =>
      act(async () => callbacks.get(handlers.get(event)!)!({ event, id: 1, payload })),
  };
}

const installed = { is_installed: true, is_onboarded: true };
const ballLabels = () =>
  Array.from(screen.getByTestId('court').querySelectorAll(':scope > button')).map((b) => b.getAttribute('aria-label'));
const dunk = (label: string) => act(async () => fireEvent.click(screen.getByRole('button', { name: label })));

async function mount(host: ReturnType<typeof fakeHost>) {
  render(<OverlayApp />);
  await host.subscribed();
}

afterEach(() => {
  cleanup();
  delete window.hostBridge;
  delete window.hostEventRegistry;
  vi.useRealTimers();
});

describe('OverlayApp', () => {
  it('draws nothing without a status', async () => {
    const host = fakeHost({ get_app_status: () => new Promise(() => {}) });
    render(<OverlayApp />);
    await host.subscribed();
    expect(document.body.textContent).toBe('');
    expect(host.invoke.mock.calls.slice(0, 3).map(([c]) => c)).toEqual([
      'get_app_status',
      'get_free_mode',
      'get_target_files_info',
    ]);
  });

  it('sends the right one of two same-stem files, and never brings a binned file back', async () => {
    let list = [info('/d/a.pdf'), info('/d/a.docx')];
    const host = fakeHost({ get_app_status: () => installed, get_target_files_info: () => list });
    await mount(host);
    expect(screen.getByTestId('court').dataset.transparent).toBe('true');
    expect(ballLabels()).toEqual(['a.pdf', 'a.docx']);

    await dunk('a.docx');
    expect(host.sent('send_to_recycle_bin')).toEqual([{ path: '/d/a.docx' }]);

    // A further selection: the host appends and still lists the binned file.
    list = [...list, info('/d/b.png')];
    await host.emit('hoopsweep:files_updated', null);
    expect(ballLabels()).toEqual(['a.pdf', 'b.png']);
    await dunk('b.png');
    expect(host.sent('send_to_recycle_bin').at(-1)).toEqual({ path: '/d/b.png' });

    // Closing forgets: the host emptied its list, a file put back may come again. The page
    // keeps Escape to itself (false: default prevented).
    expect(fireEvent.keyDown(window, { key: 'Escape' })).toBe(false);
    expect(host.sent('close_overlay')).toHaveLength(1);
    await host.emit('hoopsweep:files_updated', null);
    expect(ballLabels()).toEqual(['a.pdf', 'a.docx', 'b.png']);
  });

  it("opens the recycle bin through the host when the court's summary asks", async () => {
    const host = fakeHost({ get_app_status: () => installed, get_target_files_info: () => [info('/d/a.pdf')] });
    await mount(host);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Ouvrir la corbeille' })));
    expect(host.invoke.mock.calls.map(([c]) => c).filter((c) => c === 'open_recycle_bin')).toEqual([
      'open_recycle_bin',
    ]);
    expect(host.sent('close_overlay')).toEqual([]);
  });

  it('plays a selection whose news came before the page was listening', async () => {
    // The first ask finds nothing; the file manager's next start lands before the subscription
    // holds, so no event reaches the page for it.
    let list: FileInfo[] = [];
    const host = fakeHost({
      get_app_status: () => installed,
      get_target_files_info: () => {
        const now = list;
        list = [info('/d/late.pdf')];
        return now;
      },
    });
    await mount(host);
    await vi.waitFor(() => expect(ballLabels()).toEqual(['late.pdf']));
  });

  it('tells which file stayed on disk when the bin refuses it', async () => {
    const host = fakeHost({
      get_app_status: () => installed,
      get_target_files_info: () => [info('/d/x.pdf'), info('/d/y.pdf')],
      send_to_recycle_bin: () => Promise.reject('Accès refusé'),
    });
    await mount(host);
    await dunk('x.pdf');
    const notice = screen.getByRole('status');
    expect(notice.textContent).toContain('Fichier non déplacé');
    expect(notice.textContent).toContain('x.pdf est resté sur le disque : Accès refusé');
    // A failed move leaves the file listed: it may come back with the next selection.
    await host.emit('hoopsweep:files_updated', null);
    expect(ballLabels()).toEqual(['x.pdf', 'y.pdf']);
    // The notice belongs to the overlay that showed it.
    fireEvent.keyDown(window, { key: 'Escape' });
    await act(async () => {});
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('brings dunked files back on Ctrl+Z, the last first, each ball to the front; a refusal is told', async () => {
    const reason = 'un élément du même nom occupe déjà sa place ; il reste dans la corbeille';
    const host = fakeHost({
      get_app_status: () => installed,
      get_target_files_info: () => ['a', 'b', 'c', 'd'].map((n) => info(`/d/${n}.txt`)),
      send_to_recycle_bin: () => true,
      restore_from_recycle_bin: ({ path }) => (path === '/d/b.txt' ? Promise.reject(reason) : true),
    });
    await mount(host);
    for (const name of ['a', 'b', 'c']) await dunk(`${name}.txt`);
    expect(ballLabels()).toEqual(['d.txt']);
    const undo = () => act(async () => void fireEvent.keyDown(window, { key: 'z', ctrlKey: true }));

    await undo();
    expect(ballLabels()).toEqual(['c.txt', 'd.txt']);
    await undo();
    expect(ballLabels()).toEqual(['c.txt', 'd.txt']);
    expect(screen.getByRole('status').textContent).toContain(`Fichier non récupéré`);
    expect(screen.getByRole('status').textContent).toContain(`b.txt n'a pas été remis en place : ${reason}`);
    await undo();
    expect(ballLabels()).toEqual(['a.txt', 'c.txt', 'd.txt']);
    // Still in the bin and still recorded by the host: b stays on offer, after the others.
    await undo();
    expect(host.sent('restore_from_recycle_bin')).toEqual(['c', 'b', 'a', 'b'].map((n) => ({ path: `/d/${n}.txt` })));
    expect(screen.getAllByRole('status')).toHaveLength(2);

    // Dunked again, it is again the one Ctrl+Z brings back.
    await dunk('c.txt');
    await undo();
    expect(host.sent('restore_from_recycle_bin').at(-1)).toEqual({ path: '/d/c.txt' });
    expect(ballLabels()).toEqual(['c.txt', 'a.txt', 'd.txt']);
  });

  it('ends the showing on close: the next selection plays only its own files', async () => {
    let list = [info('/d/a.pdf'), info('/d/b.pdf')];
    let slow = false;
    let answerLate: (files: FileInfo[]) => void = () => {};
    const host = fakeHost({
      get_app_status: () => installed,
      get_target_files_info: () => (slow ? new Promise<FileInfo[]>((r) => (answerLate = r)) : list),
    });
    await mount(host);
    expect(ballLabels()).toEqual(['a.pdf', 'b.pdf']);

    // Escape with both still queued: the host empties its list, so does the court.
    fireEvent.keyDown(window, { key: 'Escape' });
    await act(async () => {});
    expect(ballLabels()).toEqual([]);

    // A new selection of one file, at the first place of the host's list.
    list = [info('/e/c.txt')];
    await host.emit('hoopsweep:files_updated', null);
    expect(ballLabels()).toEqual(['c.txt']);
    await dunk('c.txt');
    expect(host.sent('send_to_recycle_bin')).toEqual([{ path: '/e/c.txt' }]);

    // A list asked for before a close answers for a showing that is over.
    slow = true;
    await host.emit('hoopsweep:files_updated', null);
    fireEvent.keyDown(window, { key: 'Escape' });
    await act(async () => answerLate([info('/e/c.txt'), info('/e/d.txt')]));
    expect(ballLabels()).toEqual([]);
  });

  it('tells every item the host left out, with its reason, once, in one notice', async () => {
    let refused = [{ path: '/d/100txt', reason: 'introuvable' }];
    const host = fakeHost({
      get_app_status: () => installed,
      get_target_files_info: () => [info('/d/a.pdf')],
      take_refused_items: () => {
        const items = refused;
        refused = [];
        return items;
      },
    });
    await mount(host);
    await vi.waitFor(() => expect(screen.getAllByRole('status')).toHaveLength(1));
    expect(screen.getByRole('status').textContent).toContain("Élément écarté/d/100txt n'a pas été pris : introuvable");
    expect(ballLabels()).toEqual(['a.pdf']);

    // More of them while it shows: the same notice takes them in.
    refused = [{ path: '/d/caf\uFFFD.txt', reason: 'nom illisible (encodage invalide)' }];
    await host.emit('hoopsweep:files_updated', null);
    await vi.waitFor(() => expect(screen.getByRole('status').textContent).toContain('2 éléments écartés'));
    expect(screen.getAllByRole('listitem').map((li) => li.textContent)).toEqual([
      '/d/100txt : introuvable',
      '/d/caf\uFFFD.txt : nom illisible (encodage invalide)',
    ]);
    await host.emit('hoopsweep:files_updated', null);
    expect(screen.getAllByRole('status')).toHaveLength(1);
    expect(screen.getAllByRole('listitem')).toHaveLength(2);
  });

  it('plays free mode without touching files, and a new selection ends it', async () => {
    const host = fakeHost({
      get_app_status: () => installed,
      get_free_mode: () => true,
      get_target_files_info: () => [info('/d/a.pdf')],
    });
    await mount(host);
    expect(ballLabels()).toEqual(["Ballon d'entraînement.🏀"]);
    await dunk("Ballon d'entraînement.🏀");
    expect(host.sent('send_to_recycle_bin')).toEqual([]);

    const fetches = () => host.sent('get_target_files_info').length;
    const atMount = fetches();
    await host.emit('hoopsweep:files_updated', null);
    expect(ballLabels()).toEqual(['a.pdf']);
    expect(fetches()).toBe(atMount + 1);

    await host.emit('hoopsweep:free_mode_changed', true);
    expect(ballLabels()).toEqual(["Ballon d'entraînement.🏀"]);
    expect(fetches()).toBe(atMount + 2);
    await host.emit('hoopsweep:free_mode_changed', false);
    expect(ballLabels()).toEqual(['a.pdf']);
  });

  it.each([
    [
      'the tray turns the camp off',
      (host: ReturnType<typeof fakeHost>) => host.emit('hoopsweep:free_mode_changed', false),
    ],
    [
      'a selection of nothing usable arrives',
      (host: ReturnType<typeof fakeHost>) => host.emit('hoopsweep:files_updated', null),
    ],
  ])('leaves an empty court, not the practice ball, when %s with no file listed', async (_, leave) => {
    const host = fakeHost({
      get_app_status: () => installed,
      get_free_mode: () => true,
      get_target_files_info: () => [],
    });
    await mount(host);
    await dunk("Ballon d'entraînement.🏀");
    expect(ballLabels()).toEqual(["Ballon d'entraînement.🏀"]);
    await leave(host);
    expect(ballLabels()).toEqual([]);
  });

  it('finishes the warm-up at the first dunk, once; its banner goes with its overlay', async () => {
    let list = [info('/t/Dunk_Me_1.tmp'), info('/t/Dunk_Me_2.tmp')];
    const host = fakeHost({
      get_app_status: () => ({ is_installed: true, is_onboarded: false }),
      get_target_files_info: () => list,
    });
    await mount(host);
    expect(screen.getByText(/Échauffement : Dunker les fichiers temporaires/)).toBeTruthy();
    vi.useFakeTimers();
    await dunk('Dunk_Me_1.tmp');
    expect(screen.getByText('SWISH ! ÉCHAUFFEMENT TERMINÉ 🏆')).toBeTruthy();
    expect(screen.queryByText(/Échauffement : Dunker/)).toBeNull();
    expect(host.sent('complete_onboarding')).toHaveLength(1);
    act(() => vi.advanceTimersByTime(2499));
    expect(host.sent('close_overlay')).toHaveLength(0);
    act(() => vi.advanceTimersByTime(1));
    expect(host.sent('close_overlay')).toHaveLength(1);
    expect(screen.queryByText('SWISH ! ÉCHAUFFEMENT TERMINÉ 🏆')).toBeNull();
    expect(ballLabels()).toEqual([]);

    // The user's own selection: every file can be dunked, no banner, no further close.
    list = [info('/u/a.pdf'), info('/u/b.pdf')];
    await host.emit('hoopsweep:files_updated', null);
    expect(ballLabels()).toEqual(['a.pdf', 'b.pdf']);
    await dunk('a.pdf');
    await dunk('b.pdf');
    act(() => vi.advanceTimersByTime(5000));
    expect(host.sent('send_to_recycle_bin').slice(1)).toEqual([{ path: '/u/a.pdf' }, { path: '/u/b.pdf' }]);
    expect(host.sent('complete_onboarding')).toHaveLength(1);
    expect(host.sent('close_overlay')).toHaveLength(1);
    expect(screen.queryByText(/ÉCHAUFFEMENT/)).toBeNull();
  });

  it('closes once by each road out: the court, the installation screen\'s "Quitter", Escape there', async () => {
    const host = fakeHost({ get_app_status: () => installed, get_target_files_info: () => [info('/d/a.pdf')] });
    await mount(host);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Quitter le terrain' })));
    expect(host.sent('close_overlay')).toHaveLength(1);
    // The showing is over: the host emptied its list, so did the court.
    expect(ballLabels()).toEqual([]);
    cleanup();

    const first = fakeHost({ get_app_status: () => ({ is_installed: false, is_onboarded: false }) });
    await mount(first);
    fireEvent.click(await screen.findByText('Quitter'));
    expect(first.sent('close_overlay')).toHaveLength(1);
    expect(fireEvent.keyDown(window, { key: 'Escape' })).toBe(false);
    expect(first.sent('close_overlay')).toHaveLength(2);
    expect(first.sent('install_service')).toHaveLength(0);
  });

  it("lets an earlier close cancel the warm-up's own close", async () => {
    let list = [info('/t/Dunk_Me_1.tmp')];
    const host = fakeHost({
      get_app_status: () => ({ is_installed: true, is_onboarded: false }),
      get_target_files_info: () => list,
    });
    await mount(host);
    vi.useFakeTimers();
    await dunk('Dunk_Me_1.tmp');
    act(() => vi.advanceTimersByTime(1000));
    fireEvent.keyDown(window, { key: 'Escape' });
    list = [info('/u/a.pdf')];
    await host.emit('hoopsweep:files_updated', null);
    // The new selection's overlay stays up past the warm-up's 2500 ms.
    act(() => vi.advanceTimersByTime(5000));
    expect(host.sent('close_overlay')).toHaveLength(1);
    expect(ballLabels()).toEqual(['a.pdf']);
    expect(screen.queryByText(/ÉCHAUFFEMENT/)).toBeNull();
  });
});
