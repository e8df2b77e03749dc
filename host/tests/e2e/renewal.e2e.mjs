// A hidden program gives back what its page gathered while playing: after a short while hidden,
// the page is loaded again in a new web process. Nothing the user needs goes with it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Session, freshUser, cleanup, waitFor, xdotool, trashed } from './desktop.mjs';

const RENEWAL_MS = 2500;

async function onboardedUser() {
  const user = await freshUser();
  const config = join(user.env.XDG_CONFIG_HOME, 'Hoopsweep');
  mkdirSync(config, { recursive: true });
  writeFileSync(join(config, 'settings.json'), '{"is_installed":true,"is_onboarded":true}');
  user.env = { ...user.env, HOOPSWEEP_PAGE_RENEWAL_MS: String(RENEWAL_MS) };
  return user;
}

function file(user, name) {
  const path = join(user.home, name);
  writeFileSync(path, `contenu de ${name}`);
  return path;
}

const shown = async (s) => (await s.window())?.mapped === true;
const hidden = async (s) => (await s.window())?.mapped === false;

test('after a renewal while hidden: the camp stays on, the statistics stay, and a selection plays', async () => {
  const user = await onboardedUser();
  const s = await Session.start({ env: user.env, args: ['--background'] });
  try {
    // A session played: one item dunked, the lifetime statistics written.
    await s.secondInstance(file(user, 'premier.txt'), file(user, 'second.txt'));
    await waitFor(() => shown(s), 'the overlay up');
    const dunked = await s.dunkOne();
    await waitFor(() => trashed(user.env).includes(dunked), 'the dunked file in the trash');
    const stats = await waitFor(() => s.execute("return localStorage.getItem('hoopsweep.stats.v1')"), 'the statistics');
    await s.press();
    await waitFor(() => hidden(s), 'the overlay hidden');

    // The camp switched on from the tray, then the window closed by the window manager: the
    // camp stays on while the overlay is hidden, and the page goes meanwhile.
    await s.action('toggle-free');
    await waitFor(() => shown(s), 'the camp up');
    await waitFor(() => s.pageHas('Niveau 1'), 'the camp on the page');
    const before = await s.webProcess();
    await xdotool('key', 'alt+F4');
    await waitFor(() => hidden(s), 'the camp closed by the window manager');
    await s.renewedFrom(before, RENEWAL_MS + 15000);

    assert.equal(await s.execute("return localStorage.getItem('hoopsweep.stats.v1')"), stats);
    assert.deepEqual(await s.invoke('get_free_mode'), { ok: true, value: true });
    await s.action('show');
    await waitFor(() => shown(s), 'the overlay back');
    await waitFor(() => s.pageHas('Niveau 1'), 'the camp on the renewed page');
    await s.press();
    await waitFor(() => hidden(s), 'the overlay hidden again');

    // The next selection plays on the renewed page, and a made shot bins its file.
    const next = await s.webProcess();
    await s.secondInstance(file(user, 'après.txt'));
    await waitFor(() => shown(s), 'the overlay up for the new selection');
    assert.equal(await s.webProcess(), next, 'a shown overlay is not renewed');
    await waitFor(async () => (await s.court()).ball === 'après.txt', 'the new file on the ball');
    assert.equal(await s.dunkOne(), 'après.txt');
    await waitFor(() => trashed(user.env).includes('après.txt'), 'the new file in the trash');
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});

test('a selection that arrives while the page loads again is played, not lost', async () => {
  const user = await onboardedUser();
  const s = await Session.start({ env: user.env, args: ['--background'] });
  try {
    await s.secondInstance(file(user, 'un.txt'));
    await waitFor(() => shown(s), 'the overlay up');
    await waitFor(async () => (await s.court()).ball === 'un.txt', 'the file on the ball');
    await s.press();
    await waitFor(() => hidden(s), 'the overlay hidden');
    const before = await s.webProcess();
    // Handed over the moment the old web process goes.
    await waitFor(async () => (await s.webProcess()) !== before, 'the old web process gone', RENEWAL_MS + 15000);
    await s.secondInstance(file(user, 'pendant.txt'));
    await s.reconnect();
    await waitFor(() => shown(s), 'the overlay up for it');
    await waitFor(async () => (await s.court()).ball === 'pendant.txt', 'the file on the ball of the renewed page');
    assert.deepEqual(await s.listed(), [join(user.home, 'pendant.txt')]);
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});
