// Bringing back what this session dunked, as plain state transitions. The last item
// dunked comes back first; the caller asks the host for each item taken here and
// settles it with the answer. Points and statistics of the shot stay counted.
import type { SessionState, Step } from './sessionModel';
import { plural } from './wording';
import type { DunkedItem, FileItem, UndoState } from './types';

/** The host moved `item` to the bin: it joins the top of the stack. */
export function recordDunk(s: SessionState, item: DunkedItem): SessionState {
  const stack = [...s.undo.stack.filter((d) => d.path !== item.path), item];
  return { ...s, undo: { ...s.undo, stack } };
}

/** Takes the last dunked item off the stack to ask it back; none when nothing is left. */
export function takeLast(s: SessionState): { state: SessionState; item: DunkedItem | null } {
  const item = s.undo.stack.at(-1);
  if (!item) return { state: s, item: null };
  const undo = { ...s.undo, stack: s.undo.stack.slice(0, -1), asked: [...s.undo.asked, item] };
  return { state: { ...s, undo }, item };
}

/** Takes every item off the stack to ask them back, the last dunked first. */
export function takeAll(s: SessionState): { state: SessionState; items: DunkedItem[] } {
  const items = s.undo.stack.slice().reverse();
  if (items.length === 0) return { state: s, items };
  return { state: { ...s, undo: { ...s.undo, stack: [], asked: [...s.undo.asked, ...items] } }, items };
}

/** Whether an item of this session is still in the bin and not already asked back. */
export const canRestore = (s: SessionState): boolean => s.undo.stack.length > 0;

/**
 * The host's answer for an item asked back: `refusal` is null when it is back at its place.
 * A returned file's ball leads the queue again while the session runs (and leaves the
 * court's bin); a refused one stays in the bin and the user is told why.
 */
export function settleRestore(s: SessionState, item: DunkedItem, refusal: string | null): Step {
  const asked = s.undo.asked.filter((d) => d !== item);
  if (asked.length === s.undo.asked.length) return { state: s };
  if (refusal !== null) {
    return {
      state: { ...s, undo: { ...s.undo, asked, refused: [...s.undo.refused, { item, reason: refusal }] } },
      notices: [refusalNotice(item.file, refusal)],
      cue: 'error',
    };
  }
  const undo = { ...s.undo, asked, returned: [...s.undo.returned, item] };
  if (!s.sessionOpen) return { state: { ...s, undo }, cue: 'ui' };
  return { state: putBallBack({ ...s, undo }, item.file), cue: 'ui' };
}

function putBallBack(s: SessionState, file: FileItem): SessionState {
  return {
    ...s,
    queue: [file, ...s.queue.filter((f) => f.id !== file.id)],
    trashed: s.trashed.filter((f) => f.id !== file.id),
    pulse: s.pulse + 1,
  };
}

export function refusalNotice(file: FileItem, reason: string) {
  return {
    app: 'Hoopsweep',
    tone: 'warn' as const,
    title: 'Fichier non récupéré',
    body: `${file.name}.${file.ext} n'a pas été remis en place : ${reason}`,
  };
}

/** The summary card's line on what came back; empty while nothing was asked back. */
export function recoveryLine(undo: UndoState): string {
  const parts: string[] = [];
  const back = undo.returned.length;
  const left = undo.refused.length;
  if (back > 0) parts.push(`${back} ${plural(back, 'fichier')} ${plural(back, 'récupéré')}`);
  if (left > 0) parts.push(`${left} ${plural(left, 'resté')} dans la corbeille`);
  if (undo.asked.length > 0) parts.push('récupération en cours…');
  return parts.join(' · ');
}
