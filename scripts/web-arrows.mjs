#!/usr/bin/env node
// Lists the imports in web/ that run back up: from a folder to one above it. The page's folders,
// from the top: the shell (entry, overlay root, host bridge), the browser pages, the presentation,
// the session, then the court's rules and the theme. Test files are counted apart.
//
//   node scripts/web-arrows.mjs          one line per arrow, then the counts
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';

const web = resolve(import.meta.dirname, '../web');
const rank = { shell: 5, pages: 4, presentation: 3, session: 2, court: 1, theme: 1 };

function* sources(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) yield* sources(path);
    else if (/\.(ts|tsx|mjs)$/.test(entry.name)) yield path;
  }
}

const folderOf = (path) => relative(web, path).split('/')[0];
const specifiers = /(?:^|\n)\s*(?:import|export)\b[^'"]*?from\s+['"]([^'"]+)['"]|\bimport\(\s*['"]([^'"]+)['"]\s*\)/g;

const arrows = { code: [], tests: [] };
for (const folder of Object.keys(rank)) {
  for (const file of sources(join(web, folder))) {
    const text = readFileSync(file, 'utf8');
    for (const m of text.matchAll(specifiers)) {
      const source = m[1] ?? m[2];
      if (!source.startsWith('.')) continue;
      const to = folderOf(resolve(dirname(file), source));
      if (!(to in rank) || rank[to] <= rank[folder]) continue;
      const kind = /\.test\.tsx?$/.test(file) ? 'tests' : 'code';
      arrows[kind].push(`${relative(web, file)} -> ${source}`);
    }
  }
}

for (const kind of ['code', 'tests']) for (const line of arrows[kind]) console.log(`${kind}: ${line}`);
console.log(`arrows back up: ${arrows.code.length} in the code, ${arrows.tests.length} in tests`);
