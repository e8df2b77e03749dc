// Drives the real program in a virtual desktop: a private session bus and a fresh HOME per
// test, the program started by WebKitWebDriver in its automation mode, X properties read
// with xprop. Run inside scripts/virtual-desktop.
import { spawn, execFile } from 'node:child_process';
import { mkdtemp, rm, mkdir } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);
export const binary = resolve(process.env.HOOPSWEEP_BINARY ?? 'build/hoopsweep');

async function freePort() {
  return new Promise((res, rej) => {
    const srv = createServer();
    srv.once('error', rej);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => res(port));
    });
  });
}

/** Resolves when `predicate` returns a truthy value; polls, never sleeps blindly. */
export async function waitFor(predicate, what, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  let last;
  while (Date.now() < deadline) {
    try {
      last = await predicate();
      if (last) return last;
    } catch (e) {
      last = e;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what} (last: ${last instanceof Error ? last.message : JSON.stringify(last)})`);
}

async function startBus(env) {
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { env, stdio: ['ignore', 'pipe', 'ignore'] });
  const address = await new Promise((res, rej) => {
    let text = '';
    bus.stdout.on('data', (d) => {
      text += d;
      if (text.includes('\n')) res(text.trim());
    });
    bus.once('exit', () => rej(new Error('dbus-daemon ended')));
  });
  return { bus, address };
}

/** A fresh user: HOME and XDG folders under a temporary directory. */
export async function freshUser() {
  const home = await mkdtemp(join(tmpdir(), 'hoopsweep-home-'));
  const env = {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_DATA_HOME: join(home, '.local/share'),
    XDG_CACHE_HOME: join(home, '.cache'),
    NO_AT_BRIDGE: '1',
  };
  await mkdir(env.XDG_DATA_HOME, { recursive: true });
  return { home, env };
}

export class Session {
  static async start({ env, args = [] } = {}) {
    const s = new Session();
    const { bus, address } = await startBus(env);
    s.bus = bus;
    s.env = { ...env, DBUS_SESSION_BUS_ADDRESS: address };
    s.port = await freePort();
    s.driver = spawn('WebKitWebDriver', [`--port=${s.port}`], { env: s.env, stdio: 'ignore' });
    s.base = `http://127.0.0.1:${s.port}`;
    await waitFor(() => fetch(`${s.base}/status`).then((r) => r.ok), 'WebKitWebDriver');
    const created = await s.request('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] },
        },
      },
    });
    s.id = created.sessionId;
    await waitFor(() => s.execute('return document.readyState === "complete" && "hostBridge" in window'), 'the page');
    return s;
  }

  async request(method, path, body) {
    const res = await fetch(`${this.base}${path}`, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await res.json();
    if (!res.ok) throw new Error(`${method} ${path}: ${JSON.stringify(json.value)}`);
    return json.value;
  }

  execute(script, args = []) {
    return this.request('POST', `/session/${this.id}/execute/sync`, { script, args });
  }

  /** Calls a host command from the page; resolves to {ok, value} or {ok:false, error}. */
  invoke(cmd, args = {}) {
    return this.request('POST', `/session/${this.id}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        window.hostBridge.invoke(arguments[0], arguments[1]).then(
          (value) => done({ ok: true, value: value === undefined ? null : value }),
          (error) => done({ ok: false, error }));`,
      args: [cmd, args],
    });
  }

  /** Records every delivery of `event` into window.__seen[event]. */
  async record(event) {
    await this.request('POST', `/session/${this.id}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        const name = arguments[0];
        window.__seen = window.__seen || {};
        window.__seen[name] = [];
        const handler = window.hostBridge.transformCallback((e) => window.__seen[name].push(e.payload), false);
        window.hostBridge.invoke('event_listen', { event: name, target: { kind: 'Any' }, handler }).then(done, done);`,
      args: [event],
    });
  }

  seen(event) {
    return this.execute('return (window.__seen && window.__seen[arguments[0]]) || []', [event]);
  }

  /** Starts a later process of the program, as the file manager would, and waits for it. */
  async laterProcess(...args) {
    const started = process.hrtime.bigint();
    const { stdout, stderr } = await run(binary, args, { env: this.env });
    return { ms: Number(process.hrtime.bigint() - started) / 1e6, stdout, stderr };
  }

  /** X window facts of the overlay: mapped, fullscreen, above, size. */
  async window() {
    const { stdout: list } = await run('xwininfo', ['-root', '-tree']);
    const id = list.split('\n').map((l) => /^\s*(0x[0-9a-f]+) "Hoopsweep":/.exec(l)?.[1]).find(Boolean);
    if (!id) return null;
    const { stdout: info } = await run('xwininfo', ['-id', id]);
    const { stdout: props } = await run('xprop', ['-id', id, '_NET_WM_STATE']);
    return {
      id,
      mapped: /Map State: IsViewable/.test(info),
      width: Number(/Width: (\d+)/.exec(info)?.[1]),
      height: Number(/Height: (\d+)/.exec(info)?.[1]),
      fullscreen: props.includes('_NET_WM_STATE_FULLSCREEN'),
      above: props.includes('_NET_WM_STATE_ABOVE'),
    };
  }

  async close() {
    try {
      await this.request('DELETE', `/session/${this.id}`);
    } catch {}
    this.driver?.kill();
    this.bus?.kill();
  }
}

export async function cleanup(dir) {
  await rm(dir, { recursive: true, force: true });
}
