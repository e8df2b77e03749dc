// Focus under focus-stealing prevention: a second instance hands its activation token to the
// running instance, which brings the overlay up with it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { promisify } from 'node:util';
import { Session, freshUser, cleanup, waitFor, binary } from './desktop.mjs';

const run = promisify(execFile);
const xdotool = async (...args) => (await run('xdotool', args.map(String))).stdout.trim();

/** A window standing for the application the user works in; resolves with it and its clicks' times. */
async function applicationInUse(env) {
  const child = spawn(join(dirname(binary), 'host/tests/gtk/focus_probe'), [], { env, stdio: ['ignore', 'pipe', 'ignore'] });
  const lines = [];
  child.stdout.on('data', (d) => lines.push(...String(d).split('\n').filter(Boolean)));
  await waitFor(() => lines.includes('ready'), 'the application window');
  const id = await waitFor(async () => {
    try {
      return await xdotool('search', '--onlyvisible', '--name', '^focus-probe$');
    } catch {
      return null;
    }
  }, 'its window on screen');
  return {
    child,
    id: Number(id.split('\n')[0]),
    /** Clicks into it, as the user working there would; resolves with the click's server time. */
    async click() {
      const before = lines.length;
      await xdotool('mousemove', '--window', id.split('\n')[0], 100, 100, 'click', 1);
      await waitFor(() => lines.length > before, 'the click');
      return Number(lines.at(-1));
    },
  };
}

const active = async () => Number(await xdotool('getactivewindow').catch(() => '0'));

/**
 * The time a window says the user last asked for it (_NET_WM_USER_TIME, on the window or on its
 * user-time window): what a window manager that guards focus compares with the user's last
 * action elsewhere.
 */
async function userTime(id) {
  const prop = async (win, name) => (await run('xprop', ['-id', String(win), name])).stdout;
  const own = /= (\d+)/.exec(await prop(id, '_NET_WM_USER_TIME'))?.[1];
  if (own) return Number(own);
  const timeWindow = /window id \\?# (0x[0-9a-f]+)/.exec(await prop(id, '_NET_WM_USER_TIME_WINDOW'))?.[1];
  return timeWindow ? Number(/= (\d+)/.exec(await prop(timeWindow, '_NET_WM_USER_TIME'))?.[1]) : NaN;
}

test('a second instance and a desktop action hand their activation token over: the overlay is presented with it and takes the keyboard', async () => {
  const user = await freshUser();
  mkdirSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep'), { recursive: true });
  writeFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep/settings.json'), '{"is_installed":true,"is_onboarded":true}');
  const file = join(user.home, 'rapport.txt');
  writeFileSync(file, 'x');
  const s = await Session.start({ env: user.env });
  const app = await applicationInUse(s.env);
  try {
    const overlay = Number((await s.window()).id);
    for (const [how, args] of [['the file manager', [file]], ['the desktop action "Afficher Hoopsweep"', ['--action=show']]]) {
      await s.invoke('close_overlay');
      await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden');
      // The user works elsewhere, then asks for the overlay: the request is the later action.
      const worked = await app.click();
      await waitFor(async () => (await active()) === app.id, 'the application in use focused');
      const asked = worked + 1;
      await run(binary, args, { env: { ...s.env, DESKTOP_STARTUP_ID: `hoopsweep-test_TIME${asked}` } });
      await waitFor(async () => (await active()) === overlay, `the overlay focused, asked for by ${how}`);
      assert.equal(await userTime(overlay), asked, how);
      if (how !== 'the file manager') continue;
      await xdotool('key', 'Escape');
      await waitFor(async () => (await s.window())?.mapped === false, `the overlay closed by Escape (${how})`);
    }
  } finally {
    app.child.kill();
    await s.close();
    await cleanup(user.home);
  }
});
