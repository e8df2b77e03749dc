// Drives the real program in a virtual desktop: a private session bus and a fresh HOME per
// test, the program started by WebKitWebDriver in its automation mode, X properties read
// with xprop. Run inside scripts/virtual-desktop.
import { spawn, execFile } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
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

/** Lines printed by a helper process, collected as they come. */
export function collect(child) {
  const lines = [];
  let partial = '';
  child.stdout.on('data', (d) => {
    partial += d;
    const parts = partial.split('\n');
    partial = parts.pop();
    lines.push(...parts);
  });
  return lines;
}

/** A private session bus; resolves with the daemon and `env` pointed at it. */
export async function privateBus(env) {
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { env, stdio: ['ignore', 'pipe', 'ignore'] });
  const address = await new Promise((res, rej) => {
    let text = '';
    bus.stdout.on('data', (d) => {
      text += d;
      if (text.includes('\n')) res(text.trim());
    });
    bus.once('exit', () => rej(new Error('dbus-daemon ended')));
  });
  return { bus, env: { ...env, DBUS_SESSION_BUS_ADDRESS: address } };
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
  /**
   * `sessionBus: true` keeps the bus of `env` (a desktop session's, with its tray host); `cwd` is
   * the folder the program starts in (relative arguments name items there).
   */
  static async start({ env, args = [], sessionBus = false, cwd } = {}) {
    const s = new Session();
    if (sessionBus) {
      s.env = env;
    } else {
      const { bus, env: busEnv } = await privateBus(env);
      s.bus = bus;
      s.env = busEnv;
    }
    // A page renewed while hidden ends the automation session with its web process (see
    // reconnect()): only a test that asks for a renewal gets one.
    s.env = { HOOPSWEEP_PAGE_RENEWAL_MS: String(24 * 3600 * 1000), ...s.env };
    s.port = await freePort();
    s.driver = spawn('WebKitWebDriver', [`--port=${s.port}`], { env: s.env, stdio: 'ignore', cwd });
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

  /**
   * Resolves once the program has renewed its page, the web process `before` replaced by another,
   * with a new automation session on the renewed page.
   */
  async renewedFrom(before, timeoutMs) {
    await waitFor(async () => {
      const now = await this.webProcess();
      return now && now !== before;
    }, 'a new web process', timeoutMs);
    await this.reconnect();
  }

  /**
   * Opens a new automation session on the same running program, through the inspector server the
   * driver started it with: the session ends when the page's web process does.
   */
  async reconnect() {
    const host = (await this.processes()).find((p) => p.comm === 'hoopsweep');
    const environ = readFileSync(`/proc/${host.pid}/environ`, 'utf8').split('\0');
    const address = environ.find((e) => e.startsWith('WEBKIT_INSPECTOR_SERVER='))?.split('=')[1];
    // The driver takes a new session once it has seen the old one end.
    await waitFor(() => this.execute('return 1').then(() => false, (e) => /invalid session id/.test(e.message)), 'the old session ended');
    const created = await this.request('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { targetAddress: address } } },
    });
    this.id = created.sessionId;
    await waitFor(() => this.execute('return document.readyState === "complete" && "hostBridge" in window'), 'the page');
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

  /** Starts a second instance of the program, as the file manager would, and waits for it. */
  async secondInstance(...args) {
    const started = process.hrtime.bigint();
    const { stdout, stderr } = await run(binary, args, { env: this.env });
    return { ms: Number(process.hrtime.bigint() - started) / 1e6, stdout, stderr };
  }

  /** Sends one batch of WebDriver pointer actions for the mouse. */
  pointer(...actions) {
    return this.request('POST', `/session/${this.id}/actions`, {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
    });
  }

  /** The court's phase, or null when no court is shown. */
  courtPhase() {
    return this.execute('return document.querySelector("[data-testid=play-area]")?.getAttribute("data-phase") ?? null');
  }

  /**
   * Plays one shot as a player would, with real pointer input on the court: press, pull down by
   * `share` of the longest pull, wait for the needle to come within `tolerance` of the target,
   * release. Resolves when the ball is back at rest.
   */
  async shoot({ share = 1 / 3, tolerance = 4 } = {}) {
    await waitFor(async () => (await this.courtPhase()) === 'idle', 'the ball at rest');
    const area = await this.execute(`const r = document.querySelector('[data-testid=play-area]').getBoundingClientRect();
      const n = (id) => Number((document.querySelector('[data-testid=' + id + ']')?.textContent ?? '').replace(/\\D/g, ''));
      return { x: r.x, y: r.y, width: r.width, height: r.height, target: n('target-sign') };`);
    const maxPull = Math.min(0.24 * area.height, 0.22 * area.width);
    const x = Math.round(area.x + area.width * 0.25);
    const y = Math.round(area.y + area.height * 0.3);
    await this.pointer(
      { type: 'pointerMove', duration: 0, origin: 'viewport', x, y },
      { type: 'pointerDown', button: 0 },
      { type: 'pointerMove', duration: 60, origin: 'viewport', x, y: Math.round(y + share * maxPull) },
    );
    await waitFor(async () => {
      const gauge = await this.execute('return Number(document.querySelector("[data-testid=gauge-readout]").textContent.replace(/\\D/g, ""))');
      return Math.abs(gauge - area.target) <= tolerance;
    }, 'the needle near the target', 15000);
    await this.pointer({ type: 'pointerUp', button: 0 });
    await waitFor(async () => (await this.courtPhase()) !== 'aim', 'the release');
    await waitFor(async () => ['idle', null].includes(await this.courtPhase()), 'the ball back at rest', 15000);
  }

  /**
   * Presses on the court's ball and pulls it down by `share` of the longest pull, with pointer
   * input from the X server as a mouse gives it (after WebDriver's own right button the page gets
   * no pointer events), and waits for the aim.
   */
  async xAim(share = 0.3) {
    await waitFor(async () => (await this.courtPhase()) === 'idle', 'the ball at rest');
    const area = await this.execute(`const r = document.querySelector('[data-testid=play-area]').getBoundingClientRect();
      return { x: r.x + window.screenX, y: r.y + window.screenY, width: r.width, height: r.height };`);
    // Clear of the ball's name and the training camp's panel: a press anywhere on the court aims.
    const grab = { x: Math.round(area.x + area.width * 0.4), y: Math.round(area.y + area.height * 0.45) };
    const pull = Math.round(share * Math.min(0.24 * area.height, 0.22 * area.width));
    await xdotool('mousemove', grab.x, grab.y, 'mousedown', 1,
      ...[1, 2, 3, 4].flatMap((i) => ['sleep', 0.03, 'mousemove', grab.x, grab.y + Math.round((pull * i) / 4)]));
    await waitFor(async () => (await this.courtPhase()) === 'aim', 'the aimed ball');
  }

  /** The needle's reading and the target's, while aiming. */
  gauge() {
    return this.execute(`const n = (id) => Number((document.querySelector('[data-testid=' + id + ']')?.textContent ?? '').replace(/\\D/g, ''));
      return { needle: n('gauge-readout'), target: n('target-sign') };`);
  }

  /** Clicks the first element that matches `css`. */
  async click(css) {
    const found = await this.request('POST', `/session/${this.id}/element`, { using: 'css selector', value: css });
    await this.request('POST', `/session/${this.id}/element/${Object.values(found)[0]}/click`, {});
  }

  /** Presses and releases one key on the keyboard; Escape unless told. */
  press(key = '\uE00C') {
    return this.request('POST', `/session/${this.id}/actions`, {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: key }, { type: 'keyUp', value: key }] }],
    });
  }

  /** Runs one of the application's actions, as the tray or a desktop shell does. */
  action(name) {
    return run('gapplication', ['action', 'com.hoopsweep.installer', name], { env: this.env });
  }

  pageHas(text) {
    return this.execute('return document.body.textContent.includes(arguments[0])', [text]);
  }

  /** The paths the host lists as targets. */
  async listed() {
    return (await this.invoke('get_target_files_info')).value.map((f) => f.path);
  }

  /** What the court shows: the file on the ball ("name.ext" or null), the queue's chips, the bin's count. */
  court() {
    return this.execute(`const text = (css) => document.querySelector(css)?.textContent ?? null;
      return {
        ball: text('[data-testid=name-chip] .truncate'),
        queue: [...document.querySelectorAll('[data-testid=queue-chip]')].map((c) => c.textContent),
        binned: Number((text('[data-testid=bin]') ?? '').replace(/\\D/g, '')),
      };`);
  }

  /**
   * Shoots with real pointer input until a shot is made, and resolves with the file that was on
   * the ball for it. A made shot is one the court counted into its bin.
   */
  async dunkOne({ shots = 10 } = {}) {
    for (let i = 0; i < shots; i++) {
      const before = await this.court();
      await this.shoot();
      if ((await this.court()).binned > before.binned) return before.ball;
    }
    throw new Error(`no shot made in ${shots} tries`);
  }

  /** The program's processes: the host and the web engine's helpers it started. */
  async processes() {
    const rows = [];
    for (const name of readdirSync('/proc')) {
      if (!/^\d+$/.test(name)) continue;
      try {
        const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
        const [, comm, rest] = /^\d+ \((.*)\) (.*)$/s.exec(stat);
        rows.push({ pid: Number(name), ppid: Number(rest.split(' ')[1]), comm });
      } catch {}
    }
    const ours = new Set([this.driver.pid]);
    for (let grown = true; grown;) {
      grown = false;
      for (const r of rows) if (ours.has(r.ppid) && !ours.has(r.pid)) ours.add(r.pid), (grown = true);
    }
    ours.delete(this.driver.pid);
    return rows.filter((r) => ours.has(r.pid));
  }

  /** Proportional set size of the program's processes, in MiB. */
  pssMiB() {
    return this.memoryMiB('Pss');
  }

  /** One line of the program's processes' memory summaries (Pss, Anonymous…), added up, in MiB. */
  async memoryMiB(field) {
    let kb = 0;
    for (const p of await this.processes()) {
      try {
        kb += Number(new RegExp(`^${field}:\\s+(\\d+)`, 'm').exec(readFileSync(`/proc/${p.pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0);
      } catch {}
    }
    return kb / 1024;
  }

  /** The process id of the page's web process, while there is one. */
  async webProcess() {
    return (await this.processes()).find((p) => p.comm.startsWith('WebKitWebProc'))?.pid;
  }

  /**
   * Hands one file over as the file manager does and resolves with the time from the second
   * instance's start to the first animation frame whose page shows that file on the ball.
   */
  async timeToCourt(path, name) {
    await this.execute(`window.__shownAt = null;
      const want = arguments[0];
      const observer = new MutationObserver(() => {
        if ((document.querySelector('[data-testid=name-chip] .truncate')?.textContent ?? '') !== want) return;
        observer.disconnect();
        requestAnimationFrame(() => { window.__shownAt = performance.timeOrigin + performance.now(); });
      });
      observer.observe(document.body, { subtree: true, childList: true, characterData: true });
      return true;`, [name]);
    const started = performance.timeOrigin + performance.now();
    await new Promise((r) => spawn(binary, [path], { env: this.env, stdio: 'ignore' }).on('exit', r));
    const at = await waitFor(() => this.execute('return window.__shownAt'), `${name} on the ball`);
    return at - started;
  }

  /** CPU time of the program's processes so far, in seconds. */
  async cpuSeconds() {
    let ticks = 0;
    for (const p of await this.processes()) {
      try {
        const fields = readFileSync(`/proc/${p.pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
        ticks += Number(fields[11]) + Number(fields[12]);
      } catch {}
    }
    return ticks / 100;
  }

  /** X window facts of the overlay: mapped, fullscreen, above, place and size. */
  async window() {
    const { stdout: list } = await run('xwininfo', ['-root', '-tree']);
    const id = list.split('\n').map((l) => /^\s*(0x[0-9a-f]+) "Hoopsweep":/.exec(l)?.[1]).find(Boolean);
    if (!id) return null;
    const { stdout: info } = await run('xwininfo', ['-id', id]);
    const { stdout: props } = await run('xprop', ['-id', id, '_NET_WM_STATE']);
    return {
      id,
      mapped: /Map State: IsViewable/.test(info),
      x: Number(/Absolute upper-left X:\s+(-?\d+)/.exec(info)?.[1]),
      y: Number(/Absolute upper-left Y:\s+(-?\d+)/.exec(info)?.[1]),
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

/** Pointer and key input from the X server. */
export function xdotool(...steps) {
  return run('xdotool', steps.map(String));
}

/** The solid colour the desktop tests paint the root window with. */
export const desktopColour = { css: '#2a7a3a', rgb: [0x2a, 0x7a, 0x3a] };

/** The composited screen as raw RGB, read from the root window. */
export async function screen() {
  const { stdout: info } = await run('xwininfo', ['-root']);
  const width = Number(/Width: (\d+)/.exec(info)[1]);
  const height = Number(/Height: (\d+)/.exec(info)[1]);
  const { stdout: rgb } = await run('import', ['-window', 'root', '-depth', '8', 'rgb:-'], {
    encoding: 'buffer',
    maxBuffer: width * height * 3 + 4096,
  });
  return { width, height, rgb };
}

/** Pixels farther than `tolerance` from the desktop colour in any channel, and where they are. */
export function offDesktop({ width, rgb }, tolerance = 2) {
  const [r, g, b] = desktopColour.rgb;
  let count = 0;
  const box = { left: Infinity, top: Infinity, right: -1, bottom: -1 };
  for (let i = 0; i < rgb.length; i += 3) {
    if (Math.abs(rgb[i] - r) <= tolerance && Math.abs(rgb[i + 1] - g) <= tolerance && Math.abs(rgb[i + 2] - b) <= tolerance) continue;
    count++;
    const x = (i / 3) % width;
    const y = Math.floor(i / 3 / width);
    box.left = Math.min(box.left, x);
    box.top = Math.min(box.top, y);
    box.right = Math.max(box.right, x);
    box.bottom = Math.max(box.bottom, y);
  }
  return { count, box };
}

/** Paints the root window in the desktop colour; resolves once the screen shows it. */
export async function solidDesktop() {
  // The compositor takes a new root picture on a later change only: set it until it shows.
  await waitFor(async () => {
    await run('hsetroot', ['-solid', desktopColour.css]);
    return offDesktop(await screen()).count === 0;
  }, 'a solid desktop colour');
}

/** Saves a picture of the whole screen in the temporary folder; resolves with its path. */
export async function saveScreen(name) {
  const shot = join(tmpdir(), `hoopsweep-${name}-${Date.now()}.png`);
  await run('import', ['-window', 'root', shot]).catch(() => {});
  return shot;
}

/** The names of the items in the user's trash. */
export function trashed(env) {
  const files = join(env.XDG_DATA_HOME, 'Trash', 'files');
  return existsSync(files) ? readdirSync(files).sort() : [];
}

/**
 * Removes a test's folder. Desktop helpers the session bus started for the program (the file
 * metadata store) may still be writing in a fresh home for a moment, so a folder that refills
 * while it is removed is tried again.
 */
export async function cleanup(dir) {
  await rm(dir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
}
