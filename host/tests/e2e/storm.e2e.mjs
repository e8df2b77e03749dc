// Loads a real desktop throws at the program: a storm of second instances, and the page's
// commands racing each other on the host's worker threads.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { Session, freshUser, cleanup, waitFor, binary } from './desktop.mjs';

const run = promisify(execFile);

function installedUser(user, config) {
  mkdirSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep'), { recursive: true });
  writeFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep', 'settings.json'), JSON.stringify(config));
}

/**
 * Starts every job at once from one shell (node's own spawning is too slow to make a storm)
 * and resolves when all have ended; rejects when any failed.
 */
async function storm(env, jobs) {
  const dir = mkdtempSync(join(tmpdir(), 'hoopsweep-storm-'));
  const list = join(dir, 'jobs');
  writeFileSync(list, jobs.map((j) => `${j.cwd}\t${j.arg}\n`).join(''));
  try {
    const { stdout } = await run('bash', ['-c', `while IFS=$'\t' read -r cwd arg; do
        ( cd "$cwd" && "$0" "$arg" >/dev/null 2>&1 || echo "failed: $arg" ) &
      done < "$1"; wait`, binary, list], { env, maxBuffer: 1 << 20 });
    assert.equal(stdout, '', 'every second instance ended well');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** Watches the hand-offs as the bus delivers them to the first process: their arrival order. */
function watchHandOffs(env) {
  const monitor = spawn('dbus-monitor', ['--address', env.DBUS_SESSION_BUS_ADDRESS, '--monitor',
    "type='method_call',interface='org.gtk.Application',member='CommandLine'"], { stdio: ['ignore', 'pipe', 'ignore'] });
  let text = '';
  monitor.stdout.on('data', (d) => (text += d));
  return {
    // A monitor is told it lost its own name once it is watching.
    ready: waitFor(() => text.includes('member=NameLost'), 'dbus-monitor watching'),
    /** One entry per hand-off: [argument list..., working folder]. */
    async stop() {
      monitor.kill();
      await new Promise((r) => monitor.once('exit', r));
      return text.split(/^method call /m).slice(1).map((call) =>
        [...call.matchAll(/array of bytes "(.*)" \+ \\0$/gm)].map((m) => m[1]));
    },
  };
}

test('500 second instances at once: every existing path listed once, in arrival order, one fresh start', async () => {
  const user = await freshUser();
  installedUser(user, { is_installed: true, is_onboarded: true });
  const s = await Session.start({ env: user.env });
  try {
    const dir = join(user.home, 'storm');
    mkdirSync(dir);
    const files = Array.from({ length: 475 }, (_, i) => {
      const f = join(dir, `piece ${i}.bin`);
      writeFileSync(f, String(i));
      return f;
    });
    // 450 absolute paths, 25 files named only relative to the second instance's folder, 25
    // duplicates (absolute or relative) of files that others bring too, and a few strangers.
    const jobs = [
      ...files.slice(0, 450).map((f) => ({ cwd: user.home, arg: f })),
      ...files.slice(450).map((_, i) => ({ cwd: dir, arg: `piece ${450 + i}.bin` })),
      ...files.slice(0, 25).map((f, i) => (i % 2 ? { cwd: user.home, arg: f } : { cwd: dir, arg: `piece ${i}.bin` })),
    ];
    assert.equal(jobs.length, 500);

    await s.invoke('close_overlay');
    await waitFor(() => s.execute('return document.visibilityState === "hidden"'), 'the hidden overlay seen by the page');
    await s.execute(`window.__shows = 0;
      document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'visible') window.__shows++; });`);
    await s.record('hoopsweep:files_updated');
    const monitor = watchHandOffs(s.env);
    await monitor.ready;

    const started = process.hrtime.bigint();
    await storm(s.env, jobs);
    const ended = Number(process.hrtime.bigint() - started) / 1e6;
    const listed = await waitFor(async () => {
      const { value } = await s.invoke('get_target_files_info');
      return value.length >= files.length && value.map((f) => f.path);
    }, 'every file listed', 30000);
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    const told = (await s.seen('hoopsweep:files_updated')).length;
    console.log(`storm: 500 second instances ended after ${ended.toFixed(0)} ms, all listed after ${ms.toFixed(0)} ms, ` +
      `the page told ${told} times`);

    assert.deepEqual([...listed].sort(), [...files].sort());
    // The list keeps the order in which the bus handed the processes over (first sight of each file).
    const arrivals = (await monitor.stop()).map(([, arg, cwd]) => (arg.startsWith('/') ? arg : join(cwd, arg)));
    assert.equal(arrivals.length, 500);
    assert.deepEqual(listed, [...new Set(arrivals)]);

    assert.equal(await s.execute('return window.__shows'), 1);
    const win = await s.window();
    assert.ok(win.mapped && win.fullscreen);
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});

test('onboarding, installation and status calls racing on the host never tear or undo a value', async () => {
  const user = await freshUser();
  installedUser(user, { is_installed: false, is_onboarded: false });
  const s = await Session.start({ env: user.env });
  try {
    const commands = ['complete_onboarding', 'get_app_status', 'get_app_status'];
    // Installing is one of the racers when the program has it; the probe's own write is undone.
    const hasInstall = (await s.invoke('install_service')).error !== 'commande inconnue : install_service';
    if (hasInstall) commands.push('install_service');
    installedUser(user, { is_installed: !hasInstall, is_onboarded: false });
    const result = await s.request('POST', `/session/${s.id}/execute/async`, {
      script: `const [commands, ms] = arguments; const done = arguments[arguments.length - 1];
        const statuses = []; const failures = []; let calls = 0;
        const until = performance.now() + ms;
        const loop = async (cmd) => {
          while (performance.now() < until) {
            try {
              const value = await window.hostBridge.invoke(cmd, {});
              calls++;
              if (cmd === 'get_app_status') statuses.push(value);
            } catch (e) { failures.push(cmd + ': ' + e); }
          }
        };
        Promise.all(commands.map(loop)).then(() => done({ statuses, failures, calls }));`,
      args: [commands, 3000],
    });
    console.log(`race: ${result.calls} calls in 3 s (${commands.join(', ')})`);
    assert.deepEqual(result.failures, []);
    let sawInstalled = false;
    let sawOnboarded = false;
    for (const status of result.statuses) {
      assert.deepEqual(Object.keys(status), ['is_installed', 'is_onboarded']);
      assert.equal(typeof status.is_installed, 'boolean');
      assert.equal(typeof status.is_onboarded, 'boolean');
      // Once a value is on disk it stays: nobody writes back what it read before.
      if (sawInstalled) assert.equal(status.is_installed, true);
      if (sawOnboarded) assert.equal(status.is_onboarded, true);
      sawInstalled ||= status.is_installed;
      sawOnboarded ||= status.is_onboarded;
    }
    const file = readFileSync(join(user.env.XDG_CONFIG_HOME, 'Hoopsweep', 'settings.json'), 'utf8');
    assert.equal(file, JSON.stringify({ is_installed: true, is_onboarded: true }));
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});
