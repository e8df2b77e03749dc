// The real program played from the keyboard alone, with key presses from the X server: a file goes
// to the trash, and what the page's live region says reaches the desktop's accessibility bus
// (AT-SPI), where a screen reader reads it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { Session, freshUser, cleanup, saveScreen, trashed, waitFor, xdotool } from './desktop.mjs';

const run = promisify(execFile);
const here = dirname(fileURLToPath(import.meta.url));

/** Texts holding `words` in the program's accessibility tree, as a screen reader reads them. */
async function spoken(env, words, seconds = 10) {
  const { stdout } = await run('/usr/bin/python3', [join(here, 'live_text.py'), '', words, String(seconds)], { env });
  return JSON.parse(stdout);
}

/**
 * Holds Space, brings the pull down to 15 % with ↑ (a slow needle) and lets go as the needle nears
 * the target. Every key comes from the X server, as a keyboard gives it.
 */
async function keyShot(s) {
  await waitFor(async () => (await s.courtPhase()) === 'idle', 'the ball at rest');
  await xdotool('keydown', 'space');
  await waitFor(async () => (await s.courtPhase()) === 'aim', 'the ball picked up by Space');
  await new Promise((r) => setTimeout(r, 250));
  await xdotool('key', 'Up');
  await waitFor(
    async () => {
      const { needle, target } = await s.gauge();
      return needle >= target - 6 && needle <= target + 2;
    },
    'the needle near the target',
    10000,
  ).catch(() => {});
  await xdotool('keyup', 'space');
  await waitFor(async () => (await s.courtPhase()) !== 'aim', 'the release');
  await waitFor(async () => ['idle', null].includes(await s.courtPhase()), 'the ball back at rest', 15000);
}

/** An installed user whose Documents hold `rapport.pdf`. */
async function userWithFile() {
  const user = await freshUser();
  const config = join(user.env.XDG_CONFIG_HOME, 'Hoopsweep');
  mkdirSync(config, { recursive: true });
  writeFileSync(join(config, 'settings.json'), JSON.stringify({ is_installed: true, is_onboarded: true }));
  const folder = join(user.home, 'Documents');
  mkdirSync(folder, { recursive: true });
  const file = join(folder, 'rapport.pdf');
  writeFileSync(file, 'x'.repeat(4096));
  return { user, file };
}

test('a file goes to the trash with the keyboard alone, and the screen reader hears it', async () => {
  const { user, file } = await userWithFile();
  // The accessibility bus is on for this program, as on a desktop with a screen reader.
  const env = { ...user.env };
  delete env.NO_AT_BRIDGE;
  const s = await Session.start({ env });
  try {
    await s.secondInstance(file);
    await waitFor(async () => (await s.court()).ball === 'rapport.pdf', 'the file on the ball');
    // The court has the keyboard as the overlay comes up.
    assert.equal(await s.execute('return document.activeElement?.dataset.testid'), 'play-area');
    const heard = await spoken(s.env, 'Sur le ballon : rapport.pdf');
    assert.ok(heard.some((h) => h.text.split('\n').includes('Sur le ballon : rapport.pdf, 4 Ko — 1 en attente')));

    for (let i = 0; i < 8 && !trashed(s.env).includes('rapport.pdf'); i++) await keyShot(s);
    await waitFor(() => trashed(s.env).includes('rapport.pdf'), 'rapport.pdf in the trash');

    const made = await spoken(s.env, 'Panier ! rapport.pdf est dans la corbeille');
    // The region's own node, polite, with its lines in the order they were told.
    const region = made.find((m) => m.live === 'polite');
    assert.ok(region, 'the live region, polite, on the accessibility bus');
    const lines = region.text.split('\n');
    assert.equal(lines[0], 'Sur le ballon : rapport.pdf, 4 Ko — 1 en attente');
    assert.match(lines.at(-1), /^Panier ! rapport\.pdf est dans la corbeille — (swish|panier|rebond gagnant), \+\d+ pts$/);
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});

test("with the desktop's animations off, the page is told to keep still and nothing shakes", async () => {
  const { user, file } = await userWithFile();
  // GTK's own switch, as a desktop's "Animations" setting writes it where no settings daemon runs.
  mkdirSync(join(user.env.XDG_CONFIG_HOME, 'gtk-3.0'), { recursive: true });
  writeFileSync(join(user.env.XDG_CONFIG_HOME, 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-enable-animations=false\n');
  const s = await Session.start({ env: user.env });
  try {
    assert.deepEqual(await s.execute('return [window.hostBridge.motion, document.documentElement.hasAttribute("data-calm")]'), [
      'reduced',
      true,
    ]);
    await s.secondInstance(file);
    await waitFor(async () => (await s.court()).ball === 'rapport.pdf', 'the file on the ball');
    await s.execute(`window.__shakes = [];
      const layer = document.querySelector('[data-testid=play-area] > div.absolute');
      new MutationObserver(() => window.__shakes.push(layer.style.transform)).observe(layer, { attributeFilter: ['style'] });`);
    // Too soft to fly: an air ball, which shakes the court where motion is welcome.
    await waitFor(async () => (await s.courtPhase()) === 'idle', 'the ball at rest');
    await xdotool('keydown', 'space', 'sleep', 0.1, 'keyup', 'space');
    await waitFor(async () => (await s.execute('return document.querySelector("[data-testid=shot-banner]")?.textContent ?? ""')).includes('TROP MOU'), 'the miss');
    if (process.env.HOOPSWEEP_E2E_SHOTS) await saveScreen('keyboard-reduced-motion');
    await new Promise((r) => setTimeout(r, 800));
    const shakes = await s.execute('return window.__shakes');
    assert.deepEqual(shakes.filter((t) => !['', 'translate(0px, 0px)'].includes(t)), []);
  } finally {
    await s.close();
    await cleanup(user.home);
  }
  // Without the setting the page is told nothing of the kind.
  const plain = await freshUser();
  const t = await Session.start({ env: plain.env });
  try {
    assert.equal(await t.execute('return window.hostBridge.motion'), 'full');
  } finally {
    await t.close();
    await cleanup(plain.home);
  }
});
