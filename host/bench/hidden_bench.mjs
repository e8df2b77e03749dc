// What the program costs hidden after use, in the real window (run inside scripts/virtual-desktop):
// a scripted play of 8 selections of 6 files with 3 real shots each, Escape after each, then the
// overlay left hidden; and a day of 100 selections. The program runs with its own renewal delay.
// Prints one figure per line: `name: value unit`. HOOPSWEEP_BENCH_PLAY_RUNS sets the runs (5).
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Session, freshUser, cleanup, waitFor } from '../tests/e2e/desktop.mjs';

const RUNS = Number(process.env.HOOPSWEEP_BENCH_PLAY_RUNS ?? 5);
const PRODUCT_RENEWAL_MS = '15000';
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const now = () => performance.timeOrigin + performance.now();

function figure(name, value, unit) {
  console.log(`${name}: ${value} ${unit}`);
}

async function memory(s) {
  return `${(await s.pssMiB()).toFixed(1)} MiB (anonymous ${(await s.memoryMiB('Anonymous')).toFixed(1)} MiB)`;
}

const shown = async (s) => (await s.window())?.mapped === true;
const hidden = async (s) => (await s.window())?.mapped === false;

async function start() {
  const user = await freshUser();
  const config = join(user.env.XDG_CONFIG_HOME, 'Hoopsweep');
  mkdirSync(config, { recursive: true });
  writeFileSync(join(config, 'settings.json'), '{"is_installed":true,"is_onboarded":true}');
  const s = await Session.start({ env: { ...user.env, HOOPSWEEP_PAGE_RENEWAL_MS: PRODUCT_RENEWAL_MS }, args: ['--background'] });
  return { user, s };
}

let counter = 0;
async function selection(user, s, files, shots) {
  const paths = Array.from({ length: files }, () => {
    const path = join(user.home, `bench-${++counter}.txt`);
    writeFileSync(path, 'x'.repeat(2000));
    return path;
  });
  await s.secondInstance(...paths);
  await waitFor(() => shown(s), 'the overlay up');
  for (let i = 0; i < shots; i++) await s.shoot();
  await s.press();
  await waitFor(() => hidden(s), 'the overlay hidden');
}

const cpu = [];
const pssAfterPlay = [];
let neverShown = null;
const afterReload = [];
for (let run = 0; run < RUNS; run++) {
  const { user, s } = await start();
  try {
    await pause(8000);
    if (run === 0) neverShown = await memory(s);
    for (let i = 0; i < 8; i++) await selection(user, s, 6, 3);
    const hiddenAt = now();
    const before = await s.webProcess();
    await pause(20000 - (now() - hiddenAt));
    const t0 = await s.cpuSeconds();
    const w0 = now();
    await pause(60000);
    cpu.push((100 * ((await s.cpuSeconds()) - t0)) / ((now() - w0) / 1000));
    await pause(120000 - (now() - hiddenAt));
    pssAfterPlay.push(await memory(s));
    // The first selection after the page was loaded again, hidden.
    await s.renewedFrom(before, 90000);
    const path = join(user.home, `after-reload-${run}.txt`);
    writeFileSync(path, 'x');
    afterReload.push(await s.timeToCourt(path, `after-reload-${run}.txt`));
  } finally {
    await s.close();
    await cleanup(user.home);
  }
}
figure('memory_pss_hidden_never_shown_alone', neverShown, '8 s after a start in the background');
figure('cpu_hidden_after_play', cpu.map((c) => c.toFixed(2)).join(' / '), `% of one core, 20 to 80 s after the last hide, ${RUNS} runs`);
figure('memory_pss_hidden_after_play', pssAfterPlay.join(' / '), '2 minutes after the last hide');
afterReload.sort((a, b) => a - b);
figure('selection_to_court_after_reload_median', afterReload[afterReload.length >> 1].toFixed(0), `ms (${afterReload.map((t) => t.toFixed(0)).join(' / ')})`);

// A long day: 100 selections of 3 files, one shot each.
{
  const { user, s } = await start();
  try {
    await pause(8000);
    const base = await memory(s);
    for (let i = 0; i < 100; i++) await selection(user, s, 3, 1);
    await pause(120000);
    figure('memory_pss_hidden_after_100_selections', await memory(s), `2 minutes after the last hide (never shown ${base})`);
  } finally {
    await s.close();
    await cleanup(user.home);
  }
}
