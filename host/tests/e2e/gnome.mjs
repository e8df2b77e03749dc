// What the tests ask a GNOME Shell session started by scripts/virtual-gnome: window facts as
// the compositor has them, the shell's own screenshots, the top bar's indicator icons, and key
// and pointer input injected at the compositor, as a real keyboard and mouse deliver it.
import { execFile } from 'node:child_process';
import { rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

/** The wallpaper's colour (RRGGBB) when running inside scripts/virtual-gnome, else ''. */
export const background = (process.env.HOOPSWEEP_GNOME_BACKGROUND ?? '').replace('#', '').toUpperCase();

/**
 * Runs `body` (the body of a function) inside the shell and resolves to what it returned,
 * through JSON; `args` is visible there as `args`.
 */
export async function shell(body, ...args) {
  const code = `(() => { const args = ${JSON.stringify(args)};
    return encodeURIComponent(JSON.stringify((() => { ${body} })() ?? null)).replaceAll("'", '%27'); })()`;
  const { stdout } = await run('gdbus', [
    'call', '--session', '--dest', 'org.gnome.Shell', '--object-path', '/org/gnome/Shell',
    '--method', 'org.gnome.Shell.Eval', code,
  ]);
  // (true, '"%7B...%7D"'): the encoded text holds no quote or backslash of its own.
  const match = /^\((true|false), '(.*)'\)\s*$/s.exec(stdout);
  if (!match) throw new Error(`unexpected answer from the shell: ${stdout}`);
  if (match[1] !== 'true') throw new Error(`the shell refused: ${match[2]}`);
  return JSON.parse(decodeURIComponent(JSON.parse(match[2])));
}

/**
 * Facts about the window titled `title`, or null while it has none on screen: its frame, the
 * monitor and work area, its state, whether it has the keyboard and whether it is the topmost
 * application window.
 */
export function windowFacts(title = 'Hoopsweep') {
  return shell(
    `const { Meta } = imports.gi;
    const Main = imports.ui.main;
    // What is on screen: a mapped actor (painted on the stage) of an application window.
    const windows = global.get_window_actors().filter((a) => a.mapped && a.visible).map((a) => a.meta_window)
      .filter((m) => m.get_window_type() === Meta.WindowType.NORMAL && m.showing_on_its_workspace());
    const w = windows.find((m) => m.get_title() === args[0]);
    if (!w) return null;
    const rect = (r) => [r.x, r.y, r.width, r.height];
    const stack = global.display.sort_windows_by_stacking(windows);
    return {
      wayland: w.get_client_type() === Meta.WindowClientType.WAYLAND,
      frame: rect(w.get_frame_rect()),
      monitor: rect(global.display.get_monitor_geometry(w.get_monitor())),
      workArea: rect(Main.layoutManager.getWorkAreaForMonitor(w.get_monitor())),
      fullscreen: w.is_fullscreen(),
      maximized: w.get_maximized() === Meta.MaximizeFlags.BOTH,
      above: w.is_above(),
      decorated: w.decorated,
      skipTaskbar: w.is_skip_taskbar(),
      focused: global.display.focus_window === w,
      topmost: stack[stack.length - 1] === w,
      stack: stack.map((m) => m.get_title()),
    };`,
    title,
  );
}

/** The shell's own screenshot of the whole screen, as a PNG file (remove it after use). */
export async function screenshot() {
  const file = join(tmpdir(), `hoopsweep-gnome-${process.pid}-${Date.now()}.png`);
  await run('gdbus', [
    'call', '--session', '--dest', 'org.gnome.Shell.Screenshot', '--object-path', '/org/gnome/Shell/Screenshot',
    '--method', 'org.gnome.Shell.Screenshot.Screenshot', 'false', 'false', file,
  ]);
  return file;
}

/** Colours (RRGGBB) of the screen at `points` [[x, y], …], from one screenshot. */
export async function screenPixels(points) {
  const file = await screenshot();
  try {
    const crops = points.flatMap(([x, y]) => ['(', '-clone', '0', '-crop', `1x1+${x}+${y}`, '+repage', ')']);
    const { stdout } = await run('convert', [file, ...crops, '-delete', '0', '-format', '%[hex:p{0,0}]\\n', 'info:-']);
    return stdout.trim().split('\n').map((c) => c.slice(0, 6).toUpperCase());
  } finally {
    rmSync(file, { force: true });
  }
}

let keyboard;

/**
 * Presses and releases one key (a Clutter key name such as "Escape") at the compositor;
 * resolves to the title of the window that had the keyboard.
 */
export async function pressKey(name) {
  // The first key of a new virtual keyboard only brings its key map to the focused window.
  keyboard ??= shell(
    `const { Clutter, GLib } = imports.gi;
    if (global.__testKeyboard) return true;
    const seat = Clutter.get_default_backend().get_default_seat();
    global.__testKeyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
    global.__testKeyboard.notify_keyval(GLib.get_monotonic_time(), Clutter.KEY_Shift_L, Clutter.KeyState.PRESSED);
    global.__testKeyboard.notify_keyval(GLib.get_monotonic_time(), Clutter.KEY_Shift_L, Clutter.KeyState.RELEASED);
    return true;`,
  );
  await keyboard;
  return shell(
    `const { Clutter, GLib } = imports.gi;
    const key = Clutter['KEY_' + args[0]];
    global.__testKeyboard.notify_keyval(GLib.get_monotonic_time(), key, Clutter.KeyState.PRESSED);
    global.__testKeyboard.notify_keyval(GLib.get_monotonic_time(), key, Clutter.KeyState.RELEASED);
    return global.display.focus_window?.get_title() ?? null;`,
    name,
  );
}

/** Moves the pointer to screen position x, y at the compositor. */
export function pointTo([x, y]) {
  return shell(
    `const { Clutter, GLib } = imports.gi;
    const seat = Clutter.get_default_backend().get_default_seat();
    global.__testPointer ??= seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
    global.__testPointer.notify_absolute_motion(GLib.get_monotonic_time(), args[0], args[1]);
    return true;`,
    x,
    y,
  );
}

/** Every monitor's geometry as [x, y, width, height], in the shell's order. */
export function monitors() {
  return shell(
    `const n = global.display.get_n_monitors();
    return Array.from({ length: n }, (_, i) => { const r = global.display.get_monitor_geometry(i); return [r.x, r.y, r.width, r.height]; });`,
  );
}

/** Clicks `button` (1 left, 2 middle, 3 right) at screen position x, y at the compositor. */
export function click([x, y], button = 1) {
  return shell(
    `const { Clutter, GLib } = imports.gi;
    const seat = Clutter.get_default_backend().get_default_seat();
    global.__testPointer ??= seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
    const p = global.__testPointer;
    p.notify_absolute_motion(GLib.get_monotonic_time(), args[0], args[1]);
    p.notify_button(GLib.get_monotonic_time(), args[2], Clutter.ButtonState.PRESSED);
    p.notify_button(GLib.get_monotonic_time(), args[2], Clutter.ButtonState.RELEASED);
    return true;`,
    x,
    y,
    button,
  );
}

/**
 * The top bar's icon of the indicator `id` (the AppIndicator extension's button), or null:
 * its centre, whether its menu is open, and the menu's visible entries, submenus included,
 * each with its label, its centre, its check mark and, for a submenu, whether it is open.
 */
export function indicator(id) {
  return shell(
    `const Main = imports.ui.main;
    const PopupMenu = imports.ui.popupMenu;
    const button = Object.values(Main.panel.statusArea).find((b) => b?._indicator?.id === args[0]);
    if (!button || !button.visible || !button.mapped) return null;
    const centre = (actor) => {
      const [x, y] = actor.get_transformed_position();
      const [w, h] = actor.get_transformed_size();
      return [Math.round(x + w / 2), Math.round(y + h / 2)];
    };
    const entries = (menu) => menu._getMenuItems().filter((i) => i.visible && i.label).map((i) => ({
      label: i.label.text,
      at: centre(i),
      checked: i._ornament === PopupMenu.Ornament.CHECK,
      ...(i.menu ? { open: i.menu.isOpen, entries: entries(i.menu) } : {}),
    }));
    return { at: centre(button), title: button._indicator.title, open: button.menu.isOpen, entries: entries(button.menu) };`,
    id,
  );
}
