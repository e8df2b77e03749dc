// Bringing back what this session dunked, as plain state transitions. The last item
// dunked comes back first; the caller asks the host for each item taken here and
// settles it with the answer. Points and statistics of the shot stay counted.
import type { SessionState, Step } from './sessionModel';
import { itemName, plural } from './wording';
import type { DunkedItem, FileItem, UndoState } from './types';

/** The host moved `item` to the bin: it joins the top of the stack, and no longer counts as back. */
export function recordDunk(s: SessionState, item: DunkedItem): SessionState {
  const stack = [...s.undo.stack.filter((d) => d.path !== item.path), item];
  const returned = s.undo.returned.filter((d) => d.path !== item.path);
  return { ...s, undo: { ...s.undo, stack, returned } };
}

/** The host could not move the file of ball `fileId`: it stays on the disk, out of the session's bin. */
export function recordFailedMove(s: SessionState, fileId: string): SessionState {
  if (!s.trashed.some((f) => f.id === fileId)) return s;
  return { ...s, trashed: s.trashed.filter((f) => f.id !== fileId) };
}

/** Takes the last dunked item off the stack to ask it back; none when nothing is left. */
export function takeLast(s: SessionState): { state: SessionState; item: DunkedItem | null } {
  const item = s.undo.stack.at(-1);
  if (!item) return { state: s, item: null };
  const undo = { ...s.undo, stack: s.undo.stack.slice(0, -1), asked: [...s.undo.asked, item] };
  return { state: { ...s, undo }, item };
}

/** Takes the item binned from `path` off the stack to ask it back; none when it is not there. */
export function takeItem(s: SessionState, path: string): { state: SessionState; item: DunkedItem | null } {
  const item = s.undo.stack.find((d) => d.path === path);
  if (!item) return { state: s, item: null };
  const undo = { ...s.undo, stack: s.undo.stack.filter((d) => d !== item), asked: [...s.undo.asked, item] };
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

// The host's reasons when it holds no record of the item any more: gone from the bin (emptied, or
// restored by other means), or never binned by this session. Asking again would only be refused.
const UNRECORDED = ["il n'est plus dans la corbeille", "n'a pas été envoyé à la corbeille pendant cette session"];

/** Whether a refusal means the item can no longer be asked back. */
export const refusalIsFinal = (reason: string): boolean => UNRECORDED.some((text) => reason.includes(text));

/**
 * The host's answer for an item asked back: `refusal` is null when it is back at its place.
 * A returned file's ball leads the queue again while the session runs (and leaves the
 * court's bin); a refused one stays in the bin and the user is told why. While the host still
 * holds it, a refused item stays on offer, below the others: the next Ctrl+Z reaches the one
 * dunked before it, and the user may ask again once its place is free.
 */
export function settleRestore(s: SessionState, item: DunkedItem, refusal: string | null): Step {
  const asked = s.undo.asked.filter((d) => d !== item);
  if (asked.length === s.undo.asked.length) return { state: s };
  const refused = s.undo.refused.filter((r) => r.item.path !== item.path);
  if (refusal !== null) {
    const stack = refusalIsFinal(refusal) ? s.undo.stack : [item, ...s.undo.stack.filter((d) => d.path !== item.path)];
    return {
      state: { ...s, undo: { ...s.undo, stack, asked, refused: [...refused, { item, reason: refusal }] } },
      notices: [refusalNotice(item, refusal)],
      cue: 'error',
    };
  }
  const returned = [...s.undo.returned.filter((d) => d.path !== item.path), item];
  const undo = { ...s.undo, asked, refused, returned };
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

export function refusalNotice(item: DunkedItem, reason: string) {
  return {
    app: 'Hoopsweep',
    tone: 'warn' as const,
    title: 'Fichier non récupéré',
    body: `${itemName(item.file, item.path)} n'a pas été remis en place : ${reason}`,
  };
}

/** The summary card's line on what came back; empty while nothing was asked back. */
export function recoveryLine(undo: UndoState): string {
  const parts: string[] = [];
  const back = undo.returned.length;
  // One the host found gone is not in the bin either: its notice said so.
  const left = undo.refused.filter((r) => !refusalIsFinal(r.reason)).length;
  if (back > 0) parts.push(`${back} ${plural(back, 'fichier')} ${plural(back, 'récupéré')}`);
  if (left > 0) parts.push(`${left} ${plural(left, 'resté')} dans la corbeille`);
  if (undo.asked.length > 0) parts.push('récupération en cours…');
  return parts.join(' · ');
}
