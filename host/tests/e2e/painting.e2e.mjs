// The transparent overlay on a solid-colour desktop: whatever the page stops drawing must show
// the desktop again. Plays the court with real pointer input in the window that first opens at
// 640 × 520 and then grows to fullscreen, then hides every element of the page and compares the
// pixels of the whole screen with the desktop colour. Runs in the painting mode the program
// picks on this machine and with accelerated compositing forced on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { Session, freshUser, cleanup, waitFor, offDesktop, screen, solidDesktop, saveScreen } from './desktop.mjs';

const run = promisify(execFile);

const hasRenderNode = existsSync('/dev/dri') && readdirSync('/dev/dri').some((n) => n.startsWith('renderD'));
const modes = [
  { name: `the mode picked here (${hasRenderNode ? 'accelerated' : 'software'})`, env: {} },
  { name: 'accelerated compositing forced on', env: { HOOPSWEEP_ACCELERATION: 'always' } },
];
// Where the program would pick acceleration, software painting still gets its run.
if (hasRenderNode) modes.push({ name: 'software painting forced', env: { HOOPSWEEP_ACCELERATION: 'never' } });

for (const mode of modes) {
  test(`painting, ${mode.name}: what the page no longer draws shows the desktop again`, async () => {
    const user = await freshUser();
    mkdirSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep'), { recursive: true });
    writeFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep/settings.json'), '{"is_installed":true,"is_onboarded":true}');
    const files = ['alpha.txt', 'beta.txt'].map((name) => {
      writeFileSync(join(user.home, name), name);
      return join(user.home, name);
    });
    await solidDesktop();
    const drawn = async (pixels) => offDesktop(await screen()).count >= pixels;

    const s = await Session.start({ env: { ...user.env, ...mode.env } });
    try {
      // An installed program started by hand: the court, queue empty, in the 640 × 520 window.
      await waitFor(async () => (await s.window())?.width === 640, 'the 640 × 520 window');
      await waitFor(() => drawn(640 * 200), 'the first layout on screen');

      // A selection of two files: the window grows to fullscreen with both on the court.
      await s.secondInstance(...files);
      await waitFor(async () => (await s.window())?.fullscreen, 'the fullscreen overlay');
      await waitFor(() => s.execute('return document.querySelectorAll("[data-testid=queue-chip]").length === 2'), 'two balls queued');
      await waitFor(async () => (await s.courtPhase()) === 'idle', 'the ball at rest');
      await s.execute(`window.__phases = [];
        new MutationObserver(() => window.__phases.push(document.querySelector('[data-testid=play-area]').dataset.phase))
          .observe(document.querySelector('[data-testid=play-area]'), { attributes: true, attributeFilter: ['data-phase'] });`);
      // Pointer input from the X server, as a mouse gives it (WebDriver's own right button leaves
      // the page without pointer events afterwards).
      const area = await s.execute(`const r = document.querySelector('[data-testid=play-area]').getBoundingClientRect();
        return { x: r.x + window.screenX, y: r.y + window.screenY, width: r.width, height: r.height };`);
      const grab = { x: Math.round(area.x + area.width * 0.25), y: Math.round(area.y + area.height * 0.3) };
      const pull = Math.round(0.3 * Math.min(0.24 * area.height, 0.22 * area.width));
      const mouse = (...steps) => run('xdotool', steps.map(String));
      const aim = () =>
        mouse('mousemove', grab.x, grab.y, 'mousedown', 1,
          ...[1, 2, 3, 4].flatMap((i) => ['sleep', 0.03, 'mousemove', grab.x, grab.y + Math.round((pull * i) / 4)]));
      const gaugeShown = () => s.execute('return getComputedStyle(document.querySelector("[data-testid=gauge-panel]")).opacity === "1"');

      // Aim, then cancel with a right click: the ball springs back, no shot is played.
      await aim();
      await waitFor(async () => (await s.courtPhase()) === 'aim' && (await gaugeShown()), 'the gauge over the aimed ball');
      await mouse('click', 3, 'mouseup', 1);
      await waitFor(async () => (await s.courtPhase()) === 'idle', 'the ball back at rest after the cancel');
      const phases = await s.execute('return window.__phases');
      assert.ok(phases.includes('return') && !phases.includes('flight'), `phases after the cancel: ${phases}`);

      // A shot: its result banner pops over the court, then goes.
      await aim();
      await waitFor(async () => (await s.courtPhase()) === 'aim' && (await gaugeShown()), 'the gauge for the shot');
      await mouse('mouseup', 1);
      await waitFor(() => s.execute('return !!document.querySelector("[data-testid=shot-banner]")'), 'the result banner');
      await waitFor(() => s.execute('return !document.querySelector("[data-testid=shot-banner]")'), 'the result banner gone', 20000);
      await waitFor(async () => (await s.courtPhase()) === 'idle', 'the ball at rest after the shot', 20000);
      assert.ok(await drawn(10000), 'the court is on screen before it is hidden');

      // Every element of the page made invisible: the whole screen is the desktop again.
      await s.execute(`const style = document.createElement('style');
        style.textContent = '* { visibility: hidden !important; background: transparent !important }';
        document.head.append(style);`);
      let last;
      try {
        await waitFor(async () => (last = offDesktop(await screen())).count === 0, 'the bare desktop', 10000);
      } catch {
        const shot = await saveScreen('painting');
        assert.fail(`${last.count} pixels still differ from the desktop colour, within x ${last.box.left}–${last.box.right}, y ${last.box.top}–${last.box.bottom} (screen saved as ${shot})`);
      }
    } finally {
      await s.close();
      await cleanup(user.home);
    }
  });
}

// In software painting, the page may paint several times while the window is still hidden or
// not yet drawn. Whatever it painted then must not stay under what it paints next: the queue
// rail on screen must be the same as after a full repaint of the page, on the first showing
// after a hidden start and on the next selection.
const software = hasRenderNode ? { HOOPSWEEP_ACCELERATION: 'never' } : {};
test('painting, software: each showing of the court is exactly what the page drew, with nothing of its earlier layouts', async () => {
  const user = await freshUser();
  mkdirSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep'), { recursive: true });
  writeFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep/settings.json'), '{"is_installed":true,"is_onboarded":true}');
  const files = ['rapport annuel 2026.pdf', 'photo été.jpg', 'notes.txt'].map((name) => {
    writeFileSync(join(user.home, name), 'x'.repeat(5000));
    return join(user.home, name);
  });
  await solidDesktop();

  const s = await Session.start({ env: { ...user.env, ...software }, args: ['--background'] });
  // The rail's pixels on screen, and after the page has painted itself whole again (a layer over
  // the page, then taken away).
  const rail = async () => {
    const r = await s.execute(`const r = document.querySelector('[data-testid=queue-rail]').getBoundingClientRect();
      return { x: Math.round(r.x + window.screenX) - 16, y: Math.round(r.y + window.screenY) - 16,
               width: Math.round(r.width) + 32, height: Math.round(r.height) + 32 };`);
    const shot = await screen();
    const region = (image) => {
      const out = Buffer.alloc(r.width * r.height * 3);
      for (let row = 0; row < r.height; row++) image.rgb.copy(out, row * r.width * 3, ((r.y + row) * image.width + r.x) * 3, ((r.y + row) * image.width + r.x + r.width) * 3);
      return out;
    };
    return { box: r, pixels: region(shot), region };
  };
  const changed = (a, b, tolerance) => {
    let n = 0;
    for (let i = 0; i < a.length; i += 3) if ([0, 1, 2].some((c) => Math.abs(a[i + c] - b[i + c]) > tolerance)) n++;
    return n;
  };
  const railExact = async (when) => {
    await new Promise((r) => setTimeout(r, 1200));
    const before = await rail();
    // A layer over the whole page makes it paint whole; once it is on screen, it goes again.
    await s.execute(`const layer = document.createElement('div');
      layer.id = 'repaint-layer';
      layer.style.cssText = 'position:fixed;inset:0;z-index:2147483647;background:rgba(255,0,255,0.5);pointer-events:none';
      document.body.append(layer);`);
    await waitFor(async () => changed(before.region(await screen()), before.pixels, 40) > before.pixels.length / 6, 'the layer over the rail');
    await s.execute(`document.getElementById('repaint-layer').remove();`);
    let after;
    await waitFor(async () => changed((after = before.region(await screen())), before.pixels, 40) === 0, 'the layer gone', 5000).catch(() => {});
    const differing = changed(after, before.pixels, 6);
    if (differing > 0) {
      const shot = await saveScreen('painting-rail');
      assert.fail(`${when}: ${differing} pixels of the queue rail (${JSON.stringify(before.box)}) changed when the page was painted whole again (screen after saved as ${shot})`);
    }
  };
  const chips = (n) => waitFor(() => s.execute(`return document.querySelectorAll("[data-testid=queue-chip]").length === ${n}`), `${n} files queued`);
  try {
    await s.secondInstance(...files);
    await waitFor(async () => (await s.window())?.mapped === true, 'the overlay shown');
    await chips(3);
    await railExact('the first showing after a hidden start');

    await s.press();
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden');
    await s.secondInstance(files[2]);
    await waitFor(async () => (await s.window())?.mapped === true, 'the overlay shown again');
    await chips(1);
    await railExact('the next selection');

    // Hidden long enough for WebKit to let go of what it painted, then shown from the tray.
    await s.press();
    await waitFor(async () => (await s.window())?.mapped === false, 'the overlay hidden again');
    await new Promise((r) => setTimeout(r, 11000));
    await s.action('show');
    await waitFor(async () => (await s.window())?.mapped === true, 'the overlay shown from the tray');
    await railExact('shown from the tray after a while hidden');
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});
