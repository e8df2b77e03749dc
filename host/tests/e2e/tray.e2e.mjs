// The notification-area icon driven the way a panel drives it, over D-Bus.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { Session, freshUser, cleanup, waitFor, binary, collect } from './desktop.mjs';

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
  const lines = collect(child);
  const next = async (key) => {
    const at = await waitFor(() => {
      const i = lines.findIndex((l) => key in JSON.parse(l));
      return i >= 0 && i + 1;
    }, key);
    return JSON.parse(lines.splice(at - 1, 1)[0])[key];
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

// A real panel: xfce4-panel with its notification area alone, at the top of the screen.
const panelConfig = `<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
`;

const xdotool = (...args) => run('xdotool', args.map(String));

/** Visible windows of an X class, with their geometry. */
async function windowsOf(className) {
  let ids = '';
  try {
    ({ stdout: ids } = await run('xdotool', ['search', '--onlyvisible', '--class', className]));
  } catch {
    return [];
  }
  const windows = [];
  for (const id of ids.split('\n').filter(Boolean)) {
    const { stdout } = await run('xdotool', ['getwindowgeometry', id]);
    const [, x, y] = /Position: (-?\d+),(-?\d+)/.exec(stdout);
    const [, width, height] = /Geometry: (\d+)x(\d+)/.exec(stdout);
    windows.push({ id, x: +x, y: +y, width: +width, height: +height });
  }
  return windows;
}

/** The open menus of the notification area, drawn by the panel's plugin process below the bar. */
async function openMenus(bar) {
  return (await windowsOf('wrapper-2.0')).filter((w) => w.y >= bar.y + bar.height && w.width > 20);
}

/** The notification area's items as the panel's own watcher lists them. */
async function panelItems(env) {
  const { stdout } = await run(
    'gdbus',
    ['call', '--session', '--dest', 'org.kde.StatusNotifierWatcher', '--object-path', '/StatusNotifierWatcher',
      '--method', 'org.freedesktop.DBus.Properties.Get', 'org.kde.StatusNotifierWatcher', 'RegisteredStatusNotifierItems'],
    { env },
  );
  return stdout;
}

test('in a real xfce4-panel: pointing at "Paramètres ⚙️" opens its submenu and nothing else', async () => {
  const user = await freshUser();
  const channels = join(user.env.XDG_CONFIG_HOME, 'xfce4/xfconf/xfce-perchannel-xml');
  mkdirSync(channels, { recursive: true });
  writeFileSync(join(channels, 'xfce4-panel.xml'), panelConfig);
  // The panel's settings daemon starts on the test's bus, with this user's configuration.
  const s = await Session.start({ env: user.env });
  let panel;
  try {
    panel = spawn('xfce4-panel', [], { env: s.env, stdio: 'ignore' });
    await waitFor(async () => (await panelItems(s.env)).includes('/org/ayatana/NotificationItem/main_tray'), 'the icon in the panel');
    const [bar] = await waitFor(async () => (await windowsOf('xfce4-panel')).filter((w) => w.width > 100), 'the panel');

    await s.invoke('close_overlay');
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden');

    // Left click: the menu. Pointing at its first entry: the submenu, through the item's D-Bus menu.
    const icon = { x: bar.x + 12, y: bar.y + Math.round(bar.height / 2) };
    await xdotool('mousemove', icon.x, icon.y, 'click', 1);
    const [menu] = await waitFor(async () => {
      const menus = await openMenus(bar);
      return menus.length === 1 && menus;
    }, 'the menu');
    await xdotool('mousemove', menu.x + 50, menu.y + 10);
    await xdotool('mousemove', menu.x + 60, menu.y + 14);
    await waitFor(async () => (await openMenus(bar)).length === 2, 'the submenu');
    // A click on "Paramètres ⚙️" itself keeps its submenu open.
    await xdotool('click', 1);
    assert.equal(await mappedWithin(s, 1500), false, 'the overlay stays hidden while the submenu opens');
    assert.equal((await openMenus(bar)).length, 2);

    // Into the submenu and onto the training camp.
    await s.record('hoopsweep:free_mode_changed');
    await xdotool('key', 'Right', 'Return');
    await waitFor(async () => (await s.seen('hoopsweep:free_mode_changed')).length === 1, 'free mode turned on');
    await waitFor(async () => {
      const w = await s.window();
      return w?.mapped && w.fullscreen;
    }, 'the training camp in fullscreen');

    // The middle click brings the hidden overlay back.
    await s.invoke('close_overlay');
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden again');
    await xdotool('mousemove', icon.x, icon.y, 'click', 2);
    await waitFor(async () => (await s.window())?.mapped, 'the overlay shown by the middle click');
    assert.deepEqual(await s.seen('hoopsweep:free_mode_changed'), [true]);

    // "Quitter Hoopsweep" from the menu, once the fullscreen overlay is out of the panel's way.
    await s.invoke('close_overlay');
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden once more');
    await xdotool('mousemove', icon.x, icon.y, 'click', 1);
    await waitFor(async () => (await openMenus(bar)).length === 1, 'the menu again');
    await xdotool('key', 'Down', 'Down', 'Return');
    await waitFor(async () => !(await onTheBus(s.env)), 'the program gone after "Quitter Hoopsweep"');
  } finally {
    panel?.kill();
    await s.close();
    await cleanup(user.home);
  }
});
