#!/usr/bin/env node
// Redraws the COLD sticker: renders web/presentation/freeze/cold-sticker.svg to a 184 × 148 RGBA
// PNG with Debian's Chromium and writes the PNG beside it, so the page build itself needs no
// drawing tool.
//
//   node scripts/draw-cold-sticker.mjs
import { readFile, writeFile, mkdtemp, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { execFileSync } from 'node:child_process';

const web = resolve(import.meta.dirname, '../web');
// The page's own copy of the browser driver, and the flags every Chromium run here uses.
const { chromium } = createRequire(join(web, 'package.json'))('playwright-core');
const chromiumFlags = JSON.parse(await readFile(join(import.meta.dirname, 'chromium-flags.json'), 'utf8'));

const here = join(web, 'presentation/freeze');
const W = 184;
const H = 148;

const svg = await readFile(join(here, 'cold-sticker.svg'), 'utf8');
const profile = await mkdtemp(join(tmpdir(), 'cold-sticker-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  viewport: { width: W, height: H },
  deviceScaleFactor: 1,
  args: chromiumFlags,
});
let shot;
try {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.setContent(`<!doctype html><html><body style="margin:0;background:transparent">${svg}</body></html>`);
  shot = await page.locator('svg').screenshot({ omitBackground: true });
} finally {
  await context.close();
  await rm(profile, { recursive: true, force: true });
}

// Normalise to plain 8-bit RGBA without metadata chunks (a smaller file).
const raw = join(tmpdir(), `cold-sticker-${process.pid}.png`);
const png = join(here, 'cold-sticker.png');
await writeFile(raw, shot);
execFileSync('convert', [raw, '-strip', '-define', 'png:compression-level=9', `png32:${png}`]);
await rm(raw);

const bytes = await readFile(png);
console.log(`cold sticker: ${W}x${H}, ${bytes.length} bytes`);
