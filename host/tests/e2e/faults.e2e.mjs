// Faults a real desktop throws at a dunk. For each: the item stays on disk byte for byte, the
// page says why, and the program goes on answering.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Session, freshUser, cleanup, waitFor } from './desktop.mjs';

const settingsFile = (user) => join(user.env.XDG_CONFIG_HOME, 'Hoopsweep', 'settings.json');

function installedUser(user) {
  mkdirSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep'), { recursive: true });
  writeFileSync(settingsFile(user), '{"is_installed":true,"is_onboarded":true}');
}

/** Collects the text of every notice the page shows, even after it has faded. */
function collectNotices(s) {
  return s.execute(`window.__notices = [];
    new MutationObserver((records) => records.forEach((r) => r.addedNodes.forEach((n) => {
      const found = n.nodeType === 1 ? (n.matches('[role=status]') ? [n] : [...n.querySelectorAll('[role=status]')]) : [];
      found.forEach((el) => window.__notices.push(el.textContent));
    }))).observe(document.body, { childList: true, subtree: true });`);
}

/** Shoots, retrying misses as a player would, until the page has shown `count` notices. */
async function playUntilNotices(s, count) {
  for (let shots = 0; shots < 12; shots++) {
    if ((await s.execute('return window.__notices.length')) >= count) break;
    await s.shoot();
  }
  await waitFor(async () => (await s.execute('return window.__notices.length')) >= count, `${count} notices`);
  return s.execute('return window.__notices');
}

function attempt(label, fn) {
  try {
    return fn();
  } catch (e) {
    console.log(`${label}: not possible here (${e.message.split('\n')[0]})`);
    return null;
  }
}

test('made shots that cannot reach the trash leave every item in place and say why', async () => {
  const user = await freshUser();
  installedUser(user);
  const bytes = (i) => `contenu ${i} \u00e9\n`.repeat(100);
  const cases = [];
  const undo = [];
  // The target vanished before the dunk.
  cases.push({ label: 'vanished', path: join(user.home, 'parti.txt'), vanish: true });
  // A system-internal tmpfs: the trash refuses it, and nothing may delete instead.
  const shm = mkdtempSync('/dev/shm/hoopsweep-');
  undo.push(() => rmSync(shm, { recursive: true, force: true }));
  cases.push({ label: 'no usable trash', path: join(shm, 'memoire.txt') });
  // A parent folder whose entries cannot change (root ignores plain permissions).
  const locked = mkdtempSync(join(tmpdir(), 'hoopsweep-locked-'));
  cases.push({ label: 'read-only parent', path: join(locked, 'verrou.txt'), after: () => execFileSync('chattr', ['+i', locked]) });
  undo.push(() => {
    attempt('chattr -i', () => execFileSync('chattr', ['-i', locked]));
    rmSync(locked, { recursive: true, force: true });
  });
  // A volume mounted read-only by the test (the trash also refuses such mounts).
  const volume = mkdtempSync(join(tmpdir(), 'hoopsweep-volume-'));
  const mounted = attempt('a read-only tmpfs mount', () => execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=1m', 'tmpfs', volume]));
  if (mounted) {
    cases.push({ label: 'read-only volume', path: join(volume, 'lecture.txt'), after: () => execFileSync('mount', ['-o', 'remount,ro', volume]) });
    undo.push(() => attempt('umount', () => execFileSync('umount', [volume])));
  }
  undo.push(() => rmSync(volume, { recursive: true, force: true }));

  cases.forEach((c, i) => writeFileSync(c.path, bytes(i)));
  const s = await Session.start({ env: user.env, args: cases.map((c) => c.path) });
  try {
    for (const c of cases) c.after?.();
    for (const c of cases) if (c.vanish) rmSync(c.path);
    await waitFor(async () => (await s.courtPhase()) === 'idle', 'the court');
    await collectNotices(s);

    const notices = await playUntilNotices(s, cases.length);
    console.log(notices.join('\n'));
    cases.forEach((c, i) => {
      const name = c.path.split('/').pop();
      const notice = notices.find((n) => n.includes(name));
      assert.ok(notice, `${c.label}: a notice names ${name}`);
      assert.match(notice, /Fichier non déplacé.*est resté sur le disque : \S/s, c.label);
      if (!c.vanish) assert.equal(readFileSync(c.path, 'utf8'), bytes(i), `${c.label}: the item is untouched`);
    });
    assert.ok(!existsSync(join(user.env.XDG_DATA_HOME, 'Trash', 'files')) || execFileSync('ls', [join(user.env.XDG_DATA_HOME, 'Trash', 'files')]).length === 0);
    // Nothing else broke.
    assert.deepEqual(await s.invoke('get_app_status'), { ok: true, value: { is_installed: true, is_onboarded: true } });
  } finally {
    await s.close();
    undo.forEach((u) => u());
    await cleanup(user.home);
  }
});

test('a trash folder that cannot be created keeps the item, and the page says why', async () => {
  const user = await freshUser();
  installedUser(user);
  writeFileSync(join(user.env.XDG_DATA_HOME, 'Trash'), 'not a folder');
  const file = join(user.home, 'rapport.pdf');
  writeFileSync(file, '%PDF-1.7 original');
  const s = await Session.start({ env: user.env, args: [file] });
  try {
    await waitFor(async () => (await s.courtPhase()) === 'idle', 'the court');
    await collectNotices(s);
    const [notice] = await playUntilNotices(s, 1);
    assert.match(notice, /rapport\.pdf est resté sur le disque : \S/);
    assert.equal(readFileSync(file, 'utf8'), '%PDF-1.7 original');
    assert.equal(readFileSync(join(user.env.XDG_DATA_HOME, 'Trash'), 'utf8'), 'not a folder');
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});

test('a script sending a path outside the list, and a settings file spoiled between commands', async () => {
  const user = await freshUser();
  installedUser(user);
  const listed = join(user.home, 'liste.txt');
  const stranger = join(user.home, 'etranger.txt');
  writeFileSync(listed, 'listed');
  writeFileSync(stranger, 'keep me');
  const s = await Session.start({ env: user.env, args: [listed] });
  try {
    for (const path of [stranger, `${listed}/.`, `${user.home}/./liste.txt`, listed.toUpperCase(), `${listed} `, '', 'liste.txt']) {
      const refused = await s.invoke('send_to_recycle_bin', { path });
      assert.equal(refused.ok, false, path);
      assert.match(refused.error, /ne fait pas partie de la sélection/, path);
    }
    assert.equal(readFileSync(stranger, 'utf8'), 'keep me');
    assert.equal(readFileSync(listed, 'utf8'), 'listed');

    const spoilers = [
      ['garbage', () => writeFileSync(settingsFile(user), '\u0000\u00ff{{{ pas du json')],
      ['truncated', () => writeFileSync(settingsFile(user), '{"is_installed":true,"is_onbo')],
      ['a folder in its place', () => {
        rmSync(settingsFile(user));
        mkdirSync(settingsFile(user));
      }],
    ];
    for (const [label, spoil] of spoilers) {
      rmSync(settingsFile(user), { recursive: true, force: true });
      writeFileSync(settingsFile(user), '{"is_installed":true,"is_onboarded":true}');
      assert.deepEqual((await s.invoke('get_app_status')).value, { is_installed: true, is_onboarded: true }, label);
      spoil();
      assert.deepEqual(await s.invoke('get_app_status'), { ok: true, value: { is_installed: false, is_onboarded: false } }, label);
      assert.deepEqual(await s.invoke('complete_onboarding'), { ok: true, value: true }, label);
      assert.deepEqual((await s.invoke('get_free_mode')).ok, true, label);
      assert.equal((await s.invoke('get_target_files_info')).value.length, 1, label);
    }
    // The page still runs its court.
    assert.equal(await s.courtPhase(), 'idle');
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});
