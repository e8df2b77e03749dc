// Bringing dunked files back from the trash in the real window: made shots with real pointer
// input, Ctrl+Z from the keyboard, the summary's "Tout récupérer", and what the trash refuses.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Session, freshUser, cleanup, trashed, waitFor } from './desktop.mjs';

/** Every byte value, then the name: a file whose copy would show any change. */
const contentOf = (name) => Buffer.concat([Buffer.from(Array.from({ length: 256 }, (_, i) => i)), Buffer.from(name)]);

/** An installed user with `names` written in a folder of their home, handed over as a selection. */
async function withSelection(names, fn) {
  const user = await freshUser();
  const config = join(user.env.XDG_CONFIG_HOME, 'Hoopsweep');
  mkdirSync(config, { recursive: true });
  writeFileSync(join(config, 'settings.json'), JSON.stringify({ is_installed: true, is_onboarded: true }));
  const folder = join(user.home, 'Mes fichiers');
  mkdirSync(folder, { recursive: true });
  const paths = names.map((n) => join(folder, n));
  for (const p of paths) writeFileSync(p, contentOf(p));
  const s = await Session.start({ env: user.env });
  try {
    await s.secondInstance(...paths);
    await waitFor(async () => (await s.court()).queue.length === names.length, 'the selection on the court');
    await fn(s, { folder, trash: join(user.env.XDG_DATA_HOME, 'Trash') });
  } finally {
    await s.close();
    await cleanup(user.home);
  }
}

/** Ctrl+Z from the keyboard. */
function undo(s) {
  const control = '\uE009';
  return s.request('POST', `/session/${s.id}/actions`, {
    actions: [
      {
        type: 'key',
        id: 'keyboard',
        actions: [
          { type: 'keyDown', value: control },
          { type: 'keyDown', value: 'z' },
          { type: 'keyUp', value: 'z' },
          { type: 'keyUp', value: control },
        ],
      },
    ],
  });
}

/** Makes one shot count and waits for its file in the trash; resolves with the file's name. */
async function dunk(s) {
  const name = await s.dunkOne();
  await waitFor(() => trashed(s.env).includes(name), `${name} in the trash`);
  return name;
}

/** The notices on show, as their text. */
const notices = (s) => s.execute('return [...document.querySelectorAll("[role=status]")].map((n) => n.textContent)');

test('Ctrl+Z brings the last dunked file back byte for byte, its ball first; again, the one before', () =>
  withSelection(['photo vacances.jpg', 'devis.pdf', 'notes.txt'], async (s, { folder, trash }) => {
    const first = await dunk(s);
    const second = await dunk(s);
    assert.equal(existsSync(join(folder, second)), false);

    await undo(s);
    await waitFor(() => existsSync(join(folder, second)), `${second} back in its folder`);
    assert.deepEqual(readFileSync(join(folder, second)), contentOf(join(folder, second)));
    assert.deepEqual(trashed(s.env), [first]);
    assert.deepEqual(readdirSync(join(trash, 'info')), [`${first}.trashinfo`]);
    await waitFor(async () => (await s.court()).ball === second, `${second} on the ball`);
    assert.equal((await s.court()).queue[0], second);

    await undo(s);
    await waitFor(() => existsSync(join(folder, first)), `${first} back in its folder`);
    assert.deepEqual(readFileSync(join(folder, first)), contentOf(join(folder, first)));
    assert.deepEqual(trashed(s.env), []);
    await waitFor(async () => (await s.court()).ball === first, `${first} on the ball`);

    // Nothing more to bring back: a further Ctrl+Z changes nothing.
    await undo(s);
    assert.equal((await s.court()).queue.length, 3);
    assert.deepEqual(await notices(s), []);
  }));

test('"Tout récupérer" on the summary brings back the three files of the session and says so', () =>
  withSelection(['a.txt', 'b.txt', 'c.txt'], async (s, { folder }) => {
    for (let i = 0; i < 3; i++) await dunk(s);
    assert.deepEqual(trashed(s.env), ['a.txt', 'b.txt', 'c.txt']);
    await waitFor(() => s.pageHas('↩ Tout récupérer'), 'the summary card with its button', 10000);
    await s.execute('[...document.querySelectorAll("button")].find((b) => b.textContent === "↩ Tout récupérer").click()');

    await waitFor(() => s.pageHas('3 fichiers récupérés'), 'the card saying what came back');
    for (const name of ['a.txt', 'b.txt', 'c.txt'])
      assert.deepEqual(readFileSync(join(folder, name)), contentOf(join(folder, name)));
    assert.deepEqual(trashed(s.env), []);
    // The session's count of dunks stands; nothing is left to bring back.
    assert.ok(await s.pageHas('3 fichiers supprimés'));
    assert.equal(await s.pageHas('↩ Tout récupérer'), false);
  }));

test('a file of the same name made meanwhile is never replaced: the dunked one stays in the trash', () =>
  withSelection(['rapport.odt', 'autre.odt'], async (s, { folder }) => {
    const name = await dunk(s);
    writeFileSync(join(folder, name), 'le nouveau');

    await undo(s);
    await waitFor(async () => (await notices(s)).some((n) => n.includes('Fichier non récupéré')), 'the refusal notice');
    const [notice] = (await notices(s)).filter((n) => n.includes('Fichier non récupéré'));
    assert.ok(notice.includes(`${name} n'a pas été remis en place : un élément du même nom occupe déjà sa place ; il reste dans la corbeille`), notice);
    assert.equal(readFileSync(join(folder, name), 'utf8'), 'le nouveau');
    assert.deepEqual(trashed(s.env), [name]);
    assert.deepEqual(readFileSync(join(s.env.XDG_DATA_HOME, 'Trash/files', name)), contentOf(join(folder, name)));
  }));

test('a file whose trash was emptied meanwhile is told to be gone', () =>
  withSelection(['brouillon.md', 'final.md'], async (s, { folder, trash }) => {
    const name = await dunk(s);
    rmSync(trash, { recursive: true, force: true });

    await undo(s);
    await waitFor(async () => (await notices(s)).some((n) => n.includes('Fichier non récupéré')), 'the refusal notice');
    const [notice] = (await notices(s)).filter((n) => n.includes('Fichier non récupéré'));
    assert.ok(notice.includes(`${name} n'a pas été remis en place : il n'est plus dans la corbeille`), notice);
    assert.equal(existsSync(join(folder, name)), false);
  }));

test('started from a folder with a relative name, the exact item is dunked and comes back, never its twin', async () => {
  // "notes.txt " (a trailing space) beside "notes.txt": the program is started in their folder
  // with the first as a relative name, as a launcher that runs there hands it over.
  const user = await freshUser();
  const config = join(user.env.XDG_CONFIG_HOME, 'Hoopsweep');
  mkdirSync(config, { recursive: true });
  writeFileSync(join(config, 'settings.json'), JSON.stringify({ is_installed: true, is_onboarded: true }));
  const folder = join(user.home, 'Mes fichiers');
  mkdirSync(folder, { recursive: true });
  const chosen = join(folder, 'notes.txt ');
  const twin = join(folder, 'notes.txt');
  writeFileSync(chosen, contentOf(chosen));
  writeFileSync(twin, contentOf(twin));
  const s = await Session.start({ env: user.env, args: ['notes.txt '], cwd: folder });
  try {
    await waitFor(async () => (await s.court()).queue.length === 1, 'the item on the court');
    assert.deepEqual(await s.listed(), [chosen]);
    await dunk(s);
    assert.deepEqual(trashed(s.env), ['notes.txt ']);
    assert.deepEqual(readFileSync(twin), contentOf(twin));

    await undo(s);
    await waitFor(() => existsSync(chosen), 'the item back in its folder');
    assert.deepEqual(readFileSync(chosen), contentOf(chosen));
    assert.deepEqual(trashed(s.env), []);
    assert.deepEqual(await notices(s), []);
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});
