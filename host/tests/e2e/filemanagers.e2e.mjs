// The file managers people use, from Debian, on the virtual desktop: the user selects two items
// with awkward names, opens the context menu, picks "Dunk it 🏀", and both absolute paths reach
// the running program. The menus are read through the accessibility bus (AT-SPI) and clicked
// with the pointer, or activated through AT-SPI where the toolkit gives no screen position.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { promisify } from 'node:util';
import { Session, binary, freshUser, cleanup, waitFor } from './desktop.mjs';

const run = promisify(execFile);
const here = dirname(new URL(import.meta.url).pathname);
const xdotool = async (...args) => (await run('xdotool', args.map(String))).stdout.trim();

/** Where an entry of an open menu is, through AT-SPI; null when it does not show in time. */
async function menuEntry(env, app, name, { activate = false, seconds = 10 } = {}) {
  try {
    const { stdout } = await run('/usr/bin/python3', [join(here, 'menu_item.py'), ...(activate ? ['--activate'] : []), app, name, String(seconds)], { env });
    return JSON.parse(stdout);
  } catch {
    return null;
  }
}

const clients = [
  { name: 'Thunar', command: ['thunar'], app: 'thunar', entries: ['Dunk it 🏀'] },
  { name: 'Nemo', command: ['nemo'], app: 'nemo', entries: ['Dunk it 🏀'] },
  { name: 'Caja', command: ['caja', '--no-desktop'], app: 'caja', entries: ['Scripts', 'Dunk it 🏀'] },
  // GTK 4 gives AT-SPI no screen positions on X11: its entries are activated through AT-SPI.
  { name: 'GNOME Files', command: ['nautilus', '--new-window'], app: 'nautilus', entries: ['Scripts', 'Dunk it 🏀'], activate: true },
  // PCManFM-Qt's menus do not reach AT-SPI here: the keyboard walks up from the last entry
  // ("Properties", "Compress", then ours); the paths arriving prove the right one was taken.
  { name: 'PCManFM-Qt', command: ['pcmanfm-qt'], app: 'pcmanfm', menuKey: 'Menu', keys: ['Up', 'Up', 'Up', 'Return'] },
];

for (const client of clients) {
  test(`${client.name}: two awkward names selected, "Dunk it 🏀" from the context menu, both paths in the running program`, async () => {
    const user = await freshUser();
    mkdirSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep'), { recursive: true });
    writeFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep/settings.json'), '{"is_installed":true,"is_onboarded":true}');
    const folder = join(user.home, 'sélection');
    mkdirSync(folder);
    const files = [join(folder, "l'été à 100%.txt"), join(folder, 'prix $5 (copie).txt')];
    for (const file of files) writeFileSync(file, 'x');
    const s = await Session.start({ env: user.env });
    let manager;
    try {
      assert.deepEqual(await s.invoke('install_service'), { ok: true, value: true });
      await s.invoke('close_overlay');
      await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden');

      // The file manager as the user runs it: with the accessibility bridge.
      const env = { ...s.env, QT_ACCESSIBILITY: '1', QT_LINUX_ACCESSIBILITY_ALWAYS_ON: '1' };
      delete env.NO_AT_BRIDGE;
      manager = spawn(client.command[0], [...client.command.slice(1), folder], { env, stdio: 'ignore', detached: true });
      const window = await waitFor(async () => {
        try {
          return (await xdotool('search', '--onlyvisible', '--name', '^sélection')).split('\n')[0];
        } catch {
          return null;
        }
      }, `${client.name}'s window`, 30000);
      await xdotool('windowactivate', '--sync', window);
      // A click on an empty place of the view gives it the keyboard, as a user would.
      {
        const geometry = await xdotool('getwindowgeometry', '--shell', window);
        const g = Object.fromEntries(geometry.split('\n').map((l) => l.split('=')).map(([k, v]) => [k, Number(v)]));
        await xdotool('mousemove', g.X + Math.round(g.WIDTH * 0.75), g.Y + Math.round(g.HEIGHT * 0.75), 'click', 1);
      }
      // Both items selected, then the selection's context menu. A menu opened before the
      // selection took is the folder's own: it is closed and opened again.
      const visibleWindows = async () => (await xdotool('search', '--onlyvisible', '--pid', manager.pid, '--name', '').catch(() => '')).split('\n').filter(Boolean).length;
      const before = await visibleWindows();
      let first = null;
      await waitFor(async () => {
        await xdotool('key', 'ctrl+a');
        await xdotool('key', client.menuKey ?? 'shift+F10');
        if (client.keys) {
          // The menu is a window of its own; the keyboard walks it once it is there.
          first = await waitFor(async () => (await visibleWindows()) > before, 'the menu', 3000).catch(() => null);
        } else {
          first = await menuEntry(env, client.app, client.entries[0], { activate: client.activate, seconds: 3 });
        }
        if (!first) await xdotool('key', 'Escape');
        return first;
      }, `${client.name}'s context menu`, 30000);
      if (process.env.HOOPSWEEP_E2E_SHOTS) await run('import', ['-window', 'root', join(process.env.HOOPSWEEP_E2E_SHOTS, `${client.app}-menu.png`)]);
      if (client.keys) await xdotool('key', '--delay', '150', ...client.keys);
      for (const [i, name] of (client.keys ? [] : client.entries).entries()) {
        const entry = i === 0 ? first : await waitFor(() => menuEntry(env, client.app, name, { activate: client.activate }), `"${name}" in ${client.name}'s menu`, 30000);
        if (client.activate) continue;
        await xdotool('mousemove', entry.x + Math.round(entry.width / 2), entry.y + Math.round(entry.height / 2), 'click', 1);
      }

      await waitFor(async () => (await s.invoke('get_target_files_info')).value.length === 2, 'both items in the program', 20000);
      assert.deepEqual((await s.invoke('get_target_files_info')).value.map((f) => f.path).sort(), [...files].sort());
      assert.deepEqual(await s.invoke('take_refused_items'), { ok: true, value: [] });
      await waitFor(async () => (await s.window())?.mapped, 'the overlay up');
    } finally {
      if (process.env.HOOPSWEEP_E2E_SHOTS) await run('import', ['-window', 'root', join(process.env.HOOPSWEEP_E2E_SHOTS, `${client.app}.png`)]).catch(() => {});
      if (manager) {
        const gone = new Promise((r) => manager.once('exit', r));
        try {
          process.kill(-manager.pid);
          await gone;
        } catch {}
      }
      await s.close();
      // The file manager's helpers (metadata, thumbnails) may still write for a moment.
      await waitFor(() => cleanup(user.home).then(() => true), 'the fresh home removed', 5000);
    }
  });
}

test('an item handed over that the program cannot take is named in the overlay, with the reason', async () => {
  const user = await freshUser();
  mkdirSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep'), { recursive: true });
  writeFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep/settings.json'), '{"is_installed":true,"is_onboarded":true}');
  const kept = join(user.home, 'gardé.txt');
  writeFileSync(kept, 'x');
  // What a file manager that mangles "%" hands over for "100%.txt".
  const damaged = join(user.home, '100txt');
  const s = await Session.start({ env: user.env });
  try {
    await s.invoke('close_overlay');
    await s.secondInstance(kept, damaged);
    await waitFor(async () => (await s.invoke('get_target_files_info')).value.length === 1, 'the item it could take');
    const notice = await waitFor(
      () => s.execute('return [...document.querySelectorAll("[role=status]")].map((n) => n.textContent).join("|")'),
      'the notice',
    );
    assert.ok(notice.includes(`Élément écarté${damaged} n'a pas été pris : introuvable`), notice);
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});

/**
 * Thunar started on `folder` as the user runs it, every item selected and the selection's context
 * menu open; resolves with the process once `entry` shows in the menu (null: it never did).
 */
async function thunarMenu(env, folder, entry) {
  const manager = spawn('thunar', [folder], { env, stdio: 'ignore', detached: true });
  const window = await waitFor(async () => {
    try {
      return (await xdotool('search', '--onlyvisible', '--name', `^${folder.split('/').pop()}`)).split('\n')[0];
    } catch {
      return null;
    }
  }, "Thunar's window", 30000);
  await xdotool('windowactivate', '--sync', window);
  const geometry = await xdotool('getwindowgeometry', '--shell', window);
  const g = Object.fromEntries(geometry.split('\n').map((l) => l.split('=')).map(([k, v]) => [k, Number(v)]));
  await xdotool('mousemove', g.X + Math.round(g.WIDTH * 0.75), g.Y + Math.round(g.HEIGHT * 0.75), 'click', 1);
  const shown = await waitFor(async () => {
    await xdotool('key', 'ctrl+a');
    await xdotool('key', 'shift+F10');
    const found = await menuEntry(env, 'thunar', entry, { seconds: 3 });
    if (!found) await xdotool('key', 'Escape');
    return found;
  }, `"${entry}" in Thunar's context menu`, 30000).catch(() => null);
  return { manager, shown };
}

async function stop(manager) {
  const gone = new Promise((r) => manager.once('exit', r));
  try {
    process.kill(-manager.pid);
    await gone;
  } catch {}
}

test("Thunar with the distribution's stock actions: they stay beside \"Dunk it 🏀\" once installed, and after uninstalling", async (t) => {
  const stock = '/etc/xdg/Thunar/uca.xml';
  if (!existsSync(stock)) return t.skip(`${stock} is not there (Debian's thunar package ships it)`);
  const user = await freshUser();
  mkdirSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep'), { recursive: true });
  writeFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep/settings.json'), '{"is_installed":true,"is_onboarded":true}');
  // The stock "Open Terminal Here" is offered for folders.
  const folder = join(user.home, 'projets');
  mkdirSync(join(folder, 'dossier'), { recursive: true });
  const list = join(user.env.XDG_CONFIG_HOME, 'Thunar/uca.xml');
  const s = await Session.start({ env: user.env });
  let manager;
  try {
    assert.deepEqual(await s.invoke('install_service'), { ok: true, value: true });
    await s.invoke('close_overlay');
    // Thunar as the user runs it, with the accessibility bridge, in English.
    const env = { ...s.env, LANG: 'C.UTF-8', LANGUAGE: '', LC_ALL: '' };
    delete env.NO_AT_BRIDGE;
    const stockText = readFileSync(stock, 'utf8');
    const at = stockText.lastIndexOf('</actions>');
    const written = readFileSync(list, 'utf8');
    assert.equal(written.slice(0, at), stockText.slice(0, at), 'the stock list, byte for byte, before our action');
    assert.ok(written.slice(at).includes('<unique-id>hoopsweep-dunk</unique-id>'));

    let menu = await thunarMenu(env, folder, 'Open Terminal Here');
    manager = menu.manager;
    assert.ok(menu.shown, '"Open Terminal Here" in the menu once Hoopsweep is installed');
    assert.ok(await menuEntry(env, 'thunar', 'Dunk it 🏀', { seconds: 5 }), '"Dunk it 🏀" beside it');
    await xdotool('key', 'Escape');
    await stop(manager);
    manager = undefined;

    await run(binary, ['--uninstall'], { env: s.env });
    // Thunar gives an action without an id one and writes the list again in its own form: what is
    // left is then the user's, kept without our action; a list still the stock one, byte for
    // byte, went with it.
    if (existsSync(list)) assert.equal(readFileSync(list, 'utf8').includes('hoopsweep-dunk'), false);
    menu = await thunarMenu(env, folder, 'Open Terminal Here');
    manager = menu.manager;
    assert.ok(menu.shown, '"Open Terminal Here" still in the menu after uninstalling');
    assert.equal(await menuEntry(env, 'thunar', 'Dunk it 🏀', { seconds: 2 }), null);
  } finally {
    if (manager) await stop(manager);
    await s.close();
    await waitFor(() => cleanup(user.home).then(() => true), 'the fresh home removed', 5000);
  }
});
