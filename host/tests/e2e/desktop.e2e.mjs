import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync, readdirSync, mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { spawn, execFile } from 'node:child_process';
import { tmpdir } from 'node:os';
import { promisify } from 'node:util';
import { join } from 'node:path';
import { Session, freshUser, cleanup, waitFor } from './desktop.mjs';

const run = promisify(execFile);

async function withProgram(fn, options = {}) {
  const user = await freshUser();
  const args = options.prepare ? options.prepare(user) : [];
  const session = await Session.start({ env: user.env, args });
  try {
    await fn(session, user);
  } finally {
    await session.close();
    await cleanup(user.home);
  }
}

test('the page comes from the embedded scheme and a fresh user is neither installed nor onboarded', () =>
  withProgram(async (s) => {
    const page = await s.execute('return { href: location.href, title: document.title, icon: document.querySelector("link[rel=icon]")?.href }');
    assert.equal(page.href, 'hoopsweep://app/index.html');
    assert.equal(page.title, 'Hoopsweep — Dunk it. Delete it.');
    const icon = await s.request('POST', `/session/${s.id}/execute/async`, {
      script: 'const done = arguments[0]; fetch("hoopsweep://app/favicon.svg").then(r => r.text()).then(done, e => done(String(e)));',
      args: [],
    });
    assert.match(icon, /^<svg/);
    assert.deepEqual(await s.invoke('get_app_status'), { ok: true, value: { is_installed: false, is_onboarded: false } });
    assert.deepEqual(await s.invoke('get_free_mode'), { ok: true, value: false });
    assert.deepEqual(await s.invoke('Get_Free_Mode'), { ok: false, error: 'commande inconnue : Get_Free_Mode' });
    const win = await waitFor(() => s.window(), 'the overlay window');
    assert.equal(win.mapped, true);
    assert.equal(win.above, true);
    assert.deepEqual([win.width, win.height], [640, 520]);
  }));

test('a second instance hands its file over; the file goes to the trash once; strangers are refused', () =>
  withProgram(async (s, user) => {
    const file = join(user.home, 'rapport final.pdf');
    writeFileSync(file, 'x'.repeat(3000));
    const stranger = join(user.home, 'stranger.txt');
    writeFileSync(stranger, 'keep me');
    await s.record('hoopsweep:files_updated');

    const later = await s.secondInstance(`  "${file}" `);
    assert.equal(later.stderr, '');
    await waitFor(async () => (await s.seen('hoopsweep:files_updated')).length === 1, 'files_updated');
    assert.deepEqual(await s.seen('hoopsweep:files_updated'), [null]);
    assert.deepEqual(await s.invoke('get_target_files_info'), {
      ok: true,
      value: [{ path: file, name: 'rapport final', ext: 'pdf', size_kb: 2 }],
    });
    const win = await waitFor(async () => {
      const w = await s.window();
      return w?.mapped && w.fullscreen && w;
    }, 'a fullscreen overlay');
    assert.ok(win.width > 640 && win.height > 520);

    assert.deepEqual(await s.invoke('send_to_recycle_bin', { path: file }), { ok: true, value: true });
    const trash = join(user.env.XDG_DATA_HOME, 'Trash');
    assert.equal(existsSync(file), false);
    assert.deepEqual(readdirSync(join(trash, 'files')), ['rapport final.pdf']);
    assert.match(readFileSync(join(trash, 'info', 'rapport final.pdf.trashinfo'), 'utf8'), /^\[Trash Info\]\nPath=.*rapport%20final\.pdf\nDeletionDate=/);

    const again = await s.invoke('send_to_recycle_bin', { path: file });
    assert.equal(again.ok, false);
    assert.match(again.error, /introuvable/);

    const refused = await s.invoke('send_to_recycle_bin', { path: stranger });
    assert.equal(refused.ok, false);
    assert.match(refused.error, /ne fait pas partie de la sélection/);
    assert.equal(readFileSync(stranger, 'utf8'), 'keep me');

    // Still listed until the overlay closes; the vanished file reports a size of 1.
    assert.equal((await s.invoke('get_target_files_info')).value[0].size_kb, 1);
    await s.invoke('set_free_mode', { enabled: true });
    assert.deepEqual(await s.invoke('close_overlay'), { ok: true, value: null });
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden');
    assert.deepEqual(await s.invoke('get_target_files_info'), { ok: true, value: [] });
    assert.deepEqual(await s.invoke('get_free_mode'), { ok: true, value: false });
  }));

test('an item on a volume without a usable trash stays where it was, with a reason', () =>
  withProgram(async (s) => {
    // /dev/shm is a system-internal tmpfs: the trash refuses it, and nothing may delete instead.
    const dir = mkdtempSync('/dev/shm/hoopsweep-');
    try {
      const file = join(dir, 'precious.txt');
      writeFileSync(file, 'still here');
      await s.secondInstance(file);
      await waitFor(async () => (await s.invoke('get_target_files_info')).value.length === 1, 'the file listed');
      const result = await s.invoke('send_to_recycle_bin', { path: file });
      assert.equal(result.ok, false);
      assert.ok(result.error.length > 0);
      assert.equal(readFileSync(file, 'utf8'), 'still here');
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }));

test('an argument list with a path starts the overlay fullscreen with that file', () =>
  withProgram(
    async (s) => {
      assert.deepEqual((await s.invoke('get_target_files_info')).value.map((f) => f.name), ['start']);
      await waitFor(async () => {
        const w = await s.window();
        return w?.mapped && w.fullscreen;
      }, 'a fullscreen overlay');
    },
    {
      prepare: (user) => {
        const file = join(user.home, 'start.txt');
        writeFileSync(file, 'x');
        return ['--background', file];
      },
    },
  ));

test('the fullscreen overlay lets the desktop show through where the page draws nothing', async () => {
  // A plain coloured window stands for the desktop under the overlay.
  const backdrop = spawn('xlogo', ['-bg', '#3a6ea5', '-fg', '#3a6ea5', '-geometry', '1600x900+0+0'], { stdio: 'ignore' });
  try {
    await withProgram(
      async (s) => {
        await waitFor(async () => (await s.window())?.fullscreen, 'a fullscreen overlay');
        // Wait until the page has painted its first picture over the desktop.
        await waitFor(() => s.execute('return document.querySelector("#root").childElementCount > 0'), 'the page');
        const shot = join(tmpdir(), `hoopsweep-root-${process.pid}.png`);
        await run('import', ['-window', 'root', shot]);
        const { stdout } = await run('convert', [shot, '-crop', '1x1+30+450', '-format', '%[hex:p{0,0}]', 'info:-']);
        rmSync(shot, { force: true });
        assert.match(stdout.trim(), /^3A6EA5/i);
      },
      {
        prepare: (user) => {
          mkdirSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep'), { recursive: true });
          writeFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep', 'settings.json'), '{"is_installed":true,"is_onboarded":true}');
          const file = join(user.home, 'photo.png');
          writeFileSync(file, 'x');
          return [file];
        },
      },
    );
  } finally {
    backdrop.kill();
  }
});
