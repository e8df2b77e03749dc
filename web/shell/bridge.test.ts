import { afterEach, describe, expect, it, vi } from 'vitest';
import { invoke, isInsideHost, transformCallback } from './bridge';
import { listen } from './events';
import { chooseRoot } from './entry';

function installBridge(invokeImpl: (cmd: string, args: unknown) => Promise<unknown>) {
  const calls: string[] = [];
  const bridge = {
    invoke: vi.fn((cmd: string, args: unknown) => {
      calls.push(`invoke:${cmd}`);
      return invokeImpl(cmd, args);
    }),
    transformCallback: vi.fn(() => 7),
  };
  const registry = { unregisterListener: vi.fn(() => calls.push('unregister')) };
  Object.assign(window, { hostBridge: bridge, hostEventRegistry: registry });
  return { bridge, registry, calls };
}

afterEach(() => {
  delete (window as Partial<Window>).hostBridge;
  delete (window as Partial<Window>).hostEventRegistry;
});

describe('host bridge', () => {
  it('detects the host by the presence of the property alone', () => {
    expect(isInsideHost()).toBe(false);
    Object.assign(window, { hostBridge: undefined });
    expect(isInsideHost()).toBe(true);
  });

  it('sends an empty object when a command has no arguments and passes options through', async () => {
    const { bridge } = installBridge(async () => ({ is_installed: true }));
    await expect(invoke('get_app_status')).resolves.toEqual({ is_installed: true });
    expect(bridge.invoke).toHaveBeenCalledWith('get_app_status', {}, undefined);
    await invoke('send_to_recycle_bin', { path: '/a' }, { x: 1 });
    expect(bridge.invoke).toHaveBeenLastCalledWith('send_to_recycle_bin', { path: '/a' }, { x: 1 });
  });

  it('rejects with the host error value unchanged', async () => {
    installBridge(async () => Promise.reject('Fichier introuvable'));
    await expect(invoke('send_to_recycle_bin', { path: '/x' })).rejects.toBe('Fichier introuvable');
  });

  it('registers callbacks with once=false by default', () => {
    const { bridge } = installBridge(async () => null);
    const cb = () => {};
    expect(transformCallback(cb)).toBe(7);
    expect(bridge.transformCallback).toHaveBeenCalledWith(cb, false);
  });
});

describe('listen', () => {
  it.each([
    [undefined, { kind: 'Any' }],
    [{ target: 'main' }, { kind: 'AnyLabel', label: 'main' }],
    [{ target: { kind: 'AnyLabel', label: 'x' } as const }, { kind: 'AnyLabel', label: 'x' }],
  ])('subscribes with the right target record (%j)', async (options, target) => {
    const { bridge } = installBridge(async () => 42);
    await listen('hoopsweep:files_updated', () => {}, options);
    expect(bridge.invoke).toHaveBeenCalledWith(
      'event_listen',
      { event: 'hoopsweep:files_updated', target, handler: 7 },
      undefined,
    );
  });

  it('unsubscribes locally before asking the host, even when the host fails', async () => {
    const { calls, registry } = installBridge(async (cmd) => {
      if (cmd === 'event_unlisten') throw 'gone';
      return 42;
    });
    const unlisten = await listen('hoopsweep:free_mode_changed', () => {});
    await expect(unlisten()).rejects.toBe('gone');
    expect(registry.unregisterListener).toHaveBeenCalledWith('hoopsweep:free_mode_changed', 42);
    expect(calls).toEqual(['invoke:event_listen', 'unregister', 'invoke:event_unlisten']);
  });
});

describe('entry switch', () => {
  it.each([
    ['', false, 'landing'],
    ['?workflow=demo', false, 'demo'],
    ['?a=1&workflow=demo&b', false, 'demo'],
    ['?workflow=demonstration', false, 'demo'],
    ['?workflow=Demo', false, 'landing'],
    ['?workflow=demo', true, 'overlay'],
    ['', true, 'overlay'],
  ])('query %j, inside host %s → %s', (search, inside, root) => {
    expect(chooseRoot(search, inside)).toBe(root);
  });
});
