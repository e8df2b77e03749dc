// Figures of the real program in a virtual desktop (run inside scripts/virtual-desktop).
// Prints one figure per line: `name: value unit`.
import { spawn, execFileSync } from 'node:child_process';
import { writeFileSync, readFileSync, readdirSync, mkdtempSync, rmSync, statSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { Session, freshUser, waitFor, binary, privateBus } from '../tests/e2e/desktop.mjs';

const buildDir = resolve(process.argv[2] ?? 'build');
// The flags every Chromium run here uses, shared with the page's browser tests.
const chromiumFlags = JSON.parse(readFileSync(new URL('../../scripts/chromium-flags.json', import.meta.url), 'utf8'));

function figure(name, value, unit) {
  console.log(`${name}: ${value} ${unit}`);
}

function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const ppid = Number(readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {}
  }
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []));
  return all;
}

function pssKb(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const m = /Pss:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
      total += Number(m?.[1] ?? 0);
    } catch {}
  }
  return total;
}

async function coldStartAndMemory() {
  const user = await freshUser();
  const { bus, env } = await privateBus(user.env);
  const started = process.hrtime.bigint();
  const host = spawn(binary, [], { env: { ...env, HOOPSWEEP_BENCH: '1' }, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  host.stderr.on('data', (d) => (stderr += d));
  try {
    const us = await waitFor(() => /first-answer-monotonic-us (\d+)/.exec(stderr)?.[1], 'a first answered command', 20000);
    figure('cold_start_to_first_answer', ((Number(us) * 1000 - Number(started)) / 1e6).toFixed(0), 'ms');
    // Let the page settle before reading memory.
    await new Promise((r) => setTimeout(r, 1500));
    const pss = pssKb(descendants(host.pid));
    figure('memory_pss_host_and_webkit', (pss / 1024).toFixed(1), 'MiB');
    return pss;
  } catch (e) {
    figure('cold_start_to_first_answer', 'n/a', `(${e.message})`);
    return null;
  } finally {
    host.kill();
    bus.kill();
    rmSync(user.home, { recursive: true, force: true });
  }
}

async function chromiumMemory() {
  // The built page as the program serves it: index.html and the files beside it.
  const dist = resolve('web/dist');
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml' };
  const server = createServer((req, res) => {
    const path = new URL(req.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
    const file = join(dist, path);
    if (!file.startsWith(dist + '/') || !existsSync(file)) return res.writeHead(404).end();
    res.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' }).end(readFileSync(file));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const profile = mkdtempSync(join(tmpdir(), 'hoopsweep-bench-chromium-'));
  const chromium = spawn('/usr/bin/chromium', [
    `--app=http://127.0.0.1:${server.address().port}/`, `--user-data-dir=${profile}`, ...chromiumFlags,
    '--window-size=640,520',
  ], { stdio: 'ignore' });
  try {
    await new Promise((r) => setTimeout(r, 5000));
    const pss = pssKb(descendants(chromium.pid));
    figure('memory_pss_chromium_app_same_page', (pss / 1024).toFixed(1), 'MiB');
    return pss;
  } finally {
    chromium.kill();
    server.close();
    await new Promise((r) => setTimeout(r, 300));
    rmSync(profile, { recursive: true, force: true });
  }
}

async function handoffAndBurst() {
  const user = await freshUser();
  const session = await Session.start({ env: user.env });
  try {
    const file = join(user.home, 'handoff.txt');
    writeFileSync(file, 'x');
    const out = execFileSync(join(buildDir, 'host/bench/handoff_bench'), [binary, '20', file], { env: session.env, encoding: 'utf8' });
    process.stdout.write(out);

    await session.invoke('close_overlay');
    const count = 500;
    const files = Array.from({ length: count }, (_, i) => {
      const f = join(user.home, `storm ${i}.bin`);
      writeFileSync(f, '');
      return f;
    });
    // One shell starts them all at once: node's own spawning is slower than the hand-off.
    const list = join(user.home, 'storm.list');
    writeFileSync(list, files.join('\n') + '\n');
    const started = process.hrtime.bigint();
    execFileSync('bash', ['-c', 'while IFS= read -r f; do "$0" "$f" >/dev/null 2>&1 & done < "$1"; wait', binary, list], { env: session.env });
    const ended = Number(process.hrtime.bigint() - started) / 1e6;
    const listed = await waitFor(async () => {
      const { value } = await session.invoke('get_target_files_info');
      return value.length >= count && value;
    }, `${count} listed files`, 60000);
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    const paths = listed.map((f) => f.path);
    const exact = new Set(paths).size === count && paths.length === count && files.every((f) => paths.includes(f));
    figure('storm_500_later_processes_all_ended', ended.toFixed(0), 'ms');
    figure('storm_500_later_processes_all_listed', ms.toFixed(0), 'ms');
    figure('storm_500_listed_exactly_once', exact ? 1 : 0, 'bool');
  } finally {
    await session.close();
    rmSync(user.home, { recursive: true, force: true });
  }
}

const ours = await coldStartAndMemory();
const theirs = await chromiumMemory();
if (ours && theirs) figure('memory_ratio_vs_chromium_app', (ours / theirs).toFixed(2), 'x');
await handoffAndBurst();
const size = statSync(join(buildDir, 'hoopsweep')).size;
figure('executable_launcher_bytes', size, 'B');
