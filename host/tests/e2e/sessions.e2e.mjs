// Several showings of the overlay in one program's life, played with real pointer input: each
// selection plays its own files, whatever the showing before it left behind.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Session, freshUser, cleanup, trashed, waitFor } from './desktop.mjs';

/** A user whose settings say `settings`, with `names` written as small files in their home. */
async function withUser(settings, names, fn) {
  const user = await freshUser();
  const config = join(user.env.XDG_CONFIG_HOME, 'Hoopsweep');
  mkdirSync(config, { recursive: true });
  writeFileSync(join(config, 'settings.json'), JSON.stringify(settings));
  const files = names.map((n) => {
    const path = join(user.home, n);
    mkdirSync(join(path, '..'), { recursive: true });
    writeFileSync(path, n);
    return path;
  });
  const s = await Session.start({ env: user.env });
  try {
    await fn(s, files, user);
  } finally {
    await s.close();
    await cleanup(user.home);
  }
}

const onboarded = { is_installed: true, is_onboarded: true };
const shown = async (s) => (await s.window())?.mapped === true;
const hidden = async (s) => (await s.window())?.mapped === false;

/** Hands `paths` over as the file manager does, and waits for the court to show `ball`. */
async function select(s, paths, ball) {
  await s.secondInstance(...paths);
  await waitFor(() => shown(s), 'the overlay up');
  await waitFor(async () => (await s.court()).ball === ball, `${ball} on the ball`);
}

/** Makes one shot count and checks that the file on the ball, and only it, went to the trash. */
async function dunkAndCheck(s, expectTrash) {
  const ball = await s.dunkOne();
  await waitFor(() => trashed(s.env).includes(ball), `${ball} in the trash`);
  assert.deepEqual(trashed(s.env), expectTrash(ball));
  return ball;
}

test('Escape with two files queued, then a selection of one: the ball carries it and a made shot moves it', () =>
  withUser(onboarded, ['a/old1.txt', 'a/old2.txt', 'b/new.txt'], async (s, [old1, old2, fresh]) => {
    await select(s, [old1, old2], 'old1.txt');
    assert.deepEqual((await s.court()).queue, ['old1.txt', 'old2.txt']);

    await s.press();
    await waitFor(() => hidden(s), 'the overlay hidden by Escape');
    assert.deepEqual(await s.listed(), []);

    await select(s, [fresh], 'new.txt');
    assert.deepEqual(await s.court(), { ball: 'new.txt', queue: ['new.txt'], binned: 0 });
    assert.equal(await dunkAndCheck(s, (ball) => [ball]), 'new.txt');
    assert.equal(existsSync(fresh), false);
    for (const kept of [old1, old2]) assert.equal(existsSync(kept), true);
  }));

test('after the warm-up, the user\'s own selection plays, without the done banner', () =>
  withUser({ is_installed: true, is_onboarded: false }, ['Documents/Dunk_Me_1.tmp', 'Documents/Dunk_Me_2.tmp', 'photo.jpg', 'devis.pdf'], async (s, [w1, w2, photo, devis]) => {
    await select(s, [w1, w2], 'Dunk_Me_1.tmp');
    await waitFor(() => s.pageHas('Échauffement : Dunker les fichiers temporaires'), 'the warm-up banner');
    const warmUp = await dunkAndCheck(s, (ball) => [ball]);
    assert.match(warmUp, /^Dunk_Me_[12]\.tmp$/);
    await waitFor(() => s.pageHas('SWISH ! ÉCHAUFFEMENT TERMINÉ'), 'the done banner');
    await waitFor(() => hidden(s), 'the overlay hidden after the warm-up', 10000);
    await waitFor(async () => !(await s.pageHas('ÉCHAUFFEMENT')), 'the done banner gone with its overlay');

    await select(s, [photo, devis], 'photo.jpg');
    assert.deepEqual(await s.court(), { ball: 'photo.jpg', queue: ['photo.jpg', 'devis.pdf'], binned: 0 });
    assert.equal(await s.pageHas('ÉCHAUFFEMENT'), false);
    // Every file of this selection can be dunked; the overlay stays up for it.
    const first = await dunkAndCheck(s, (ball) => [ball, warmUp].sort());
    const second = await dunkAndCheck(s, (ball) => [ball, first, warmUp].sort());
    assert.deepEqual([first, second].sort(), ['devis.pdf', 'photo.jpg']);
    assert.equal(await shown(s), true);
    assert.equal(await s.pageHas('ÉCHAUFFEMENT'), false);
  }));

test('closed, shown again from the tray, then a selection: the court lists what the host lists', () =>
  withUser(onboarded, ['un.txt', 'deux.txt', 'trois.txt'], async (s, [one, two, three]) => {
    await select(s, [one, two], 'un.txt');
    const first = await dunkAndCheck(s, (ball) => [ball]);
    await s.press();
    await waitFor(() => hidden(s), 'the overlay hidden by Escape');

    await s.action('show');
    await waitFor(() => shown(s), 'the overlay shown from the tray');
    assert.deepEqual(await s.listed(), []);
    assert.deepEqual(await s.court(), { ball: null, queue: [], binned: 0 });

    // Shown, so the host appends to its empty list.
    await select(s, [three], 'trois.txt');
    assert.deepEqual(await s.listed(), [three]);
    assert.deepEqual((await s.court()).queue, ['trois.txt']);
    assert.equal(await dunkAndCheck(s, (ball) => [ball, first].sort()), 'trois.txt');
    assert.equal(existsSync(first === 'un.txt' ? two : one), true);
  }));

test('the training camp turned off from the tray with no file listed: an empty court, no practice ball left', () =>
  withUser(onboarded, [], async (s) => {
    await s.action('toggle-free');
    await waitFor(() => shown(s), 'the overlay up for the camp');
    await waitFor(async () => (await s.court()).ball === "Ballon d'entraînement.🏀", 'the practice ball');

    await s.action('toggle-free');
    await waitFor(async () => (await s.invoke('get_free_mode')).value === false, 'free mode off in the host');
    await waitFor(async () => (await s.court()).ball === null, 'the practice ball gone');
    assert.deepEqual(await s.court(), { ball: null, queue: [], binned: 0 });
    assert.equal(await shown(s), true);
  }));
