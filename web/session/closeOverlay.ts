// Hiding the overlay. Whoever closes it goes through here so the overlay root
// learns that the host has just emptied its target list.
import { call } from '../shell/hostApi';

type Listener = () => void;
const listeners = new Set<Listener>();

export function closeOverlay(): void {
  for (const listener of listeners) listener();
  void call('close_overlay');
}

/** Calls `listener` each time the page asks the host to hide the overlay. */
export function onOverlayClose(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
