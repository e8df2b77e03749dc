// The real program in a real GNOME Shell session (headless, Wayland, one 1440 × 900 monitor,
// Xwayland, the AppIndicator extension, GNOME Files open), as scripts/virtual-gnome starts it.
// Window facts, pixels, keys and clicks all come from the shell itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { Session, freshUser, cleanup, waitFor } from './desktop.mjs';
import { background, windowFacts, screenPixels, pressKey, click, indicator } from './gnome.mjs';

const run = promisify(execFile);
const skip = background ? false : 'needs a GNOME Shell session: run it through scripts/virtual-gnome';
const APP = 'com.hoopsweep.installer';

/** An installed, onboarded user with a few files to hand over. */
async function installedUser(backend) {
  const user = await freshUser();
  mkdirSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep'), { recursive: true });
  writeFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep', 'settings.json'), '{"is_installed":true,"is_onboarded":true}');
  const files = ['notes.txt', 'photo.png', 'old draft.pdf'].map((name) => {
    const path = join(user.home, name);
    writeFileSync(path, name);
    return path;
  });
  return { ...user, env: { ...user.env, GDK_BACKEND: backend }, files };
}

/** Starts the program on the shell's own bus (where the top bar hosts its icon). */
async function start(user) {
  return Session.start({ env: user.env, sessionBus: true });
}

/** Ends the program (its own quit action) and the session, before the next test takes the bus. */
async function stop(s, user) {
  const owned = async () => {
    const { stdout } = await run('gdbus', ['call', '--session', '--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus', '--method', 'org.freedesktop.DBus.NameHasOwner', APP]);
    return stdout.includes('true');
  };
  if (await owned()) await run('gapplication', ['action', APP, 'quit']).catch(() => {});
  await waitFor(async () => !(await owned()), 'the program gone');
  await s.close();
  await cleanup(user.home);
}

/**
 * The icon's menu once `ready` holds and it has stopped moving: a menu slides open, and a click
 * at where an entry was a moment before lands beside it.
 */
async function settledMenu(ready, what) {
  return waitFor(async () => {
    const before = await indicator('main-tray');
    await new Promise((r) => setTimeout(r, 150));
    const now = await indicator('main-tray');
    return now && ready(now) && JSON.stringify(before) === JSON.stringify(now) && now;
  }, what);
}

const shown = () => windowFacts();
const hidden = async () => (await windowFacts()) === null;
const viewport = (s) => s.execute('return [innerWidth, innerHeight]');

/** Screen position of the centre of the first element matching `css`, in a window at `frame`. */
async function onScreen(s, frame, css) {
  const r = await s.execute('const r = document.querySelector(arguments[0]).getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2];', [css]);
  return [Math.round(frame[0] + r[0]), Math.round(frame[1] + r[1])];
}

// Where the court draws nothing on the 1440 × 900 monitor: the wallpaper at three places, and
// GNOME Files (lower left) beside and below the court.
const clearPoints = [[1420, 880], [1420, 60], [800, 885], [100, 500], [300, 800]];

test('GNOME on Wayland: the overlay covers the work area see-through and in front; Escape hides it; the top bar icon and its menu work', { skip }, async () => {
  const user = await installedUser('wayland');
  // GNOME Files has the keyboard once the session is ready; its first frame may come a moment later.
  const desktop = await waitFor(async () => {
    const pixels = await screenPixels(clearPoints);
    return !pixels.slice(3).includes(background) && pixels;
  }, 'GNOME Files drawn before the program', 10000);
  assert.deepEqual(desktop.slice(0, 3), [background, background, background], 'the wallpaper before the program');
  const s = await start(user);
  try {
    // An installed program started by hand shows its 640 × 520 window where GNOME puts it.
    const windowed = await waitFor(shown, 'the 640 × 520 window');
    assert.equal(windowed.wayland, true);
    assert.deepEqual(windowed.frame.slice(2), [640, 520]);
    assert.equal(windowed.decorated, false);
    assert.equal(windowed.skipTaskbar, false);
    const icon = await waitFor(() => indicator('main-tray'), 'the icon in the top bar');
    assert.equal(icon.title, 'Hoopsweep 🏀 - En veille silencieuse');

    // Files handed from the shown window: it grows over the whole work area, content included,
    // without the fullscreen state (GNOME would lay black under it).
    await s.secondInstance(user.files[0], user.files[1]);
    const up = await waitFor(async () => {
      const w = await shown();
      return w?.maximized && w.frame[2] > 640 && w;
    }, 'the overlay over the work area');
    assert.deepEqual(up.frame, up.workArea);
    assert.equal(up.workArea[2], up.monitor[2]);
    assert.equal(up.fullscreen, false);
    assert.ok(up.focused && up.topmost, `in front with the keyboard: ${JSON.stringify(up)}`);
    await waitFor(async () => JSON.stringify(await viewport(s)) === JSON.stringify(up.workArea.slice(2)), 'the page at the window size');
    await waitFor(() => s.execute('return document.querySelectorAll("[data-testid=queue-chip]").length === 2'), 'two balls queued');

    // The wallpaper and GNOME Files show through where the page draws nothing; the court is there.
    const chip = await onScreen(s, up.frame, '[data-testid=queue-chip]');
    await waitFor(async () => {
      const now = await screenPixels([...clearPoints, chip]);
      return JSON.stringify(now.slice(0, -1)) === JSON.stringify(desktop) && now.at(-1) !== background;
    }, `the desktop through the overlay (${desktop}) and a ball's chip over the wallpaper`, 5000);

    await pressKey('Escape');
    await waitFor(hidden, 'the overlay hidden by Escape');

    // A second selection brings it back in front, with the keyboard: Escape works at once.
    await s.secondInstance(user.files[2]);
    const again = await waitFor(async () => {
      const w = await shown();
      return w?.focused && w;
    }, 'the overlay back with the keyboard');
    assert.ok(again.maximized && again.topmost, JSON.stringify(again));
    assert.deepEqual(again.frame, again.workArea);
    await pressKey('Escape');
    await waitFor(hidden, 'the overlay hidden by Escape again');

    // The top bar icon: a left click opens its menu; the submenu holds the training camp.
    await click((await indicator('main-tray')).at);
    const menu = await settledMenu((i) => i.open && i.entries.length === 2, 'the menu open');
    assert.deepEqual(menu.entries.map((e) => e.label), ['Paramètres ⚙️', 'Quitter Hoopsweep']);
    await click(menu.entries[0].at);
    await settledMenu((i) => i.entries[0].open, 'the submenu open');
    // Opening the submenu does nothing else: the overlay stays hidden (watched for a moment,
    // since nothing announces that it did not come up).
    for (const until = Date.now() + 1500; Date.now() < until; await new Promise((r) => setTimeout(r, 100)))
      assert.equal(await hidden(), true, 'opening "Paramètres ⚙️" brought the overlay up');
    const camp = (await indicator('main-tray')).entries[0].entries[0];
    assert.equal(camp.label, "Mini-Jeu : Camp d'entraînement 🏆");
    await s.record('hoopsweep:free_mode_changed');
    await click(camp.at);
    await waitFor(async () => (await s.seen('hoopsweep:free_mode_changed')).length === 1, 'free mode on');
    const training = await waitFor(async () => {
      const w = await shown();
      return w?.focused && w;
    }, 'the training camp in front');
    assert.deepEqual(training.frame, training.workArea);
    await pressKey('Escape');
    await waitFor(hidden, 'the training camp closed by Escape');

    // The middle click brings the overlay back; "Quitter Hoopsweep" ends the program.
    await click((await indicator('main-tray')).at, 2);
    await waitFor(async () => (await shown())?.focused, 'the overlay back from the icon');
    await click((await indicator('main-tray')).at);
    const open = await settledMenu((i) => i.open, 'the menu open again');
    assert.equal(open.entries[0].entries[0].checked, true);
    await click(open.entries[1].at);
    await waitFor(async () => (await indicator('main-tray')) === null, 'the icon gone with the program');
  } finally {
    await stop(s, user);
  }
});

test('GNOME on Wayland: Escape right after the overlay came up always hides it', { skip }, async () => {
  const user = await installedUser('wayland');
  const s = await start(user);
  try {
    await waitFor(shown, 'the window');
    await pressKey('Escape');
    await waitFor(hidden, 'the window hidden');
    const lost = [];
    for (let round = 0; round < 12; round++) {
      await s.secondInstance(user.files[round % 3]);
      await waitFor(shown, `the overlay up (round ${round})`);
      await pressKey('Escape');
      try {
        await waitFor(hidden, 'the overlay hidden', 3000);
      } catch {
        lost.push(round);
        await s.invoke('close_overlay');
        await waitFor(hidden, 'the overlay closed by the page');
      }
    }
    assert.deepEqual(lost, [], 'rounds whose Escape was lost');
  } finally {
    await stop(s, user);
  }
});

test('GNOME through Xwayland: the window starts centred and above; a selection makes it fullscreen, see-through', { skip }, async () => {
  const user = await installedUser('x11');
  const desktop = await screenPixels(clearPoints);
  const s = await start(user);
  try {
    const windowed = await waitFor(shown, 'the 640 × 520 window');
    assert.equal(windowed.wayland, false);
    const [x, y, width, height] = windowed.workArea;
    assert.deepEqual(windowed.frame, [x + (width - 640) / 2, y + (height - 520) / 2, 640, 520]);
    assert.equal(windowed.above, true);

    await s.secondInstance(user.files[0]);
    const up = await waitFor(async () => {
      const w = await shown();
      return w?.fullscreen && w.focused && w;
    }, 'the overlay fullscreen');
    assert.deepEqual(up.frame, up.monitor);
    assert.ok(up.above && up.topmost, JSON.stringify(up));
    await waitFor(async () => JSON.stringify(await viewport(s)) === JSON.stringify(up.monitor.slice(2)), 'the page at the monitor size');
    await waitFor(async () => JSON.stringify(await screenPixels(clearPoints)) === JSON.stringify(desktop), `the desktop through the overlay (${desktop})`, 5000);
    await pressKey('Escape');
    await waitFor(hidden, 'the overlay hidden by Escape');
  } finally {
    await stop(s, user);
  }
});

test('GNOME through Xwayland: a first start with files comes up fullscreen at once', { skip }, async () => {
  const user = await installedUser('x11');
  const s = await Session.start({ env: user.env, sessionBus: true, args: [user.files[0]] });
  try {
    const up = await waitFor(async () => {
      const w = await shown();
      return w?.fullscreen && w;
    }, 'the overlay fullscreen');
    assert.deepEqual(up.frame, up.monitor);
    await waitFor(async () => JSON.stringify(await viewport(s)) === JSON.stringify(up.monitor.slice(2)), 'the page at the monitor size');
  } finally {
    await stop(s, user);
  }
});
