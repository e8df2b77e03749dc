// What the program makes of the user's home at start and at installation, in the real window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { Session, freshUser, cleanup, waitFor, binary } from './desktop.mjs';

const fakeNotifications = join(dirname(binary), 'host/tests/gtk/fake_notifications');
const settingsFile = (user) => join(user.env.XDG_CONFIG_HOME, 'Hoopsweep', 'settings.json');

/** Every file under `dir` whose name starts with Dunk_Me_. */
function warmUpFilesUnder(dir) {
  const found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true, recursive: true })) {
    if (entry.isFile() && entry.name.startsWith('Dunk_Me_')) found.push(join(entry.parentPath ?? entry.path, entry.name));
  }
  return found;
}

async function click(s, css) {
  const found = await s.request('POST', `/session/${s.id}/element`, { using: 'css selector', value: css });
  await s.request('POST', `/session/${s.id}/element/${Object.values(found)[0]}/click`, {});
}

const alertText = (s) => s.execute('return document.querySelector("[role=alert]")?.textContent ?? null');
const noticeText = (s) => s.execute('return document.querySelector("[role=status]")?.textContent ?? null');

test('no user-folders file and no Desktop folder: installed all the same, the screen names the folder; a later installation warms up once it exists', async () => {
  const user = await freshUser();
  const s = await Session.start({ env: user.env });
  const server = spawn(fakeNotifications, [], { env: s.env, stdio: ['ignore', 'pipe', 'ignore'] });
  const notifications = [];
  server.stdout.on('data', (d) => notifications.push(...String(d).split('\n').filter(Boolean)));
  try {
    await waitFor(() => notifications.includes('ready'), 'the notification server');
    await waitFor(() => s.execute('return document.body.textContent.includes("Installation de")'), 'the installation screen');
    await click(s, '#terms');
    await click(s, 'button:not(:disabled):last-of-type');
    // GLib names $HOME/Desktop when no folder is declared.
    const desktop = join(user.home, 'Desktop');
    await waitFor(async () => (await noticeText(s)) !== null, 'the notice on the installation screen');
    assert.equal(
      await noticeText(s),
      `Hoopsweep est installé, mais les fichiers d'échauffement n'ont pas pu être écrits dans « ${desktop} » : ce dossier n'existe pas.`,
    );
    assert.equal(await alertText(s), null);
    // The installation is recorded; no warm-up file, no notification.
    assert.equal(readFileSync(settingsFile(user), 'utf8'), '{"is_installed":true,"is_onboarded":false}');
    assert.deepEqual(warmUpFilesUnder(user.home), []);
    assert.deepEqual(notifications, ['ready']);
    await click(s, 'button:last-of-type');
    await waitFor(() => s.execute('return !document.body.textContent.includes("Installation de")'), 'the court');

    // The desktop folder GLib falls back to, created by the user: the next installation warms up there.
    mkdirSync(desktop);
    assert.deepEqual(await s.invoke('install_service'), { ok: true, value: true });
    assert.deepEqual(warmUpFilesUnder(user.home).sort(), [join(desktop, 'Dunk_Me_1.tmp'), join(desktop, 'Dunk_Me_2.tmp')]);
    await waitFor(() => notifications.length > 1, 'the warm-up notification');
    assert.match(JSON.parse(notifications[1]).body, /^Dans 'Desktop' : /);
  } finally {
    server.kill();
    await s.close();
    await cleanup(user.home);
  }
});

test('a settings file with a huge number in a member the program ignores still reads as installed', async () => {
  const user = await freshUser();
  mkdirSync(dirname(settingsFile(user)), { recursive: true });
  writeFileSync(settingsFile(user), '{"x":1e400,"is_installed":true,"is_onboarded":true}');
  const s = await Session.start({ env: user.env });
  try {
    assert.deepEqual(await s.invoke('get_app_status'), { ok: true, value: { is_installed: true, is_onboarded: true } });
    await waitFor(() => s.execute('return !!document.querySelector("[data-testid=play-area]")'), 'the court');
    assert.equal(await s.execute('return document.body.textContent.includes("Installation de")'), false);
    assert.ok(existsSync(settingsFile(user)));
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});
