// The weight of the built page (web/dist), as the program embeds it. Prints `name: value unit`.
//   page_overlay: what the overlay's document fetches before it shows: the document, the scripts
//     and styles it names and what they import or use, the faces. Parts loaded later on demand
//     (the product page and demo, a picture shown by one effect) are not counted.
//   page_embedded: every file of the build.
import { readFileSync, readdirSync } from 'node:fs';
import { brotliCompressSync, constants } from 'node:zlib';
import { join, posix, resolve } from 'node:path';

const dist = resolve(process.argv[2] ?? 'web/dist');
const read = (name) => readFileSync(join(dist, name));

// The files `name` makes the browser fetch as soon as it is read.
function eagerReferences(name, text) {
  const forms = name.endsWith('.html')
    ? [/<(?:script|link)\b[^>]*\b(?:src|href)="(\.\/[^"]+)"/g]
    : name.endsWith('.css')
      ? [/url\((\.\/[^)"']+)\)/g]
      : name.endsWith('.js')
        ? [/(?:^|[;}\s])import\s*(?:[^"'`()]*?from\s*)?["'`](\.\/[^"'`]+)["'`]/g]
        : [];
  const refs = [];
  for (const form of forms)
    for (const m of text.matchAll(form)) refs.push(posix.normalize(posix.join(posix.dirname(name), m[1])));
  return refs;
}

const seen = new Set();
const queue = ['index.html'];
while (queue.length) {
  const name = queue.shift();
  if (seen.has(name)) continue;
  seen.add(name);
  queue.push(...eagerReferences(name, read(name).toString('utf8')));
}

const all = readdirSync(dist, { recursive: true, withFileTypes: true })
  .filter((e) => e.isFile())
  .map((e) => posix.relative(dist, join(e.parentPath ?? e.path, e.name).split('\\').join('/')));
const brotli = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
const sum = (names, f) => names.reduce((n, name) => n + f(read(name)), 0);
const kib = (n) => (n / 1024).toFixed(1);

const overlay = [...seen];
console.log(`page_overlay: ${kib(sum(overlay, (b) => b.length))} KiB`);
console.log(`page_overlay_brotli: ${kib(sum(overlay, brotli))} KiB`);
console.log(`page_overlay_files: ${overlay.length} files`);
console.log(`page_embedded: ${kib(sum(all, (b) => b.length))} KiB`);
console.log(`page_embedded_brotli: ${kib(sum(all, brotli))} KiB`);
if (process.env.PAGE_BENCH_LIST) for (const name of overlay) console.error(`  ${name} ${read(name).length}`);
