// Which file sits on the ball, given the session's queue.

interface HasId {
  id: string;
}

/**
 * After a queue change: keep the active file while it is still queued, else take the first one.
 * A ball put back at the front (an item brought back from the bin) takes the place of a ball at
 * rest; a ball in the player's hand or in flight stays.
 */
export function followQueue<T extends HasId>(
  active: T | null,
  queue: readonly T[],
  before: readonly T[] = queue,
  atRest = false,
): T | null {
  if (queue.length === 0) return null;
  const front = queue[0];
  if (atRest && front.id !== active?.id && !before.some((f) => f.id === front.id)) return front;
  if (!active || !queue.some((f) => f.id === active.id)) return front;
  return active;
}

/**
 * The ball after a shot, from the queue as it was before the session took the shot in: a made
 * file leaves the queue, a missed one goes to its back when others wait.
 */
export function nextBall<T extends HasId>(queue: readonly T[], active: T, made: boolean): T | null {
  if (made) return queue.find((f) => f.id !== active.id) ?? null;
  return queue.length > 1 ? queue[1] : (queue[0] ?? null);
}
