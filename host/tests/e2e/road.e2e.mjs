// The road of one dunk in the real window, as a new user walks it: install, warm up, play with
// real pointer input, select more files, train in free mode. Runs with no notification daemon
// and no tray host on the bus, as a bare session has.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { Session, freshUser, cleanup, trashed, waitFor } from './desktop.mjs';

const run = promisify(execFile);

test('install, warm up, dunk for real, select again, train: one user, one program', async () => {
  const user = await freshUser();
  const documents = join(user.home, 'Documents');
  mkdirSync(documents, { recursive: true });
  mkdirSync(user.env.XDG_CONFIG_HOME, { recursive: true });
  writeFileSync(join(user.env.XDG_CONFIG_HOME, 'user-dirs.dirs'), 'XDG_DOCUMENTS_DIR="$HOME/Documents"\n');
  const s = await Session.start({ env: user.env });
  try {
    // 1. First run: the installation screen, the box ticked, installed.
    await waitFor(() => s.pageHas('Installation de'), 'the installation screen');
    await s.click('#terms');
    await s.click('button:not(:disabled):last-of-type');
    await waitFor(async () => (await s.invoke('get_app_status')).value.is_installed, 'the installation');
    const data = user.env.XDG_DATA_HOME;
    const written = [
      join(data, 'nautilus/scripts/Dunk it 🏀'),
      join(data, 'kio/servicemenus/hoopsweep-dunk.desktop'),
      join(data, 'nemo/actions/hoopsweep-dunk.nemo_action'),
      join(user.env.XDG_CONFIG_HOME, 'autostart/hoopsweep.desktop'),
      join(documents, 'Dunk_Me_1.tmp'),
      join(documents, 'Dunk_Me_2.tmp'),
    ];
    // The settings record the installation before the warm-up files are made: the command's
    // last steps may still be under way.
    let missing = written;
    try {
      await waitFor(() => (missing = written.filter((p) => !existsSync(p))).length === 0, 'what the installation writes');
    } catch {
      assert.deepEqual(missing, [], 'what the installation did not write');
    }
    assert.equal(readFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep/settings.json'), 'utf8'), '{"is_installed":true,"is_onboarded":false}');

    // 2. The warm-up files arrive as the file manager brings them: two balls under the banner.
    await run(join(data, 'nautilus/scripts/Dunk it 🏀'), ['Dunk_Me_1.tmp', 'Dunk_Me_2.tmp'], { cwd: documents, env: s.env });
    await waitFor(async () => (await s.listed()).length === 2, 'both warm-up files listed');
    await waitFor(() => s.pageHas('Échauffement : Dunker les fichiers temporaires'), 'the warm-up banner');
    await waitFor(
      () => s.execute('return [...document.querySelectorAll("[data-testid=queue-chip]")].filter((c) => c.textContent.startsWith("Dunk_Me_")).length === 2'),
      'two balls on the court',
    );
    assert.ok((await s.window()).fullscreen);

    // 3. Play until one ball is made; it lands in the trash, the warm-up ends, the overlay hides.
    const trash = join(data, 'Trash');
    const dunked = await s.dunkOne();
    assert.match(dunked, /^Dunk_Me_[12]\.tmp$/);
    await waitFor(() => trashed(s.env).length === 1, 'a warm-up file in the trash');
    assert.deepEqual(trashed(s.env), [dunked]);
    assert.equal(existsSync(join(documents, dunked)), false);
    assert.match(readFileSync(join(trash, 'info', `${dunked}.trashinfo`), 'utf8'), new RegExp(`^\\[Trash Info\\]\\nPath=${documents}/${dunked}\\nDeletionDate=`));
    await waitFor(() => s.pageHas('ÉCHAUFFEMENT TERMINÉ'), 'the done banner');
    const bannerSeen = Date.now();
    assert.equal((await s.window()).mapped, true);
    await waitFor(async () => (await s.invoke('get_app_status')).value.is_onboarded, 'onboarding recorded');
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden after the warm-up', 10000);
    console.log(`road: overlay hidden ${Date.now() - bannerSeen} ms after the done banner showed`);
    assert.deepEqual(await s.listed(), []);

    // 4. A new selection starts a fresh list; one made while the overlay is up joins it.
    const [a, b, c] = ['alpha.txt', 'beta.txt', 'gamma.txt'].map((n) => {
      writeFileSync(join(user.home, n), n);
      return join(user.home, n);
    });
    await s.secondInstance(a);
    await waitFor(async () => (await s.window())?.mapped, 'the overlay up again');
    await s.secondInstance(b);
    await waitFor(async () => (await s.listed()).length === 2, 'the second file appended');
    assert.deepEqual(await s.listed(), [a, b]);
    await s.invoke('close_overlay');
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay closed');
    await s.secondInstance(c);
    await waitFor(async () => (await s.window())?.mapped, 'the overlay up for the new selection');
    assert.deepEqual(await s.listed(), [c]);

    // 5. Free mode from the application's action: training level 1; Escape leaves it everywhere.
    await s.record('hoopsweep:free_mode_changed');
    await s.action('toggle-free');
    await waitFor(() => s.pageHas('Niveau 1'), 'training level 1');
    assert.deepEqual(await s.invoke('get_free_mode'), { ok: true, value: true });
    await s.press();
    await waitFor(async () => (await s.invoke('get_free_mode')).value === false, 'free mode off in the host');
    await waitFor(async () => !(await s.pageHas('Niveau 1')), 'free mode off in the page');
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden by Escape');
    assert.deepEqual(await s.listed(), []);
    assert.equal(readFileSync(c, 'utf8'), 'gamma.txt');
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});
