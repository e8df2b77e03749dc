// A day of use in a few minutes: one program, driven by a seeded random sequence of what users
// do, checked after every step. HOOPSWEEP_SOAK_SECONDS sets how long it plays (300 by default),
// HOOPSWEEP_SOAK_SEED replays a run. On a failure the seed, the steps and a screenshot are printed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  existsSync, mkdirSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync,
} from 'node:fs';
import { join } from 'node:path';
import {
  Session, freshUser, cleanup, waitFor, xdotool, screen, offDesktop, solidDesktop, saveScreen,
} from './desktop.mjs';

const seconds = Number(process.env.HOOPSWEEP_SOAK_SECONDS ?? 300);
const seed = Number(process.env.HOOPSWEEP_SOAK_SEED ?? Math.floor(Math.random() * 2 ** 31));

/** A small seeded generator (mulberry32): the same seed plays the same day. */
function generator(s) {
  let a = s >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
  const int = (lo, hi) => lo + Math.floor(next() * (hi - lo + 1));
  const pick = (list) => list[int(0, list.length - 1)];
  const weighted = (table) => {
    let r = next() * table.reduce((sum, [w]) => sum + w, 0);
    for (const [w, value] of table) if ((r -= w) < 0) return value;
    return table.at(-1)[1];
  };
  return { next, int, pick, weighted };
}

// Names a file manager hands over. The last ones end in white space or a quote: the program trims
// those from its arguments, so such a file is never found, as on the real desktop.
const awkward = [
  'rapport final.pdf', "l'été \"2024\".docx", 'émoji 🏀.png', '.cachée', 'archive.tar.gz', 'sans extension',
  '$HOME %20 *.txt', 'a\\b.txt', '--option.txt', 'tab\there.csv', 'ligne\nnouvelle.md', '#1 [copie] (2).jpg',
  `${'long'.repeat(50)}.bin`, 'Ωμέγα.txt', 'fin avec espace.txt ', 'citée.txt"',
];
const trimmedAway = (name) => name !== name.replace(/[\s"']+$/u, '');

/** The files the user owns in this test, and where each one must be at any time. */
class Files {
  constructor(root, rand) {
    this.root = root;
    this.rand = rand;
    this.items = new Map(); // path -> { contents: Map(relative -> text), where: 'place'|'trash'|'gone'|'moved', at }
    this.count = 0;
  }

  /** A new folder of the day with a file that is never selected beside the selection. */
  folder() {
    const dir = join(this.root, `jour-${++this.count}`);
    mkdirSync(dir, { recursive: true });
    const witness = join(dir, 'témoin.txt');
    writeFileSync(witness, `témoin ${this.count}`);
    this.items.set(witness, { contents: new Map([['', `témoin ${this.count}`]]), where: 'place', witness: true });
    return dir;
  }

  /** A selection of `n` new items: files, folders, awkward names, some deleted before they are handed over. */
  select(n) {
    const dir = this.folder();
    const paths = [];
    for (let i = 0; i < n; i++) {
      const kind = this.rand.weighted([[6, 'file'], [1, 'folder'], [1, 'awkward'], [1, 'gone']]);
      const name = kind === 'awkward' ? this.rand.pick(awkward) : `${kind === 'folder' ? 'dossier' : 'fichier'} ${this.count}-${i}${kind === 'folder' ? '' : '.txt'}`;
      const path = join(dir, name);
      if (this.items.has(path) || existsSync(path)) continue;
      const text = `${name} ${this.rand.int(0, 1e9)}`;
      if (kind === 'folder') {
        mkdirSync(join(path, 'sous-dossier'), { recursive: true });
        writeFileSync(join(path, 'dedans.txt'), text);
        writeFileSync(join(path, 'sous-dossier', 'profond.txt'), text.repeat(3));
        this.items.set(path, { contents: new Map([['dedans.txt', text], ['sous-dossier/profond.txt', text.repeat(3)]]), where: 'place' });
      } else {
        writeFileSync(path, text.repeat(this.rand.int(1, 400)));
        this.items.set(path, { contents: new Map([['', readFileSync(path, 'utf8')]]), where: 'place' });
      }
      if (kind === 'gone') {
        rmSync(path, { recursive: true });
        this.items.get(path).where = 'gone';
      }
      paths.push(path);
    }
    return paths;
  }

  /** The paths the program should take from this selection. */
  accepted(paths) {
    return paths.filter((p) => this.items.get(p).where === 'place' && !trimmedAway(p));
  }

  /** Takes one of `paths` away behind the program's back: deleted, or moved to a folder of its own. */
  behindTheBack(path) {
    const item = this.items.get(path);
    if (this.rand.next() < 0.5) {
      rmSync(path, { recursive: true });
      item.where = 'gone';
      return `deleted ${JSON.stringify(path)}`;
    }
    const to = join(this.root, `déplacé-${++this.count}`);
    mkdirSync(to);
    item.at = join(to, 'ici');
    renameSync(path, item.at);
    item.where = 'moved';
    return `moved ${JSON.stringify(path)}`;
  }

  /** The original paths of the items in the user's trash, from its info files. */
  trashed(env) {
    const info = join(env.XDG_DATA_HOME, 'Trash', 'info');
    if (!existsSync(info)) return new Map();
    const out = new Map();
    for (const n of readdirSync(info)) {
      const text = readFileSync(join(info, n), 'utf8');
      const path = decodeURIComponent(/^Path=(.*)$/m.exec(text)[1]);
      out.set(path, join(env.XDG_DATA_HOME, 'Trash', 'files', n.replace(/\.trashinfo$/, '')));
    }
    return out;
  }

  /** Every item is where it should be, byte for byte: in place, moved, or in the trash. */
  checkAll(env) {
    const trash = this.trashed(env);
    for (const [path, item] of this.items) {
      if (item.where === 'gone') continue;
      const at = item.where === 'trash' ? trash.get(path) : item.where === 'moved' ? item.at : path;
      assert.ok(at && existsSync(at), `${JSON.stringify(path)} should be ${item.where === 'trash' ? 'in the trash' : 'at ' + at}`);
      for (const [rel, text] of item.contents) {
        assert.equal(readFileSync(rel ? join(at, rel) : at, 'utf8'), text, `${JSON.stringify(join(at, rel))} changed`);
      }
    }
  }
}

/** What the court shows: the ball's id, the queue's ids and its full length, free mode, summary. */
function courtState(s) {
  return s.execute(`const rail = document.querySelector('[data-testid=queue-rail]');
    const chips = [...document.querySelectorAll('[data-testid=queue-chip]')].map((c) => c.dataset.id);
    const more = [...(rail?.querySelectorAll('span') ?? [])].map((e) => /^\\+(\\d+)$/.exec(e.textContent)).find(Boolean);
    return {
      court: !!document.querySelector('[data-testid=play-area]'),
      phase: document.querySelector('[data-testid=play-area]')?.dataset.phase ?? null,
      ball: document.querySelector('[data-testid=name-chip]')?.dataset.id ?? null,
      chips,
      length: chips.length + (more ? Number(more[1]) : 0),
      free: (rail?.textContent ?? '').includes('Mode Illimité'),
      level: document.querySelector('[data-testid=level-complete], [data-testid=level-failed]')?.dataset.testid ?? null,
      summary: !!document.querySelector('[role=dialog]'),
      bin: Number((document.querySelector('[data-testid=bin]')?.textContent ?? '').replace(/\\D/g, '')),
      errors: window.__soakErrors ?? [],
    };`);
}

const targetPath = (id) => (id?.startsWith('target_') ? id.slice('target_'.length) : null);

test(`a day of use: ${seconds} s of random steps, seed ${seed}`, { timeout: (seconds + 240) * 1000 }, async () => {
  const rand = generator(seed);
  const user = await freshUser();
  const config = join(user.env.XDG_CONFIG_HOME, 'Hoopsweep', 'settings.json');
  mkdirSync(join(config, '..'), { recursive: true });
  writeFileSync(config, '{"is_installed":true,"is_onboarded":true}');
  const files = new Files(join(user.home, 'Bureau'), rand);
  const steps = [];
  const figures = { steps: 0, shots: 0, made: 0, selections: 0, files: 0 };
  // Paths a made shot reported while the file was there: the trash holds exactly these.
  const dunked = new Set();
  // This showing's made shots, by path: those moved to the trash leave the page's queue for
  // good; those whose file had gone leave it until the page next takes the host's list.
  let moved = new Set();
  let failed = new Set();

  await solidDesktop();
  const s = await Session.start({ env: user.env, args: ['--background'] });
  const hiddenCpu = async (ms) => {
    const before = await s.cpuSeconds();
    const started = Date.now();
    await new Promise((r) => setTimeout(r, ms)); // a measurement window, not a wait for a state
    return (100 * (await s.cpuSeconds() - before)) / ((Date.now() - started) / 1000);
  };
  try {
    await s.execute(`window.__soakErrors = [];
      window.addEventListener('error', (e) => window.__soakErrors.push(String(e.message)));
      window.addEventListener('unhandledrejection', (e) => window.__soakErrors.push('rejection: ' + String(e.reason)));
      const error = console.error.bind(console);
      console.error = (...a) => { window.__soakErrors.push(a.map(String).join(' ')); error(...a); };
      window.__soakPhases = [];
      new MutationObserver(() => {
        const phase = document.querySelector('[data-testid=play-area]')?.dataset.phase ?? 'none';
        if (window.__soakPhases.at(-1)?.phase !== phase) window.__soakPhases = [...window.__soakPhases.slice(-11), { phase, at: Math.round(performance.now()) }];
      }).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-phase'] });
      window.__soakBins = 0;
      let last = 0;
      new MutationObserver(() => {
        const n = Number((document.querySelector('[data-testid=bin]')?.textContent ?? '').replace(/\\D/g, ''));
        if (n > last) window.__soakBins += n - last;
        last = n;
      }).observe(document.body, { subtree: true, childList: true, characterData: true });`);
    const shown = async () => (await s.window())?.mapped === true;
    await waitFor(async () => (await s.window()) !== null, 'the overlay window');
    figures.pssStart = await s.pssMiB();

    /** Every invariant of a settled program; throws with what is wrong. */
    async function invariants() {
      const visible = await shown();
      const listed = await s.listed();
      const c = await courtState(s);
      assert.deepEqual(c.errors, [], 'the page raised no error');
      if (!visible) {
        assert.deepEqual(listed, [], 'a hidden overlay keeps no list');
        assert.equal((await s.invoke('get_free_mode')).value, false, 'a hidden overlay leaves free mode');
      } else if (c.court && !c.summary && c.phase === 'idle') {
        if (c.free) {
          assert.match(c.ball ?? '', /^free_/, 'the practice ball in the training camp');
        } else {
          const expected = listed.filter((p) => !moved.has(p));
          const least = expected.filter((p) => !failed.has(p)).length;
          assert.ok(c.length >= least && c.length <= expected.length,
            `the queue holds the host's list minus what was moved (${c.length} balls for ${expected.length} listed, ${expected.length - least} of them made but not moved)`);
          for (const id of c.chips) assert.ok(expected.includes(targetPath(id)), `queued ${id} is listed and not moved`);
          assert.equal(new Set(c.chips).size, c.chips.length, 'no file queued twice');
          if (c.ball === null) assert.equal(c.length, 0, 'no ball only with an empty queue');
          else assert.ok(expected.includes(targetPath(c.ball)), `the ball ${c.ball} is a listed file not moved`);
        }
      }
      const trash = files.trashed(s.env);
      for (const p of trash.keys()) assert.ok(dunked.has(p), `${JSON.stringify(p)} is in the trash without a made shot`);
      for (const p of dunked) assert.ok(trash.has(p), `${JSON.stringify(p)} was made but is not in the trash`);
      for (const [path, item] of files.items) {
        if (item.witness) assert.ok(existsSync(path), `${path}, never selected, is still there`);
      }
      if (!visible) {
        const off = offDesktop(await screen());
        assert.equal(off.count, 0, `the hidden overlay left ${off.count} pixels within x ${off.box.left}–${off.box.right}, y ${off.box.top}–${off.box.bottom}`);
      }
    }
    async function settled() {
      let last;
      try {
        await waitFor(async () => {
          try {
            await invariants();
            return true;
          } catch (e) {
            last = e;
            return false;
          }
        }, 'the invariants', 10000);
      } catch {
        throw last;
      }
    }

    /** One shot with X pointer input; `how` is what the player means, the court decides. */
    async function shot(how) {
      const before = await courtState(s);
      const bins = await s.execute('return window.__soakBins');
      await s.xAim({ weak: 0.1, nudge: 0.02 }[how] ?? 0.3);
      if (how === 'cancel') {
        await xdotool('click', 3, 'mouseup', 1);
        await waitFor(async () => (await s.courtPhase()) === 'idle', 'the ball back at rest after the cancel');
        return 'cancelled';
      }
      if (how === 'made' || how === 'miss') {
        await waitFor(async () => {
          const g = await s.gauge();
          const off = Math.abs(g.needle - g.target);
          return how === 'made' ? off <= 4 : off >= 30;
        }, 'the needle where the player wants it');
      }
      await xdotool('mouseup', 1);
      await waitFor(async () => (await s.courtPhase()) !== 'aim', 'the release');
      await waitFor(async () => ['idle', null].includes(await s.courtPhase()), 'the ball back at rest', 20000);
      if (how !== 'nudge') figures.shots++;
      // A made shot counts into the court's bin, or, when the move then fails (the file gone
      // behind the player's back), takes its ball off the queue with nothing counted; a missed
      // ball goes back into the queue (maybe out of the rail's sight, behind "+ N fichiers").
      const after = await courtState(s);
      const left = !before.free && before.ball !== null && after.length < before.length;
      if ((await s.execute('return window.__soakBins')) === bins && !left) return 'missed';
      figures.made++;
      const path = targetPath(before.ball);
      if (path && files.items.get(path)?.where === 'place') {
        moved.add(path);
        dunked.add(path);
        files.items.get(path).where = 'trash';
      } else if (path) {
        failed.add(path);
      }
      return `made ${JSON.stringify(before.ball)}`;
    }

    /** Where the last element matching `css` (and holding `text`) is on screen, and a notice over it. */
    const locate = (css, text) =>
      s.execute(`const e = [...document.querySelectorAll(arguments[0])].filter((e) => e.textContent.includes(arguments[1])).at(-1);
        const b = e.getBoundingClientRect();
        const x = b.x + b.width / 2, y = b.y + b.height / 2;
        const over = document.elementFromPoint(x, y)?.closest('[role=status]');
        const close = over && !over.contains(e) ? over.querySelector('button[aria-label=Fermer]').getBoundingClientRect() : null;
        const screen = (r) => ({ x: Math.round(r.x + r.width / 2 + window.screenX), y: Math.round(r.y + r.height / 2 + window.screenY) });
        return { at: screen(b), close: close && screen(close) };`, [css, text]);

    /** A left click with the X pointer on that element, as a user would; says whether a notice had to be closed first. */
    async function clickOn(css, text = '') {
      let { at, close } = await locate(css, text);
      const covered = close !== null;
      // A notice that lists refused items stays until it is closed, and may lie over the button:
      // the user closes it first, as anyone would.
      for (let i = 0; close && i < 3; i++) {
        await xdotool('mousemove', close.x, close.y, 'click', 1);
        await new Promise((r) => setTimeout(r, 400));
        ({ at, close } = await locate(css, text));
      }
      await xdotool('mousemove', at.x, at.y, 'click', 1);
      return covered ? ' (a notice over it closed first)' : '';
    }

    const hide = () => {
      moved = new Set();
      failed = new Set();
    };

    const deadline = Date.now() + seconds * 1000;
    while (Date.now() < deadline) {
      const visible = await shown();
      const c = await courtState(s);
      const playable = visible && c.court && !c.summary && !c.level && c.ball !== null;
      const listed = visible ? await s.listed() : [];
      const step = rand.weighted([
        [visible ? 2 : 5, 'select'],
        [playable ? 10 : 0, 'shoot'],
        [visible ? 2 : 0, 'escape'],
        [1, 'camp'],
        [visible ? 0.5 : 1.5, 'show'],
        [visible && !c.free && c.length === 0 && c.bin > 0 && !c.summary ? 4 : 0, 'summary'],
        [c.summary ? 4 : 0, 'close summary'],
        [c.level ? 4 : 0, 'level panel'],
        // A level panel covers the court and its bottom bar: its own buttons are the way on.
        [visible && c.free && !c.summary && !c.level ? 0.5 : 0, 'end training'],
        [listed.some((p) => ['place'].includes(files.items.get(p)?.where)) ? 1 : 0, 'behind the back'],
        [1, 'settings'],
      ]);
      let line = step;
      figures.steps++;
      steps.push(step);
      if (step === 'select') {
        const bursts = rand.next() < 0.3;
        const paths = files.select(rand.int(1, 20));
        figures.selections++;
        figures.files += paths.length;
        line = `select ${paths.length} (${files.accepted(paths).length} there)${bursts ? ', one process each' : ''}${visible ? ', overlay up' : ''}: ${JSON.stringify(paths.map((p) => p.slice(files.root.length + 1)))}`;
        if (!visible) hide();
        if (bursts) await Promise.all(paths.map((p) => s.secondInstance(p)));
        else await s.secondInstance(...paths);
        const accepted = files.accepted(paths);
        await waitFor(shown, 'the overlay up for the selection');
        await waitFor(async () => {
          const now = new Set(await s.listed());
          return accepted.every((p) => now.has(p) || bursts);
        }, 'the selection listed');
      } else if (step === 'shoot') {
        const how = rand.weighted([[5, 'made'], [2, 'miss'], [1, 'weak'], [0.5, 'nudge'], [1, 'cancel']]);
        line = `shoot ${how}: ${await shot(how)}`;
      } else if (step === 'escape') {
        await s.press();
        await waitFor(async () => !(await shown()), 'the overlay hidden by Escape');
        hide();
      } else if (step === 'camp') {
        const before = (await s.invoke('get_free_mode')).value;
        await s.action('toggle-free');
        await waitFor(async () => (await s.invoke('get_free_mode')).value !== before, 'free mode switched');
        line = `camp ${before ? 'off' : 'on'}`;
        if (!before) await waitFor(shown, 'the overlay up for the camp');
      } else if (step === 'show') {
        await s.action('show');
        await waitFor(shown, 'the overlay shown from the tray');
      } else if (step === 'summary') {
        // The queue ran empty: the session ends by itself and its card shows, unless nothing was played.
        await waitFor(async () => (await courtState(s)).summary, 'the session summary', 8000);
        line = `summary after ${c.bin} made`;
      } else if (step === 'close summary') {
        line += await clickOn('[role=dialog] button:last-of-type');
        await waitFor(async () => !(await shown()), 'the overlay hidden by the card');
        hide();
      } else if (step === 'level panel') {
        // Next level after a success, back to level 1 after a failure: the panel's one button.
        const covered = await clickOn(`[data-testid=${c.level}] button`);
        await waitFor(async () => !(await courtState(s)).level, 'the level panel gone');
        line = `level panel ${c.level}: its button${covered}`;
      } else if (step === 'end training') {
        const covered = await clickOn('button', 'Terminer la session');
        line = `end training after ${c.bin} made${covered}`;
        // A training session with a basket in it ends on its summary card, unless the level's
        // clock ran out (or the level was won) just before the click: its panel then took it.
        if (c.bin > 0) {
          await waitFor(async () => {
            const now = await courtState(s);
            return now.summary || now.level !== null || !(await shown());
          }, 'the training summary', 8000);
          const now = await courtState(s);
          if (!now.summary && now.level) line += `, taken by the panel ${now.level} shown meanwhile`;
        }
      } else if (step === 'behind the back') {
        const candidates = listed.filter((p) => files.items.get(p)?.where === 'place');
        line = `behind the back: ${files.behindTheBack(rand.pick(candidates))}`;
      } else if (step === 'settings') {
        const text = rand.pick([
          '{"is_installed":true,"is_onboarded":true}',
          '{"is_onboarded":true,"is_installed":true,"extra":[1,2,3]}',
          '{"is_installed":true,',
          '',
          '{"is_installed":true,"is_onboarded":false}',
        ]);
        // Replaced as an editor does: a new file renamed over the old one.
        writeFileSync(`${config}.new`, text);
        renameSync(`${config}.new`, config);
        line = `settings replaced by ${JSON.stringify(text)}`;
      }
      steps[steps.length - 1] = line;
      await settled();
    }

    files.checkAll(s.env);
    if (await shown()) {
      figures.pssShown = await s.pssMiB();
      await s.press();
      await waitFor(async () => !(await shown()), 'the overlay hidden at the end');
    }
    figures.hiddenCpuFirst = await hiddenCpu(10000);
    figures.hiddenCpu = await hiddenCpu(10000);
    figures.pssEnd = await s.pssMiB();
    console.log(`soak (seed ${seed}): ${figures.steps} steps, ${figures.selections} selections of ${figures.files} items, ` +
      `${figures.shots} shots, ${figures.made} made, ${dunked.size} items in the trash; ` +
      `memory (PSS) ${figures.pssStart.toFixed(0)} MiB at the start, ${figures.pssShown === undefined ? '' : `${figures.pssShown.toFixed(0)} MiB at the end, shown, `}${figures.pssEnd.toFixed(0)} MiB at the end, hidden; ` +
      `CPU while hidden at the end ${figures.hiddenCpuFirst.toFixed(2)} % of one core in the first 10 s, ${figures.hiddenCpu.toFixed(2)} % in the next 10 s`);
  } catch (e) {
    const shot = await saveScreen('soak');
    console.log(`soak failed, seed ${seed} (replay: HOOPSWEEP_SOAK_SEED=${seed}); screen saved as ${shot}; steps:`);
    steps.forEach((line, i) => console.log(`  ${i + 1}. ${line}`));
    console.log('court:', JSON.stringify(await courtState(s).catch((err) => String(err))));
    console.log('phases (ms of page time):', JSON.stringify(await s.execute('return [window.__soakPhases, Math.round(performance.now())]').catch((err) => String(err))));
    throw e;
  } finally {
    await s.close();
    await cleanup(user.home);
  }
});
