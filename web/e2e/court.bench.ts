// Frame-loop cost of the court while a ball flies among 621 live particles, at 1280 × 720 and at
// device pixel ratios 1 and 2: scripting time per animation frame, React commits during the
// flight, and the frame rate reached. Prints figures; asserts nothing.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { afterAll, beforeAll, it } from 'vitest';
import { CHROMIUM_ARGS, serveDist, type StaticServer } from './harness';

const files = Array.from({ length: 12 }, (_, i) => ({
  path: `/tmp/bench/file${i}.pdf`,
  name: `file${i}`,
  ext: 'pdf',
  size_kb: 1000 + i,
}));

// Before the page's scripts: a fake host, a timer around every animation-frame callback, a React
// commit counter (through the developer-tools hook React looks for) and the court's particle probe.
function instrument(list: typeof files) {
  const w = window as unknown as Record<string, unknown>;
  const bench = {
    measuring: false,
    frames: [] as number[],
    stamps: [] as number[],
    commits: 0,
    field: null as unknown,
  };
  w.bench = bench;
  let next = 1;
  w.hostBridge = {
    invoke(cmd: string) {
      if (cmd === 'get_app_status') return Promise.resolve({ is_installed: true, is_onboarded: true });
      if (cmd === 'get_free_mode') return Promise.resolve(false);
      if (cmd === 'get_target_files_info') return Promise.resolve(list);
      if (cmd === 'event_listen') return Promise.resolve(next++);
      return Promise.resolve(null);
    },
    transformCallback: () => next++,
  };
  w.hostEventRegistry = { unregisterListener() {} };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) =>
    raf((t) => {
      const start = performance.now();
      cb(t);
      if (bench.measuring) {
        bench.frames.push(performance.now() - start);
        bench.stamps.push(t);
      }
    });
  w.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
    isDisabled: false,
    supportsFiber: true,
    renderers: new Map(),
    inject: () => 1,
    checkDCE() {},
    onScheduleFiberRoot() {},
    onCommitFiberUnmount() {},
    onPostCommitFiberRoot() {},
    onCommitFiberRoot() {
      if (bench.measuring) bench.commits++;
    },
  };
  w.__hoopsweepProbe = (field: unknown) => {
    bench.field = field;
  };
}

interface Figures {
  frames: number;
  median: number;
  p95: number;
  max: number;
  fps: number;
  commits: number;
  particles: number;
}

let server: StaticServer;
beforeAll(async () => {
  server = await serveDist();
});
afterAll(async () => {
  await server?.close();
});

async function measure(ratio: number): Promise<Figures> {
  const profile = await mkdtemp(join(tmpdir(), 'hoopsweep-bench-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1280, height: 720 },
    deviceScaleFactor: ratio,
    args: CHROMIUM_ARGS,
  });
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    await page.addInitScript(instrument, files);
    await page.goto(`${server.origin}/index.html`);
    await page.getByTestId('name-chip').waitFor();
    const box = (await page.getByTestId('play-area').boundingBox())!;
    const all: number[] = [];
    const stamps: number[][] = [];
    let commits = 0;
    let particles = 0;
    for (let shot = 0; shot < 6; shot++) {
      await page.waitForFunction(
        () => document.querySelector('[data-testid="play-area"]')?.getAttribute('data-phase') === 'idle',
      );
      // Let the last shot's banner, lit rim and lid kick run out: their timers render on their own.
      await page.waitForTimeout(2000);
      // Fill the field with long-lived particles of every shape spread over the court.
      await page.evaluate(
        ({ w, h }) => {
          const field = (window as unknown as { bench: { field: { push(p: object): void } } }).bench.field;
          const shapes = ['rect', 'dot', 'ring', 'ember'];
          for (let i = 0; i < 700; i++) {
            field.push({
              x: Math.random() * w,
              y: Math.random() * h,
              vx: (Math.random() - 0.5) * 40,
              vy: (Math.random() - 0.5) * 40,
              life: 0,
              max: 1e6,
              size: 3 + Math.random() * 6,
              rot: 0,
              vr: 2,
              color: '#f6c453',
              shape: shapes[i % 4],
              grav: 0,
              drag: 1,
            });
          }
        },
        { w: box.width, h: box.height },
      );
      await page.mouse.move(box.x + 200, box.y + 120);
      await page.mouse.down();
      await page.mouse.move(box.x + 200, box.y + 400, { steps: 4 });
      await page.waitForTimeout(150);
      await page.mouse.up();
      // The flight's own frames, before its first landmark changes any markup.
      await page.waitForTimeout(40);
      await page.evaluate(() => ((window as unknown as { bench: { measuring: boolean } }).bench.measuring = true));
      await page.waitForTimeout(600);
      const got = await page.evaluate(() => {
        const b = (
          window as unknown as {
            bench: {
              measuring: boolean;
              frames: number[];
              stamps: number[];
              commits: number;
              field: { count: number };
            };
          }
        ).bench;
        b.measuring = false;
        const out = { frames: b.frames, stamps: b.stamps, commits: b.commits, particles: b.field.count };
        b.frames = [];
        b.stamps = [];
        b.commits = 0;
        return out;
      });
      all.push(...got.frames);
      stamps.push(got.stamps);
      commits += got.commits;
      particles = Math.max(particles, got.particles);
    }
    const sorted = [...all].sort((a, b) => a - b);
    const q = (p: number) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
    const frameTime = stamps.reduce((s, t) => s + (t.length > 1 ? t[t.length - 1] - t[0] : 0), 0);
    const intervals = stamps.reduce((s, t) => s + Math.max(0, t.length - 1), 0);
    return {
      frames: all.length,
      median: q(0.5),
      p95: q(0.95),
      max: sorted[sorted.length - 1],
      fps: intervals / (frameTime / 1000),
      commits,
      particles,
    };
  } finally {
    await context.close();
    await rm(profile, { recursive: true, force: true });
  }
}

it('measures the court frame loop during flights with 621 particles', async () => {
  const lines: string[] = [];
  for (const ratio of [1, 2]) {
    const f = await measure(ratio);
    const name = `court_frame_1280x720_dpr${ratio}`;
    lines.push(
      `${name}_scripting_median: ${f.median.toFixed(3)} ms`,
      `${name}_scripting_p95: ${f.p95.toFixed(3)} ms`,
      `${name}_scripting_max: ${f.max.toFixed(3)} ms`,
      `${name}_fps: ${f.fps.toFixed(1)} fps`,
      `${name}_react_commits_in_flight: ${f.commits} commits`,
      `${name}_particles_alive: ${f.particles} particles`,
    );
  }
  console.log('\n' + lines.join('\n'));
});
