// The real program in a GNOME Shell session with two monitors (scripts/virtual-gnome with
// HOOPSWEEP_GNOME_MONITORS="1440x900 1280x800"): a selection brings the overlay up on the monitor
// the pointer is on, where the file manager is. Natively on Wayland only: through Xwayland the X
// server knows the pointer only over X windows, never over the file manager's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { Session, freshUser, cleanup, waitFor } from './desktop.mjs';
import { background, windowFacts, pressKey, pointTo, monitors } from './gnome.mjs';

const run = promisify(execFile);
const skip = background ? false : 'needs a GNOME Shell session: run it through scripts/virtual-gnome';
const APP = 'com.hoopsweep.installer';

for (const backend of ['wayland']) {
  test(`GNOME, two monitors (${backend}): each selection covers the monitor under the pointer`, { skip }, async () => {
    const screens = await monitors();
    assert.equal(screens.length, 2, `two monitors (${JSON.stringify(screens)})`);
    const user = await freshUser();
    mkdirSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep'), { recursive: true });
    writeFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep', 'settings.json'), '{"is_installed":true,"is_onboarded":true}');
    const s = await Session.start({ env: { ...user.env, GDK_BACKEND: backend }, sessionBus: true, args: ['--background'] });
    try {
      // The second monitor first: a window that never showed would come up on the first anyway.
      for (const index of [1, 0, 1]) {
        const [x, y, width, height] = screens[index];
        await pointTo([x + Math.round(width / 2), y + Math.round(height / 2)]);
        const file = join(user.home, `sur l'écran ${index}.txt`);
        writeFileSync(file, 'x');
        await s.secondInstance(file);
        const up = await waitFor(async () => {
          const w = await windowFacts();
          return w && (w.fullscreen || w.maximized) && w;
        }, `the overlay up on monitor ${index}`);
        assert.deepEqual(up.monitor, screens[index], JSON.stringify(up));
        await pressKey('Escape');
        await waitFor(async () => (await windowFacts()) === null, 'the overlay hidden');
      }
    } finally {
      if ((await run('gdbus', ['call', '--session', '--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus', '--method', 'org.freedesktop.DBus.NameHasOwner', APP])).stdout.includes('true'))
        await run('gapplication', ['action', APP, 'quit']).catch(() => {});
      await s.close();
      await cleanup(user.home);
    }
  });
}
