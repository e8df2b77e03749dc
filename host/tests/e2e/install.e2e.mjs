// Installation, warm-up, tray actions and the installed program, in the real window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync, statSync, readdirSync, readlinkSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { Session, freshUser, cleanup, waitFor, binary, privateBus, collect } from './desktop.mjs';

const run = promisify(execFile);
const APP = 'com.hoopsweep.installer';
const fakeNotifications = join(dirname(binary), 'host/tests/gtk/fake_notifications');
const repo = resolve(dirname(new URL(import.meta.url).pathname), '../../..');

/** A fresh user whose Documents folder is declared, as a desktop session would, and who opens folders with GNOME Files. */
async function userWithDocuments() {
  const user = await freshUser();
  const documents = join(user.home, 'Documents');
  mkdirSync(documents, { recursive: true });
  mkdirSync(user.env.XDG_CONFIG_HOME, { recursive: true });
  writeFileSync(join(user.env.XDG_CONFIG_HOME, 'user-dirs.dirs'), 'XDG_DOCUMENTS_DIR="$HOME/Documents"\n');
  mkdirSync(join(user.env.XDG_DATA_HOME, 'applications'), { recursive: true });
  writeFileSync(
    join(user.env.XDG_DATA_HOME, 'applications/org.gnome.Nautilus.desktop'),
    '[Desktop Entry]\nType=Application\nName=Fichiers\nExec=true %U\nMimeType=inode/directory;\n',
  );
  writeFileSync(join(user.env.XDG_CONFIG_HOME, 'mimeapps.list'), '[Default Applications]\ninode/directory=org.gnome.Nautilus.desktop\n');
  return { ...user, documents };
}

async function element(s, css) {
  const found = await s.request('POST', `/session/${s.id}/element`, { using: 'css selector', value: css });
  return Object.values(found)[0];
}

async function click(s, css) {
  const id = await element(s, css);
  await s.request('POST', `/session/${s.id}/element/${id}/click`, {});
}

function gapplication(env, ...args) {
  return run('gapplication', args, { env });
}

test('first run: install from the installation screen, then the file manager hands the warm-up files over', async () => {
  const user = await userWithDocuments();
  const s = await Session.start({ env: user.env });
  const server = spawn(fakeNotifications, [], { env: s.env, stdio: ['ignore', 'pipe', 'ignore'] });
  try {
    const notifications = collect(server);
    await waitFor(() => notifications.includes('ready'), 'the notification server');

    await waitFor(() => s.execute('return document.body.textContent.includes("Installation de")'), 'the installation screen');
    assert.equal(await s.execute('return document.querySelector("button:disabled")?.textContent'), "Installer & Démarrer l'échauffement 🏀");
    // The Linux program words its texts for this desktop.
    const words = await s.execute('return document.body.textContent');
    assert.ok(words.includes('Utilitaire Linux de suppression sportive'));
    assert.ok(words.includes("n'écrase jamais la fonction Supprimer de votre gestionnaire de fichiers."));
    assert.ok(!words.includes('Windows'));
    await click(s, '#terms');
    await click(s, 'button:not(:disabled):last-of-type');
    await waitFor(async () => (await s.invoke('get_app_status')).value.is_installed, 'the installation');

    const data = user.env.XDG_DATA_HOME;
    const { stdout: self } = await run('readlink', ['-f', binary]);
    const exe = self.trim();
    const script = join(data, 'nautilus/scripts/Dunk it 🏀');
    assert.match(readFileSync(script, 'utf8'), new RegExp(`exec '${exe.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}' "\\$@"\n$`));
    assert.ok(statSync(script).mode & 0o100);
    assert.equal(readFileSync(join(user.env.XDG_CONFIG_HOME, 'caja/scripts/Dunk it 🏀'), 'utf8'), readFileSync(script, 'utf8').replaceAll('NAUTILUS_', 'CAJA_'));
    assert.match(readFileSync(join(data, 'kio/servicemenus/hoopsweep-dunk.desktop'), 'utf8'), /^Exec=".*\/hoopsweep" %F$/m);
    assert.match(readFileSync(join(data, 'nemo/actions/hoopsweep-dunk.nemo_action'), 'utf8'), /^Exec=".*\/hoopsweep" %F\nIcon-Name=hoopsweep$/m);
    assert.match(readFileSync(join(data, 'file-manager/actions/hoopsweep-dunk.desktop'), 'utf8'), /^Exec='.*\/hoopsweep' %F$/m);
    assert.match(readFileSync(join(user.env.XDG_CONFIG_HOME, 'Thunar/uca.xml'), 'utf8'), /<unique-id>hoopsweep-dunk<\/unique-id>\n\t<command>&apos;.*\/hoopsweep&apos; %F<\/command>/);
    assert.match(readFileSync(join(user.env.XDG_CONFIG_HOME, 'autostart/hoopsweep.desktop'), 'utf8'), /^Exec=".*\/hoopsweep" --background$/m);
    const icon = join(data, 'icons/hicolor/scalable/apps/hoopsweep.svg');
    assert.equal(readFileSync(icon, 'utf8'), readFileSync(join(repo, 'web/public/favicon.svg'), 'utf8'));
    assert.equal(
      readFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep/settings.json'), 'utf8'),
      '{"is_installed":true,"is_onboarded":false}',
    );
    assert.equal(readFileSync(join(user.documents, 'Dunk_Me_1.tmp'), 'utf8'), 'Fichier 1 temporaire Hoopsweep');
    assert.equal(readFileSync(join(user.documents, 'Dunk_Me_2.tmp'), 'utf8'), 'Fichier 2 temporaire Hoopsweep');

    await waitFor(() => notifications.length > 1, 'the warm-up notification');
    const posted = JSON.parse(notifications[1]);
    assert.equal(posted.summary, '🏀 Hoopsweep : Échauffement requis !');
    assert.equal(posted.icon, icon);
    assert.equal(
      posted.body,
      "Dans 'Documents' : faites Ctrl + Clic sur [Dunk_Me_1.tmp] et [Dunk_Me_2.tmp] puis Clic Droit -> Scripts ▸ 'Dunk it 🏀' !",
    );
    await waitFor(async () => (await s.window())?.fullscreen, 'the overlay set to fullscreen');
    assert.deepEqual(await s.invoke('get_target_files_info'), { ok: true, value: [] });

    // GNOME Files runs the script in the folder shown, with the names relative to it.
    await run(script, ['Dunk_Me_1.tmp', 'Dunk_Me_2.tmp'], { cwd: user.documents, env: s.env });
    await waitFor(async () => (await s.invoke('get_target_files_info')).value.length === 2, 'both files listed');
    assert.deepEqual(
      (await s.invoke('get_target_files_info')).value.map((f) => f.path),
      [join(user.documents, 'Dunk_Me_1.tmp'), join(user.documents, 'Dunk_Me_2.tmp')],
    );
    await waitFor(
      () => s.execute(
        'return [...document.querySelectorAll("[data-testid=queue-chip]")].filter((c) => c.textContent.startsWith("Dunk_Me_")).length === 2',
      ),
      'two balls on the court',
    );
    const win = await s.window();
    assert.ok(win.mapped && win.fullscreen);
  } finally {
    server.kill();
    await s.close();
    await cleanup(user.home);
  }
});

test('the tray actions: toggle-free twice, then show', async () => {
  const user = await freshUser();
  const s = await Session.start({ env: user.env });
  try {
    await s.record('hoopsweep:free_mode_changed');
    await s.invoke('close_overlay');
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden');

    await gapplication(s.env, 'action', APP, 'toggle-free');
    await waitFor(async () => (await s.seen('hoopsweep:free_mode_changed')).length === 1, 'the first change');
    await waitFor(async () => {
      const w = await s.window();
      return w?.mapped && w.fullscreen;
    }, 'the overlay up in fullscreen');
    assert.deepEqual(await s.invoke('get_free_mode'), { ok: true, value: true });

    await gapplication(s.env, 'action', APP, 'toggle-free');
    await waitFor(async () => (await s.seen('hoopsweep:free_mode_changed')).length === 2, 'the second change');
    assert.deepEqual(await s.seen('hoopsweep:free_mode_changed'), [true, false]);
    assert.deepEqual(await s.invoke('get_free_mode'), { ok: true, value: false });
    assert.equal((await s.window()).mapped, true);

    await s.invoke('close_overlay');
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden again');
    await gapplication(s.env, 'action', APP, 'show');
    await waitFor(async () => (await s.window())?.mapped, 'the overlay shown');
    assert.deepEqual(await s.invoke('get_free_mode'), { ok: true, value: false });
    assert.deepEqual(await s.seen('hoopsweep:free_mode_changed'), [true, false]);
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});

test('the tray icon as a tray host sees it: title, menu, check mark, choices and the middle click', async () => {
  const user = await freshUser();
  const s = await Session.start({ env: user.env });
  // The host appears after the program started, as it does when a panel restarts.
  const host = spawn(join(dirname(binary), 'host/tests/gtk/fake_watcher'), [], { env: s.env, stdio: ['pipe', 'pipe', 'ignore'] });
  const lines = collect(host);
  const next = async (key) => {
    const found = await waitFor(() => lines.map((l) => JSON.parse(l)).find((j) => key in j), key);
    lines.splice(lines.findIndex((l) => key in JSON.parse(l)), 1);
    return found[key];
  };
  const send = (command) => host.stdin.write(`${command}\n`);
  try {
    const item = await next('registered');
    assert.equal(item.Id, 'main-tray');
    assert.equal(item.Title, 'Hoopsweep 🏀 - En veille silencieuse');
    assert.equal(item.Status, 'Active');
    assert.equal(readFileSync(join(item.IconThemePath, `${item.IconName}.svg`), 'utf8'), readFileSync(join(repo, 'web/public/favicon.svg'), 'utf8'));

    const menu = async () => {
      send('layout');
      const root = await next('layout');
      return root.children.map(({ id, label, children, ...rest }) => ({
        id,
        label,
        toggle: rest['toggle-type'] ? [rest['toggle-type'], rest['toggle-state']] : undefined,
        children: children?.map((c) => ({ id: c.id, label: c.label, toggle: [c['toggle-type'], c['toggle-state']] })),
      }));
    };
    const first = await menu();
    assert.deepEqual(first.map((e) => e.label), ['Paramètres ⚙️', 'Quitter Hoopsweep']);
    assert.equal(first[0].children.length, 1);
    assert.equal(first[0].children[0].label, "Mini-Jeu : Camp d'entraînement 🏆");
    assert.deepEqual(first[0].children[0].toggle, ['checkmark', 0]);
    const check = first[0].children[0].id;

    await s.record('hoopsweep:free_mode_changed');
    await s.invoke('close_overlay');
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden');
    send(`click ${check}`);
    await waitFor(async () => (await s.seen('hoopsweep:free_mode_changed')).length === 1, 'free mode turned on');
    await waitFor(async () => {
      const w = await s.window();
      return w?.mapped && w.fullscreen;
    }, 'the training camp in fullscreen');
    assert.deepEqual((await menu())[0].children[0].toggle, ['checkmark', 1]);

    // Closing the overlay ends free mode but leaves the mark; the next choice turns it on again.
    await s.invoke('close_overlay');
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden again');
    assert.deepEqual((await menu())[0].children[0].toggle, ['checkmark', 1]);
    send('secondary');
    await next('done');
    await waitFor(async () => (await s.window())?.mapped, 'the overlay shown by the middle click');
    assert.deepEqual(await s.invoke('get_free_mode'), { ok: true, value: false });
    send(`click ${check}`);
    await waitFor(async () => (await s.seen('hoopsweep:free_mode_changed')).length === 2, 'free mode on again');
    assert.deepEqual(await s.seen('hoopsweep:free_mode_changed'), [true, true]);
    assert.deepEqual((await menu())[0].children[0].toggle, ['checkmark', 1]);

    send(`click ${first[1].id}`);
    await waitFor(async () => !(await actionsListed(s.env)), 'the program gone after "Quitter Hoopsweep"');
  } finally {
    host.kill();
    await s.close();
    await cleanup(user.home);
  }
});

function exited(child) {
  return new Promise((res) => child.once('exit', (code, signal) => res({ code, signal })));
}

/** True once the program exports its actions on the bus. */
async function actionsListed(env) {
  try {
    const { stdout } = await run(
      'gdbus',
      ['call', '--session', '--dest', APP, '--object-path', '/com/hoopsweep/installer', '--method', 'org.gtk.Actions.List'],
      { env },
    );
    return stdout.includes("'quit'");
  } catch {
    return false;
  }
}

test('quit ends the program with exit code 0', async () => {
  const user = await freshUser();
  const { bus, env } = await privateBus(user.env);
  try {
    const program = spawn(binary, ['--background'], { env, stdio: 'ignore' });
    const done = exited(program);
    await waitFor(() => actionsListed(env), 'the program on the bus');
    await gapplication(env, 'action', APP, 'quit');
    assert.deepEqual(await done, { code: 0, signal: null });
  } finally {
    bus.kill();
    await cleanup(user.home);
  }
});

test('make install: the program starts from its desktop entry; make uninstall removes exactly that', async () => {
  const user = await freshUser();
  const prefix = mkdtempSync(join(tmpdir(), 'hoopsweep prefix "q" $x-'));
  const { bus, env } = await privateBus(user.env);
  try {
    await run('scripts/install-user', [dirname(binary), 'install'], { cwd: repo, env: { ...env, PREFIX: prefix } });
    const entry = join(prefix, 'share/applications/com.hoopsweep.installer.desktop');
    assert.match(readFileSync(entry, 'utf8'), /^Exec=".*\/bin\/hoopsweep"$/m);
    await run('desktop-file-validate', [entry]);

    const launched = spawn('gio', ['launch', entry], { env, stdio: 'ignore' });
    await exited(launched);
    await waitFor(() => actionsListed(env), 'the installed program on the bus');
    // The instance on the bus is the installed copy.
    const { stdout: owner } = await run(
      'gdbus',
      ['call', '--session', '--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus',
        '--method', 'org.freedesktop.DBus.GetConnectionUnixProcessID', APP],
      { env },
    );
    const pid = /\d+/.exec(owner.replace(/^\(uint32 /, ''))[0];
    assert.equal(readlinkSync(`/proc/${pid}/exe`), join(prefix, 'lib/hoopsweep/hoopsweep'));
    await waitFor(async () => {
      const { stdout } = await run('xwininfo', ['-root', '-tree']);
      return /"Hoopsweep":/.test(stdout);
    }, 'its window');
    await gapplication(env, 'action', APP, 'quit');
    await waitFor(async () => !(await actionsListed(env)), 'the program gone');

    // Each desktop action of the entry runs the installed program, which hands it to the running instance.
    const entryText = readFileSync(entry, 'utf8');
    assert.match(entryText, /^Actions=toggle-free;show;quit;$/m);
    const action = (id) => {
      const exec = new RegExp(`\\[Desktop Action ${id}\\]\\nName=.*\\nExec="(.*)" (--action=.*)$`, 'm').exec(entryText);
      const program = exec[1].replace(/\\(.)/g, '$1').replace(/\\(.)/g, '$1');
      return exited(spawn(program, [exec[2]], { env, stdio: 'ignore' }));
    };
    await action('quit');  // nothing runs: nothing starts either
    assert.equal(await actionsListed(env), false);
    action('show');
    await waitFor(() => actionsListed(env), 'the program started by "Afficher Hoopsweep"');
    await waitFor(async () => {
      const { stdout } = await run('xwininfo', ['-root', '-tree']);
      return /"Hoopsweep":/.test(stdout);
    }, 'its window');
    await action('quit');
    await waitFor(async () => !(await actionsListed(env)), 'the program gone after "Quitter Hoopsweep"');

    const { stdout: removal } = await run('scripts/install-user', [dirname(binary), 'uninstall'], { cwd: repo, env: { ...env, PREFIX: prefix } });
    // The program's own uninstallation ran first.
    assert.match(removal, /Les réglages et vos fichiers sont conservés\./);
    const left = [];
    const walk = (dir) => {
      for (const name of readdirSync(dir, { withFileTypes: true })) {
        if (name.isDirectory()) walk(join(dir, name.name));
        else left.push(join(dir, name.name));
      }
    };
    walk(prefix);
    assert.deepEqual(left, []);
    assert.equal(existsSync(join(prefix, 'lib/hoopsweep')), false);
  } finally {
    bus.kill();
    rmSync(prefix, { recursive: true, force: true });
    await cleanup(user.home);
  }
});

test('hoopsweep --uninstall: the running program quits, what the installation wrote goes, the rest stays', async () => {
  const user = await userWithDocuments();
  // The user's own Thunar actions, as Thunar writes them.
  const thunar = join(user.env.XDG_CONFIG_HOME, 'Thunar');
  mkdirSync(thunar, { recursive: true });
  const own = '<?xml version="1.0" encoding="UTF-8"?>\n<actions>\n<action>\n\t<icon>utilities-terminal</icon>\n\t<name>Terminal</name>\n\t<unique-id>1596556151588347-1</unique-id>\n\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n\t<description></description>\n\t<patterns>*</patterns>\n\t<startup-notify/>\n\t<directories/>\n</action>\n</actions>\n';
  writeFileSync(join(thunar, 'uca.xml'), own);
  const s = await Session.start({ env: user.env });
  try {
    await s.invoke('install_service');
    const data = user.env.XDG_DATA_HOME;
    const config = user.env.XDG_CONFIG_HOME;
    const written = [
      join(data, 'nautilus/scripts/Dunk it 🏀'),
      join(config, 'caja/scripts/Dunk it 🏀'),
      join(data, 'kio/servicemenus/hoopsweep-dunk.desktop'),
      join(data, 'nemo/actions/hoopsweep-dunk.nemo_action'),
      join(data, 'file-manager/actions/hoopsweep-dunk.desktop'),
      join(config, 'autostart/hoopsweep.desktop'),
      join(data, 'icons/hicolor/scalable/apps/hoopsweep.svg'),
    ];
    for (const file of written) assert.ok(existsSync(file), file);
    assert.notEqual(readFileSync(join(thunar, 'uca.xml'), 'utf8'), own);
    // One entry changed by the user since: it is theirs now.
    const nemo = join(data, 'nemo/actions/hoopsweep-dunk.nemo_action');
    writeFileSync(nemo, readFileSync(nemo, 'utf8').replace('Selection=notnone', 'Selection=single'));

    const { stdout } = await run(binary, ['--uninstall'], { env: s.env });
    assert.ok(!(await onTheBus(s.env)), 'the running program has quit');
    assert.match(stdout, /^Hoopsweep est en cours d'exécution : il est prié de quitter\.\nHoopsweep est désinstallé\.\n/);
    for (const file of written.filter((f) => f !== nemo)) {
      assert.ok(!existsSync(file), file);
      assert.ok(stdout.includes(`  - ${file}\n`), file);
    }
    assert.ok(stdout.includes(`Laissé en place (modifié depuis l'installation) :\n  - ${nemo}\n`));
    assert.ok(stdout.includes(`  - ${join(thunar, 'uca.xml')} (action « Dunk it 🏀 »)\n`));
    assert.equal(readFileSync(join(thunar, 'uca.xml'), 'utf8'), own);
    assert.ok(existsSync(nemo));
    // The settings and the user's files stay.
    assert.equal(readFileSync(join(config, 'Hoopsweep/settings.json'), 'utf8'), '{"is_installed":true,"is_onboarded":false}');
    assert.ok(existsSync(join(user.documents, 'Dunk_Me_1.tmp')));

    // Nothing left of ours: a second run says so.
    const again = await run(binary, ['--uninstall'], { env: s.env });
    assert.match(again.stdout, /^Hoopsweep est désinstallé\.\n\nLaissé en place/);
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});

async function onTheBus(env) {
  const { stdout } = await run(
    'gdbus',
    ['call', '--session', '--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus',
      '--method', 'org.freedesktop.DBus.NameHasOwner', APP],
    { env },
  );
  return stdout.includes('true');
}

test('a real notification daemon (dunst) shows the warm-up notification with the program icon', async () => {
  const user = await userWithDocuments();
  const s = await Session.start({ env: user.env });
  const daemon = spawn('dunst', [], { env: s.env, stdio: 'ignore' });
  const dunstctl = async (...args) => (await run('dunstctl', args, { env: s.env })).stdout.trim();
  try {
    await waitFor(async () => (await dunstctl('is-paused')) === 'false', 'dunst on the bus');
    assert.deepEqual(await s.invoke('install_service'), { ok: true, value: true });
    await waitFor(async () => (await dunstctl('count', 'displayed')) === '1', 'the notification on screen');
    if (process.env.HOOPSWEEP_E2E_SHOTS) await run('import', ['-window', 'root', join(process.env.HOOPSWEEP_E2E_SHOTS, 'dunst.png')]);
    await dunstctl('close');
    const history = JSON.parse(await dunstctl('history')).data[0];
    assert.equal(history.length, 1);
    assert.equal(history[0].summary.data, '🏀 Hoopsweep : Échauffement requis !');
    // dunst reads markup: the body went escaped, and reads back as the text.
    const entities = { '&apos;': "'", '&gt;': '>', '&lt;': '<', '&quot;': '"', '&amp;': '&' };
    assert.equal(
      history[0].body.data.replace(/&[a-z]+;/g, (e) => entities[e] ?? e),
      "Dans 'Documents' : faites Ctrl + Clic sur [Dunk_Me_1.tmp] et [Dunk_Me_2.tmp] puis Clic Droit -> Scripts ▸ 'Dunk it 🏀' !",
    );
    const icon = join(user.env.XDG_DATA_HOME, 'icons/hicolor/scalable/apps/hoopsweep.svg');
    assert.equal(history[0].icon_path.data, icon);
    assert.equal(readFileSync(icon, 'utf8'), readFileSync(join(repo, 'web/public/favicon.svg'), 'utf8'));
  } finally {
    daemon.kill();
    await s.close();
    await cleanup(user.home);
  }
});

test('a warm-up that cannot write its files: installed all the same, and the screen names the folder', async () => {
  const user = await userWithDocuments();
  // Something the user keeps where the second file would go.
  mkdirSync(join(user.documents, 'Dunk_Me_2.tmp', 'à moi'), { recursive: true });
  const s = await Session.start({ env: user.env });
  try {
    await waitFor(() => s.pageHas('Installation de'), 'the installation screen');
    await click(s, '#terms');
    await click(s, 'button:not(:disabled):last-of-type');
    const notice = await waitFor(() => s.execute('return document.querySelector("[role=status]")?.textContent ?? null'), 'the notice');
    assert.ok(notice.startsWith(`Hoopsweep est installé, mais les fichiers d'échauffement n'ont pas pu être écrits dans « ${user.documents} » (`), notice);
    assert.equal(await s.execute('return document.querySelector("[role=alert]")'), null);
    assert.equal((await s.invoke('get_app_status')).value.is_installed, true);
    assert.ok(existsSync(join(user.documents, 'Dunk_Me_2.tmp', 'à moi')));
    assert.ok(existsSync(join(user.env.XDG_CONFIG_HOME, 'autostart/hoopsweep.desktop')));

    await click(s, 'button:last-of-type');
    await waitFor(async () => (await s.courtPhase()) !== null, 'the court');
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});

test('a Documents folder the desktop names but that is not there: the warm-up goes to the Desktop', async () => {
  const user = await userWithDocuments();
  rmSync(user.documents, { recursive: true });
  const desktop = join(user.home, 'Bureau');
  mkdirSync(desktop);
  writeFileSync(
    join(user.env.XDG_CONFIG_HOME, 'user-dirs.dirs'),
    'XDG_DOCUMENTS_DIR="$HOME/Documents"\nXDG_DESKTOP_DIR="$HOME/Bureau"\n',
  );
  const s = await Session.start({ env: user.env });
  const server = spawn(fakeNotifications, [], { env: s.env, stdio: ['ignore', 'pipe', 'ignore'] });
  try {
    const notifications = collect(server);
    await waitFor(() => notifications.includes('ready'), 'the notification server');
    assert.deepEqual(await s.invoke('install_service'), { ok: true, value: true });
    assert.equal(readFileSync(join(desktop, 'Dunk_Me_1.tmp'), 'utf8'), 'Fichier 1 temporaire Hoopsweep');
    assert.equal(existsSync(user.documents), false);
    await waitFor(() => notifications.length > 1, 'the warm-up notification');
    assert.ok(JSON.parse(notifications[1]).body.startsWith("Dans 'Bureau' : "));
  } finally {
    server.kill();
    await s.close();
    await cleanup(user.home);
  }
});
