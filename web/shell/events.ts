// Host event subscriptions. Loaded on demand by the overlay root.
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

// The shell's standard event names; the page subscribes to none of them.
export const ShellEvents = {
  WINDOW_RESIZED: 'host://resize',
  WINDOW_MOVED: 'host://move',
  WINDOW_CLOSE_REQUESTED: 'host://close-requested',
  WINDOW_DESTROYED: 'host://destroyed',
  WINDOW_FOCUS: 'host://focus',
  WINDOW_BLUR: 'host://blur',
  WINDOW_SCALE_FACTOR_CHANGED: 'host://scale-change',
  WINDOW_THEME_CHANGED: 'host://theme-changed',
  WEBVIEW_CREATED: 'host://webview-created',
  DRAG_ENTER: 'host://drag-enter',
  DRAG_OVER: 'host://drag-over',
  DRAG_DROP: 'host://drag-drop',
  DRAG_LEAVE: 'host://drag-leave',
} as const;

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
