// What a user feels of the running program, in the real window (run inside scripts/virtual-desktop):
// the program started at login and hidden, a selection shown on the court, the court at rest, a
// flight, the overlay hidden again. Prints one figure per line: `name: value unit`.
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Session, freshUser, cleanup, waitFor } from '../tests/e2e/desktop.mjs';

const SELECTIONS = 12;
const CPU_SECONDS = 20;
const TICKS_PER_SECOND = 100;

function figure(name, value, unit) {
  console.log(`${name}: ${value} ${unit}`);
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const now = () => performance.timeOrigin + performance.now();

function children() {
  const map = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const ppid = Number(readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      if (!map.has(ppid)) map.set(ppid, []);
      map.get(ppid).push(Number(entry));
    } catch {}
  }
  return map;
}

/** The program's processes: what the web driver started, and everything below it. */
function programTree(driverPid) {
  const map = children();
  const all = [...(map.get(driverPid) ?? [])];
  for (let i = 0; i < all.length; i++) all.push(...(map.get(all[i]) ?? []));
  return all;
}

function cpuTicks(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      total += Number(fields[11]) + Number(fields[12]);
    } catch {}
  }
  return total;
}

function kiB(pids, field) {
  let total = 0;
  for (const pid of pids) {
    try {
      total += Number(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0);
    } catch {}
  }
  return total;
}

/**
 * PSS counts the libraries' pages shared with other processes in part, so it moves with what else
 * runs on the machine; the anonymous memory beside it is the program's own.
 */
function memory(name, pids) {
  const mib = (kb) => (kb / 1024).toFixed(1);
  figure(name, mib(kiB(pids, 'Pss')), `MiB (anonymous ${mib(kiB(pids, 'Anonymous'))} MiB)`);
}

/** Share of one core the program's processes used over CPU_SECONDS. */
async function cpuPercent(s) {
  const pids = programTree(s.driver.pid);
  const t0 = now();
  const c0 = cpuTicks(pids);
  await pause(CPU_SECONDS * 1000);
  const c1 = cpuTicks(pids);
  return ((100 * (c1 - c0)) / TICKS_PER_SECOND / ((now() - t0) / 1000)).toFixed(2);
}

function load() {
  return readFileSync('/proc/loadavg', 'utf8').split(' ')[0];
}

/** Counts the animation frames the page asks for, from now on. */
function countFrames(s) {
  return s.execute(`if (!window.__frames) {
      window.__frames = 0;
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (fn) => { window.__frames++; return raf(fn); };
    }
    window.__frames = 0;
    return true;`);
}

const shown = async (s) => (await s.window())?.mapped === true;
const hidden = async (s) => (await s.window())?.mapped === false;

async function close(s) {
  await s.press();
  await waitFor(() => hidden(s), 'the overlay hidden');
}

/** Frames per second the page produced during one flight, from release to the ball back at rest. */
async function flightFps(s) {
  await s.execute(`window.__flight = { frames: 0, first: 0, last: 0 };
    const area = document.querySelector('[data-testid=play-area]');
    const frame = (t) => {
      const phase = area.getAttribute('data-phase');
      const f = window.__flight;
      if (phase === 'flight' || phase === 'return') {
        if (!f.first) f.first = t;
        f.last = t;
        f.frames++;
      } else if (f.first) return;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    return true;`);
  await s.shoot();
  const f = await s.execute('return window.__flight');
  return f.frames > 1 ? ((1000 * (f.frames - 1)) / (f.last - f.first)).toFixed(1) : 'n/a';
}

const user = await freshUser();
const config = join(user.env.XDG_CONFIG_HOME, 'Hoopsweep');
mkdirSync(config, { recursive: true });
writeFileSync(join(config, 'settings.json'), '{"is_installed":true,"is_onboarded":true}');
const files = Array.from({ length: SELECTIONS + 4 }, (_, i) => {
  const path = join(user.home, `selection-${i}.txt`);
  writeFileSync(path, 'x'.repeat(1000));
  return path;
});
const s = await Session.start({ env: user.env, args: ['--background'] });
try {
  // Started at login: hidden, never shown.
  await pause(3000);
  memory('memory_pss_hidden_never_shown', programTree(s.driver.pid));
  figure('cpu_hidden_never_shown', await cpuPercent(s), `% of one core (load ${load()})`);

  const times = [];
  for (let i = 0; i < SELECTIONS; i++) {
    times.push(await s.timeToCourt(files[i], `selection-${i}.txt`));
    await close(s);
  }
  times.sort((a, b) => a - b);
  figure('selection_to_court_median', times[times.length >> 1].toFixed(0), `ms (load ${load()})`);
  figure('selection_to_court_max', times.at(-1).toFixed(0), 'ms');

  // The court shown with four balls (three flights to come), nobody touching it.
  await s.secondInstance(...files.slice(SELECTIONS));
  await waitFor(() => shown(s), 'the overlay up');
  await waitFor(async () => (await s.courtPhase()) === 'idle', 'the ball at rest');
  const size = await s.execute('return [window.innerWidth, window.innerHeight]');
  // Untouched, the court stops its idle motions after a while; wait for that (a court that never
  // rests is measured after the same wait).
  const idleAt = now();
  const settled = () =>
    s.execute(`return document.querySelector('[data-testid=play-area]').hasAttribute('data-resting') &&
      [...document.querySelectorAll('.sweep')].every((e) => e.style.animationPlayState === 'paused')`);
  await waitFor(settled, 'the court at rest', 40000).catch(() => {});
  if (await settled()) figure('court_rests_after', ((now() - idleAt) / 1000).toFixed(1), 's untouched');
  else {
    const still = await s.execute(`return [document.querySelector('[data-testid=play-area]').hasAttribute('data-resting'),
      ...[...document.querySelectorAll('.sweep')].map((e) => e.className.split(' ')[0] + '=' + (e.style.animationPlayState || 'running'))].join(' ')`);
    figure('court_rests_after', 'never', `s untouched (resting ${still})`);
  }
  await countFrames(s);
  const restStarted = now();
  const restCpu = await cpuPercent(s);
  const frames = await s.execute('return window.__frames');
  figure('cpu_court_at_rest', restCpu, `% of one core (${size.join(' x ')}, load ${load()})`);
  figure('animation_frames_requested_at_rest', ((1000 * frames) / (now() - restStarted)).toFixed(1), 'per s');

  const fps = [];
  for (let i = 0; i < 3; i++) fps.push(await flightFps(s));
  figure('frame_rate_during_flight', fps.join(' / '), `fps, three flights (load ${load()})`);

  // Hidden again after a session.
  if (await shown(s)) await close(s);
  await pause(3000);
  memory('memory_pss_hidden_after_session', programTree(s.driver.pid));
  figure('cpu_hidden_after_session', await cpuPercent(s), `% of one core (load ${load()})`);
  // The first seconds after a close still collect what the session left; then nothing should tick.
  figure('cpu_hidden_settled', await cpuPercent(s), `% of one core, 23 to 43 s after the close (load ${load()})`);
} finally {
  await s.close();
  await cleanup(user.home);
}
