// Host event subscriptions, for the overlay root. The entry script imports this module itself
// (see main.tsx): the root's later `import('./events')` finds it already loaded.
import { transformCallback } from './bridge';
import { call, type EventTarget, type HostEventName, type HostEventPayloads } from './hostApi';

export { HostEvents } from './hostApi';
export type { EventTarget } from './hostApi';

export interface HostEvent<T> {
  event: HostEventName;
  id: number;
  payload: T;
}

export type UnlistenFn = () => Promise<void>;

export interface ListenOptions {
  target?: string | EventTarget;
}

function targetRecord(target: ListenOptions['target']): EventTarget {
  if (typeof target === 'string') return { kind: 'AnyLabel', label: target };
  if (target && typeof target === 'object') return target;
  return { kind: 'Any' };
}

export async function listen<E extends HostEventName>(
  event: E,
  handler: (event: HostEvent<HostEventPayloads[E]>) => void,
  options?: ListenOptions,
): Promise<UnlistenFn> {
  const target = targetRecord(options?.target);
  const handlerId = transformCallback(handler as (value: unknown) => void, false);
  const eventId = await call('event_listen', { event, target, handler: handlerId });
  return async () => {
    // Drop the local registration first, so it goes even if the host call fails.
    window.hostEventRegistry?.unregisterListener(event, eventId);
    await call('event_unlisten', { event, eventId });
  };
}
