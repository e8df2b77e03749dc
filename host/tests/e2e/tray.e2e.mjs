// The notification-area icon driven the way a panel drives it, over D-Bus.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { dirname, join } from 'node:path';
import { Session, freshUser, cleanup, waitFor, binary } from './desktop.mjs';

const run = promisify(execFile);

/** True while the program holds its name on the session bus. */
async function onTheBus(env) {
  const { stdout } = await run(
    'gdbus',
    ['call', '--session', '--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus',
      '--method', 'org.freedesktop.DBus.NameHasOwner', 'com.hoopsweep.installer'],
    { env },
  );
  return stdout.includes('true');
}

/** A stand-in tray host: commands in, one JSON object per line out. */
function trayHost(env) {
  const child = spawn(join(dirname(binary), 'host/tests/gtk/fake_watcher'), [], { env, stdio: ['pipe', 'pipe', 'ignore'] });
  const lines = [];
  let partial = '';
  child.stdout.on('data', (d) => {
    partial += d;
    const parts = partial.split('\n');
    partial = parts.pop();
    lines.push(...parts.map((l) => JSON.parse(l)));
  });
  const next = async (key) => {
    const found = await waitFor(() => lines.find((j) => key in j), key);
    lines.splice(lines.indexOf(found), 1);
    return found[key];
  };
  return {
    child,
    next,
    /** Sends one command and waits until the program has answered it. */
    async send(command) {
      child.stdin.write(`${command}\n`);
      if (command !== 'layout') assert.equal(await next('done'), command);
    },
  };
}

/**
 * Whether anything maps the overlay within a short while. A panel's calls are answered after
 * the program's handlers ran, so a window they showed is on its way by then; the window
 * manager still takes a moment to map it.
 */
async function mappedWithin(s, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if ((await s.window())?.mapped) return true;
    await new Promise((r) => setTimeout(r, 50));
  }
  return false;
}

test('a panel opening the menus changes nothing; each choice and the middle click do their one thing', async () => {
  const user = await freshUser();
  const s = await Session.start({ env: user.env });
  const host = trayHost(s.env);
  try {
    await host.next('registered');
    await host.send('layout');
    const root = await host.next('layout');
    const [settings, quit] = root.children;
    const [camp] = settings.children;
    assert.equal(settings.label, 'Paramètres ⚙️');
    assert.equal(settings['children-display'], 'submenu');
    assert.equal(camp.label, "Mini-Jeu : Camp d'entraînement 🏆");

    await s.record('hoopsweep:free_mode_changed');
    await s.invoke('close_overlay');
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden');

    // Looking through the menus, several times, as a user hesitating would.
    for (let i = 0; i < 3; i++) {
      await host.send(`open ${root.id}`);
      await host.send(`open ${settings.id}`);
      await host.send(`close ${settings.id}`);
      await host.send(`close ${root.id}`);
    }
    // A click on the submenu's own entry only opens it again.
    await host.send(`open ${root.id}`);
    await host.send(`click ${settings.id}`);
    await host.send(`open ${settings.id}`);
    assert.equal(await mappedWithin(s, 1500), false, 'the overlay stays hidden while the menus open');
    assert.deepEqual(await s.seen('hoopsweep:free_mode_changed'), []);

    // The training-camp entry: free mode on, the overlay up in fullscreen, the mark set.
    await host.send(`click ${camp.id}`);
    await waitFor(async () => (await s.seen('hoopsweep:free_mode_changed')).length === 1, 'free mode turned on');
    await waitFor(async () => {
      const w = await s.window();
      return w?.mapped && w.fullscreen;
    }, 'the training camp in fullscreen');
    await host.send('layout');
    assert.equal((await host.next('layout')).children[0].children[0]['toggle-state'], 1);

    // The middle click brings the hidden overlay back, leaving free mode as it is.
    await s.invoke('close_overlay');
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden again');
    await host.send('secondary');
    await waitFor(async () => (await s.window())?.mapped, 'the overlay shown by the middle click');
    assert.deepEqual(await s.invoke('get_free_mode'), { ok: true, value: false });
    assert.deepEqual(await s.seen('hoopsweep:free_mode_changed'), [true]);

    await host.send(`click ${quit.id}`);
    await waitFor(async () => !(await onTheBus(s.env)), 'the program gone after "Quitter Hoopsweep"');
  } finally {
    host.child.kill();
    await s.close();
    await cleanup(user.home);
  }
});
