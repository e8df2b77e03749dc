// The page's side of the host bridge. The host injects `hostBridge` and
// `hostEventRegistry` before any page script runs; their presence is the only
// way the page knows it runs inside the desktop program.

import type { HostDesktop } from '../session/types';

export type InvokeArgs = Record<string, unknown>;

export interface HostBridge {
  invoke(cmd: string, args: InvokeArgs, options?: unknown): Promise<unknown>;
  transformCallback(callback: (value: unknown) => void, once: boolean): number;
  /** Said by the Linux program; a host that says nothing is the Windows program. */
  desktop?: HostDesktop;
  /** How the host paints the page; said by the Linux program. */
  painting?: 'software' | 'accelerated';
}

export interface HostEventRegistry {
  unregisterListener(event: string, eventId: number): void;
}

declare global {
  interface Window {
    hostBridge?: HostBridge;
    hostEventRegistry?: HostEventRegistry;
  }
}

/** True when the host injected its bridge (the property's presence is enough). */
export function isInsideHost(): boolean {
  return typeof window !== 'undefined' && 'hostBridge' in window;
}

/** True when the host paints the page in software, where every moving pixel costs a repaint. */
export function paintsInSoftware(): boolean {
  return isInsideHost() && bridge()?.painting === 'software';
}

/** The desktop the host program runs on, or null in a browser. */
export function hostDesktop(): HostDesktop | null {
  if (!isInsideHost()) return null;
  return bridge()?.desktop === 'linux' ? 'linux' : 'windows';
}

function bridge(): HostBridge {
  return (window as Window & { hostBridge: HostBridge }).hostBridge;
}

/** Runs a host command; arguments default to an empty object. */
export async function invoke<T = unknown>(cmd: string, args: InvokeArgs = {}, options?: unknown): Promise<T> {
  return (await bridge().invoke(cmd, args, options)) as T;
}

/** Registers a page function the host may call back; returns its number. */
export function transformCallback(callback: (value: unknown) => void, once = false): number {
  return bridge().transformCallback(callback, once);
}
