// The overlay inside a browser, with a fake host injected before the page's scripts.
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import type {
  AppConfig,
  CommandName,
  FileInfo,
  HostAnswers,
  HostEventName,
  HostEventPayloads,
  RefusedItem,
} from '../shell/hostApi';
import { afterAll, afterEach, beforeAll, expect, it } from 'vitest';
import { cutByCourt, makeShot, missShot, type PlayOptions } from './courtPlay';
import { openBrowser, serveDist, type Browser, type StaticServer } from './harness';

interface HostSetup {
  status: AppConfig;
  freeMode?: boolean;
  files?: FileInfo[];
  /** Error texts by path for `send_to_recycle_bin`. */
  binErrors?: Record<string, string>;
  /** How many `install_service` calls fail before one succeeds. */
  installFailures?: number;
  /** Paths whose `send_to_recycle_bin` answers only when the test releases them. */
  binHeld?: string[];
  /** Error texts by path for `restore_from_recycle_bin`, each given once. */
  restoreErrors?: Record<string, string>;
  /** What `take_refused_items` hands over first. */
  refused?: RefusedItem[];
}

interface HostCall {
  cmd: string;
  args: Record<string, unknown>;
  /** The page's clock when the call went out. */
  at: number;
}

// Runs in the page before any of its scripts: the host's bridge, its event
// registry, and a log of every command.
function fakeHost(setup: HostSetup) {
  const callbacks = new Map<number, (value: unknown) => void>();
  const handlers = new Map<string, { eventId: number; handler: number }>();
  const calls: HostCall[] = [];
  let next = 1;
  let installFailures = setup.installFailures ?? 0;
  const state = { files: setup.files ?? [], freeMode: setup.freeMode ?? false };
  const held = new Map<string, () => void>();
  const restoreErrors = { ...setup.restoreErrors };
  let refused = setup.refused ?? [];

  const answers: HostAnswers = {
    get_app_status: () => setup.status,
    get_free_mode: () => state.freeMode,
    get_target_files_info: () => state.files,
    event_listen: (args) => {
      const eventId = next++;
      handlers.set(args.event, { eventId, handler: args.handler });
      return eventId;
    },
    event_unlisten: (args) => {
      handlers.delete(args.event);
      return null;
    },
    send_to_recycle_bin: (args) => {
      const error = setup.binErrors?.[args.path];
      if (error) throw error;
      if (setup.binHeld?.includes(args.path))
        return new Promise<true>((resolve) => held.set(args.path, () => resolve(true)));
      return true;
    },
    restore_from_recycle_bin: (args) => {
      const error = restoreErrors[args.path];
      delete restoreErrors[args.path];
      if (error) throw error;
      return true;
    },
    take_refused_items: () => {
      const items = refused;
      refused = [];
      return items;
    },
    install_service: () => {
      if (installFailures > 0) {
        installFailures--;
        throw 'Écriture du registre refusée';
      }
      return true;
    },
    close_overlay: () => {
      state.files = [];
      state.freeMode = false;
      return null;
    },
  };
  const answer = (cmd: string, args: Record<string, unknown>): unknown => {
    const handler = answers[cmd as CommandName] as ((args: unknown) => unknown) | undefined;
    return handler ? handler(args) : null;
  };

  Object.assign(window, {
    hostBridge: {
      invoke(cmd: string, args: Record<string, unknown> = {}) {
        calls.push({ cmd, args, at: Date.now() });
        return new Promise((resolve, reject) => {
          try {
            resolve(answer(cmd, args));
          } catch (error) {
            reject(error);
          }
        });
      },
      transformCallback(callback: (value: unknown) => void) {
        const id = next++;
        callbacks.set(id, callback);
        return id;
      },
    },
    hostEventRegistry: {
      unregisterListener(event: string) {
        handlers.delete(event);
      },
    },
    fakeHost: {
      calls,
      state,
      subscribed: () => handlers.size,
      release: (path: string) => held.get(path)?.(),
      refuse: (items: RefusedItem[]) => (refused = [...refused, ...items]),
      emit(event: string, payload: unknown) {
        const h = handlers.get(event);
        if (h) callbacks.get(h.handler)?.({ event, id: h.eventId, payload });
      },
    },
  });
}

interface FakeHostHandle {
  calls: HostCall[];
  state: { files: FileInfo[]; freeMode: boolean };
  subscribed(): number;
  release(path: string): void;
  refuse(items: RefusedItem[]): void;
  emit(event: string, payload: unknown): void;
}
declare global {
  interface Window {
    fakeHost: FakeHostHandle;
  }
}

const info = (path: string, size_kb = 12): FileInfo => {
  const base = path.split('/').pop()!;
  const dot = base.lastIndexOf('.');
  return { path, name: base.slice(0, dot), ext: base.slice(dot + 1), size_kb };
};
const installed = { is_installed: true, is_onboarded: true };
const shotsDir = join(import.meta.dirname, 'screenshots');

let server: StaticServer;
let browser: Browser;
/** A browser of its own for a test on the page's clock: a clock stays with its whole context. */
let clocked: Browser | undefined;
let page: Page;
let pageErrors: string[];

beforeAll(async () => {
  await mkdir(shotsDir, { recursive: true });
  server = await serveDist();
  browser = await openBrowser();
});
afterEach(async () => {
  await page?.close();
  expect(browser.foreignRequests).toEqual([]);
  if (clocked) {
    expect(clocked.foreignRequests).toEqual([]);
    await clocked.close();
    clocked = undefined;
  }
});
afterAll(async () => {
  await browser?.close();
  await server?.close();
});

async function open(setup: HostSetup, { clock = false } = {}) {
  if (clock) {
    clocked = await openBrowser();
    page = clocked.page;
  } else page = await browser.context.newPage();
  pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  if (clock) await page.clock.install();
  await page.addInitScript(fakeHost, setup);
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => window.fakeHost.subscribed() === 2);
  // Once subscribed the page asks again for what it may have missed; settled when that is sent.
  await page.waitForFunction(() => window.fakeHost.calls.filter((x) => x.cmd === 'take_refused_items').length === 2);
  return page;
}

const calls = (cmd: CommandName) =>
  page.evaluate((c) => window.fakeHost.calls.filter((x) => x.cmd === c).map((x) => x.args), cmd);
const emit = <E extends HostEventName>(event: E, payload: HostEventPayloads[E]) =>
  page.evaluate(([e, p]) => window.fakeHost.emit(e as string, p), [event, payload] as const);
const setHostFiles = (files: FileInfo[]) => page.evaluate((f) => (window.fakeHost.state.files = f), files);

// The queue as the court's rail shows it, each chip reading "name.ext".
const ballLabels = () => page.getByTestId('queue-chip').allTextContents();
/** The file on the ball, from its name chip. */
const onBall = () => page.getByTestId('name-chip').locator('.truncate').textContent();

/** Plays as a player would: misses until the file is on the ball, then scores it. */
async function dunk(label: string, opts: PlayOptions = {}) {
  for (let i = 0; i < 10 && (await onBall()) !== label; i++) await missShot(page, opts);
  expect(await onBall()).toBe(label);
  await makeShot(page, opts);
}
/** When the page sent its last `cmd`, on the page's clock. */
const lastCallAt = (cmd: CommandName) =>
  page.evaluate((c) => window.fakeHost.calls.filter((x) => x.cmd === c).at(-1)!.at, cmd);
const pageNow = () => page.evaluate(() => Date.now());

async function screenshot(name: string) {
  // A checkerboard under the transparent page shows what the desktop would see.
  await page.addStyleTag({
    content: 'html{background:repeating-conic-gradient(#9aa0a6 0 25%,#e8eaed 0 50%) 0 0/24px 24px}',
  });
  await page.screenshot({ path: join(shotsDir, `${name}.png`), animations: 'disabled' });
}

it('installs on first run, then fetches the target files again', async () => {
  await open({ status: { is_installed: false, is_onboarded: false } });
  const install = page.getByRole('button', { name: "Installer & Démarrer l'échauffement 🏀" });
  await expect(install.isDisabled()).resolves.toBe(true);
  await screenshot('install-screen');

  await page.getByText("J'accepte les conditions et souhaite installer Hoopsweep").click();
  await screenshot('install-screen-ticked');
  await setHostFiles([info('/tmp/Dunk_Me_1.tmp')]);
  const fetched = (await calls('get_target_files_info')).length;
  await install.click();
  await page.getByText(/Échauffement : Dunker les fichiers temporaires/).waitFor();
  expect(await calls('install_service')).toHaveLength(1);
  expect(await calls('get_target_files_info')).toHaveLength(fetched + 1);
  expect(await calls('get_app_status')).toHaveLength(1);
  await expect.poll(ballLabels).toEqual(['Dunk_Me_1.tmp']);
  expect(pageErrors).toEqual([]);
});

it('says why an installation failed and gives the button back', async () => {
  await open({ status: { is_installed: false, is_onboarded: false }, installFailures: 1 });
  const logged: string[] = [];
  page.on('console', (m) => m.type() === 'error' && logged.push(m.text()));
  await page.locator('#terms').check();
  const install = page.getByRole('button', { name: "Installer & Démarrer l'échauffement 🏀" });
  await install.click();
  await expect.poll(() => logged).toEqual(['Écriture du registre refusée']);
  await expect(page.getByRole('alert').textContent()).resolves.toBe(
    "L'installation n'a pas abouti : Écriture du registre refusée",
  );
  await expect(install.isEnabled()).resolves.toBe(true);
  await screenshot('install-screen-failed');
  await install.click();
  await page.getByText(/Échauffement : Dunker/).waitFor();
  expect(await page.getByRole('alert').count()).toBe(0);
});

/** The darkest channel value on the outermost ring of pixels of the page's screenshot. */
async function darkestEdge(): Promise<number> {
  const png = (await page.screenshot({ animations: 'disabled' })).toString('base64');
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const canvas = document.createElement('canvas');
    canvas.width = img.width;
    canvas.height = img.height;
    const g = canvas.getContext('2d')!;
    g.drawImage(img, 0, 0);
    const { data, width, height } = g.getImageData(0, 0, img.width, img.height);
    let darkest = 255;
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        if (x > 0 && y > 0 && x < width - 1 && y < height - 1) continue;
        const i = (y * width + x) * 4;
        darkest = Math.min(darkest, data[i], data[i + 1], data[i + 2]);
      }
    }
    return darkest;
  }, png);
}

it('keeps the installation card and its shadow inside the 640 × 520 window', async () => {
  await open({ status: { is_installed: false, is_onboarded: false }, installFailures: 1 });
  await page.setViewportSize({ width: 640, height: 520 });
  await page.addStyleTag({ content: 'html{background:#fff}' });
  // A white desktop: wherever the shadow is cut by the window's edge, the edge is grey.
  expect(await darkestEdge()).toBeGreaterThanOrEqual(250);
  await page.locator('#terms').check();
  await page.getByRole('button', { name: "Installer & Démarrer l'échauffement 🏀" }).click();
  await page.getByRole('alert').waitFor();
  expect(await darkestEdge()).toBeGreaterThanOrEqual(250);
  // The terms gave up height, the buttons and the message are whole.
  const box = await page.getByRole('alert').boundingBox();
  expect(box!.y + box!.height).toBeLessThanOrEqual(520 - 85);
});

it('keeps the hoop, its target sign, the bin and the turning name chip inside the court of a phone-wide window', async () => {
  await open({ status: installed, files: [info('/d/scan_contrat_signé_version_finale.pdf', 2150)] }, { clock: true });
  await page.setViewportSize({ width: 390, height: 844 });
  await page.getByTestId('name-chip').waitFor();
  // A whole turn of the resting ball (0.35 rad a second).
  expect(await cutByCourt(page, { samples: 38, stepMs: 500 })).toEqual([]);
});

it('closes on Escape, on the installation screen as on the court', async () => {
  await open({ status: { is_installed: false, is_onboarded: false } });
  await page.keyboard.press('Escape');
  expect(await calls('close_overlay')).toHaveLength(1);
  await page.getByText('Quitter', { exact: true }).click();
  expect(await calls('close_overlay')).toHaveLength(2);
  await page.close();

  await open({ status: installed, freeMode: true });
  await page.getByTestId('play-area').waitFor();
  await page.keyboard.press('Escape');
  // The root hides the overlay; the court of that showing may go before it sees the press.
  expect(await calls('close_overlay')).not.toHaveLength(0);
});

it('opens no context menu', async () => {
  await open({ status: installed, files: [info('/d/a.pdf')] });
  // Registered last, so it sees what the page's own listeners decided.
  await page.evaluate(() => {
    const seen: boolean[] = [];
    Object.assign(window, { menus: seen });
    window.addEventListener('contextmenu', (e) => seen.push(!e.defaultPrevented));
  });
  await page.mouse.click(20, 780, { button: 'right' });
  await page.getByTestId('name-chip').waitFor();
  // The ball bobs at rest: click where it is rather than wait for it to stand still.
  const b = (await page.getByTestId('ball').boundingBox())!;
  await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2, { button: 'right' });
  expect(await page.evaluate(() => (window as unknown as { menus: boolean[] }).menus)).toEqual([false, false]);
});

it("loads the overlay's own files, none of the browser pages'", async () => {
  const fetched: string[] = [];
  const record = (req: { url(): string }) => fetched.push(new URL(req.url()).pathname);
  browser.context.on('request', record);
  try {
    await open({ status: installed, files: [info('/d/report.pdf')] });
    await expect.poll(ballLabels).toEqual(['report.pdf']);
    await page.evaluate(() => document.fonts.ready);
  } finally {
    browser.context.off('request', record);
  }
  expect(fetched).toEqual(expect.arrayContaining(['/index.html', '/assets/index.js', '/assets/index.css']));
  expect(fetched.filter((path) => path.endsWith('.woff2'))).not.toEqual([]);
  expect(fetched.filter((path) => /BrowserRoot/.test(path))).toEqual([]);
});

it('leaves free mode and refetches when a selection arrives', async () => {
  await open({ status: installed, freeMode: true, files: [info('/d/old.pdf')] });
  await expect.poll(onBall).toBe("Ballon d'entraînement.🏀");
  expect(await page.getByTestId('queue-rail').innerText()).toContain('Ballons illimités');
  expect(await ballLabels()).toEqual([]);
  await setHostFiles([info('/d/new.pdf'), info('/d/new2.docx')]);
  const fetched = (await calls('get_target_files_info')).length;
  await emit('hoopsweep:files_updated', null);
  await expect.poll(ballLabels).toEqual(['new.pdf', 'new2.docx']);
  expect(await calls('get_target_files_info')).toHaveLength(fetched + 1);
});

it('sends the second of two same-stem files, and does not bring it back', async () => {
  await open({ status: installed, files: [info('/d/devis.pdf'), info('/d/devis.docx')] });
  await expect.poll(ballLabels).toEqual(['devis.pdf', 'devis.docx']);
  await screenshot('court-two-files');
  await dunk('devis.docx');
  await expect.poll(() => calls('send_to_recycle_bin')).toEqual([{ path: '/d/devis.docx' }]);

  await setHostFiles([info('/d/devis.pdf'), info('/d/devis.docx'), info('/d/photo.jpg')]);
  await emit('hoopsweep:files_updated', null);
  await expect.poll(ballLabels).toEqual(['devis.pdf', 'photo.jpg']);
  await dunk('photo.jpg');
  await expect.poll(async () => (await calls('send_to_recycle_bin')).at(-1)).toEqual({ path: '/d/photo.jpg' });
});

it('ends the session 3000 ms after the last ball and offers the bin', async () => {
  await open({ status: installed, files: [info('/d/a.pdf', 2048), info('/d/b.zip')] }, { clock: true });
  await page.getByTestId('name-chip').waitFor();
  await page.clock.pauseAt(Date.now() + 60_000);
  await dunk('a.pdf', { clock: true });
  const first = await lastCallAt('send_to_recycle_bin');
  await page.clock.runFor(65_000);
  await dunk('b.zip', { clock: true });
  // The court hands a made file to the root and the shot to the session in the same frame.
  const last = await lastCallAt('send_to_recycle_bin');
  await page.clock.runFor(last + 2999 - (await pageNow()));
  expect(await page.getByRole('dialog').count()).toBe(0);
  await page.clock.runFor(1);
  const card = page.getByRole('dialog');
  await card.waitFor();
  expect(await card.innerText()).toMatch(/2\s+fichiers supprimés/i);
  // Playing time runs from the first dunk to the end; real shots take a moment beyond the 65 s.
  const played = Math.round((last + 3000 - first) / 1000);
  expect(played).toBeGreaterThanOrEqual(68);
  expect(await card.innerText()).toMatch(new RegExp(`TEMPS DE JEU\\s+1m ${played - 60}s`, 'i'));
  await screenshot('summary-card');
  await card.getByRole('button', { name: '🗑️ Ouvrir la corbeille' }).click();
  expect((await page.evaluate(() => window.fakeHost.calls.map((c) => c.cmd))).slice(-2)).toEqual([
    'open_recycle_bin',
    'close_overlay',
  ]);
  expect(await page.getByRole('dialog').count()).toBe(0);
});

it('warns when the bin refuses a file', async () => {
  await open({
    status: installed,
    files: [info('/d/verrou.xlsx'), info('/d/libre.pdf')],
    binErrors: { '/d/verrou.xlsx': 'Le fichier est utilisé par un autre processus.' },
  });
  await dunk('verrou.xlsx');
  const notice = page.getByRole('status');
  await notice.waitFor();
  expect(await notice.innerText()).toContain('Fichier non déplacé');
  expect(await notice.innerText()).toContain(
    'verrou.xlsx est resté sur le disque : Le fichier est utilisé par un autre processus.',
  );
  await screenshot('bin-refused-notice');
  expect(pageErrors).toEqual([]);
});

it('names a folder and a file without extension as they are when the bin refuses them', async () => {
  const error = 'Accès refusé';
  await open({
    status: installed,
    files: [
      { path: '/d/Photos', name: 'Photos', ext: 'dir', size_kb: 4 },
      { path: '/d/README', name: 'README', ext: '', size_kb: 1 },
    ],
    binErrors: { '/d/Photos': error, '/d/README': error },
  });
  await dunk('Photos.dir');
  await dunk('README.');
  await expect.poll(() => page.getByRole('status').allInnerTexts()).toHaveLength(2);
  const bodies = (await page.getByRole('status').allInnerTexts()).join('\n');
  expect(bodies).toContain(`Photos est resté sur le disque : ${error}`);
  expect(bodies).toContain(`README est resté sur le disque : ${error}`);
  // Neither reached the bin.
  expect(await page.getByTestId('bin').innerText()).toContain('00');
});

it('tells every item the host left out in one notice, however many, the list scrolling', async () => {
  const left = (n: number, from = 0) =>
    Array.from({ length: n }, (_, i) => ({
      path: `/d/dossier partagé/pièce ${from + i + 1}.pdf`,
      reason: 'introuvable',
    }));
  await open({ status: installed, files: [info('/d/pris.pdf')], refused: left(5) });
  const notice = page.getByRole('status');
  await expect.poll(() => notice.count()).toBe(1);
  await expect.poll(() => notice.locator('li').allInnerTexts()).toEqual(left(5).map((r) => `${r.path} : introuvable`));
  expect(await notice.innerText()).toContain('5 éléments écartés');
  await screenshot('left-out-items-notice');

  // Forty more while it shows: the same notice takes them in, and stays on the screen.
  await page.evaluate((items) => window.fakeHost.refuse(items), left(40, 5));
  await emit('hoopsweep:files_updated', null);
  await expect.poll(() => notice.innerText()).toContain('45 éléments écartés');
  expect(await notice.count()).toBe(1);
  const list = notice.locator('ul');
  expect(await list.locator('li').count()).toBe(45);
  const box = (await notice.boundingBox())!;
  expect(box.y).toBeGreaterThanOrEqual(0);
  expect(box.y + box.height).toBeLessThanOrEqual(800);
  await list.locator('li').last().scrollIntoViewIfNeeded();
  expect(await list.evaluate((ul) => ul.scrollTop > 0 && ul.scrollHeight > ul.clientHeight)).toBe(true);
  expect(await list.locator('li').last().isVisible()).toBe(true);
});

it('offers "Annuler" on a banner only for its own file, once the host has put it in the bin', async () => {
  await open(
    {
      status: installed,
      files: [info('/d/a.txt'), info('/d/b.txt'), info('/d/c.txt'), info('/d/d.txt')],
      binErrors: { '/d/b.txt': 'Accès refusé' },
      binHeld: ['/d/c.txt'],
    },
    { clock: true },
  );
  await page.getByTestId('name-chip').waitFor();
  await page.clock.pauseAt(Date.now() + 60_000);
  const banner = page.getByTestId('shot-banner');
  const undo = banner.getByRole('button', { name: /Annuler/ });
  const bannerGone = async () => {
    await page.clock.runFor(2000);
    expect(await banner.count()).toBe(0);
  };

  await dunk('a.txt', { clock: true });
  expect(await undo.count()).toBe(1);
  await bannerGone();
  // b's move failed: a is in the bin, but this banner is b's.
  await dunk('b.txt', { clock: true });
  await expect.poll(() => page.getByRole('status').count()).toBe(1);
  expect(await banner.count()).toBe(1);
  expect(await undo.count()).toBe(0);
  await bannerGone();
  // c's move is under way: nothing to bring back yet, then c itself.
  await dunk('c.txt', { clock: true });
  expect(await banner.count()).toBe(1);
  expect(await undo.count()).toBe(0);
  await page.evaluate(() => window.fakeHost.release('/d/c.txt'));
  await undo.waitFor();
  await undo.click();
  await expect.poll(() => calls('restore_from_recycle_bin')).toEqual([{ path: '/d/c.txt' }]);
  await expect.poll(onBall).toBe('c.txt');
  expect(pageErrors).toEqual([]);
});

it('counts the files in the bin at the end, and keeps a refused restore on offer', async () => {
  await open(
    {
      status: installed,
      files: [info('/d/a.txt'), info('/d/b.txt')],
      restoreErrors: { '/d/b.txt': 'un élément du même nom occupe déjà sa place ; il reste dans la corbeille' },
    },
    { clock: true },
  );
  await page.getByTestId('name-chip').waitFor();
  await page.clock.pauseAt(Date.now() + 60_000);
  // a dunked, brought back, dunked again; then b.
  await dunk('a.txt', { clock: true });
  await page.keyboard.press('Control+z');
  await expect.poll(onBall).toBe('a.txt');
  await dunk('a.txt', { clock: true });
  await dunk('b.txt', { clock: true });
  await page.clock.runFor(3000);
  const card = page.getByRole('dialog');
  await card.waitFor();
  expect(await card.innerText()).toMatch(/2\s+fichiers supprimés/i);
  expect(await card.innerText()).not.toMatch(/récupéré/);

  // b's place is taken: it stays in the bin, and on offer.
  const bringBack = card.getByRole('button', { name: '↩ Tout récupérer' });
  await bringBack.click();
  await expect.poll(() => card.innerText()).toMatch(/1 fichier récupéré · 1 resté dans la corbeille/);
  // Its place freed, the user asks again.
  await bringBack.click();
  await expect.poll(() => card.innerText()).toMatch(/2 fichiers récupérés/);
  expect(await card.innerText()).not.toMatch(/resté/);
  expect(await bringBack.count()).toBe(0);
  expect((await calls('restore_from_recycle_bin')).map((a) => a.path)).toEqual([
    '/d/a.txt',
    '/d/b.txt',
    '/d/a.txt',
    '/d/b.txt',
  ]);
});

it('finishes the warm-up once: done banner at once, overlay closed 2500 ms later', async () => {
  await open(
    {
      status: { is_installed: true, is_onboarded: false },
      files: [info('/home/u/Documents/Dunk_Me_1.tmp', 1), info('/home/u/Documents/Dunk_Me_2.tmp', 1)],
    },
    { clock: true },
  );
  await page.getByText(/Échauffement : Dunker/).waitFor();
  await screenshot('warm-up-banner');
  await page.getByTestId('name-chip').waitFor();
  await page.clock.pauseAt(Date.now() + 60_000);

  await dunk('Dunk_Me_1.tmp', { clock: true });
  await page.getByText('SWISH ! ÉCHAUFFEMENT TERMINÉ 🏆').waitFor();
  expect(await page.getByText(/Échauffement : Dunker/).count()).toBe(0);
  expect(await calls('complete_onboarding')).toHaveLength(1);
  // The done banner and the closing timer start with the dunk itself.
  await page.clock.runFor((await lastCallAt('send_to_recycle_bin')) + 2499 - (await pageNow()));
  expect(await calls('close_overlay')).toHaveLength(0);
  await page.clock.runFor(1);
  expect(await calls('close_overlay')).toHaveLength(1);
  await screenshot('warm-up-done-banner');

  // The done banner went with its overlay; the queue it left is not the next selection's.
  expect(await page.getByText('SWISH ! ÉCHAUFFEMENT TERMINÉ 🏆').count()).toBe(0);
  expect(await ballLabels()).toEqual([]);
  await setHostFiles([info('/home/u/photo.jpg'), info('/home/u/devis.pdf')]);
  await emit('hoopsweep:files_updated', null);
  await expect.poll(onBall).toBe('photo.jpg');
  await dunk('photo.jpg', { clock: true });
  await dunk('devis.pdf', { clock: true });
  await page.clock.runFor(10_000);
  expect((await calls('send_to_recycle_bin')).slice(1)).toEqual([
    { path: '/home/u/photo.jpg' },
    { path: '/home/u/devis.pdf' },
  ]);
  expect(await calls('complete_onboarding')).toHaveLength(1);
  expect(await calls('close_overlay')).toHaveLength(1);
  expect(await page.getByText(/ÉCHAUFFEMENT/).count()).toBe(0);
});

it('plays every selection on its own files: nothing of a closed overlay comes back', async () => {
  await open({ status: installed, files: [info('/d/a.pdf'), info('/d/b.pdf')] }, { clock: true });
  await page.getByTestId('name-chip').waitFor();
  await page.clock.pauseAt(Date.now() + 60_000);
  expect(await onBall()).toBe('a.pdf');

  // Escape with both still queued: the court empties with the host's list.
  await page.keyboard.press('Escape');
  expect(await calls('close_overlay')).not.toHaveLength(0);
  await expect.poll(ballLabels).toEqual([]);
  expect(await page.getByTestId('name-chip').count()).toBe(0);
  expect(await page.getByTestId('queue-rail').innerText()).toContain('aucun fichier');

  // One new file, first in the host's new list as a.pdf was: on the ball, scored, moved.
  await setHostFiles([info('/e/c.txt')]);
  await emit('hoopsweep:files_updated', null);
  await expect.poll(onBall).toBe('c.txt');
  await makeShot(page, { clock: true });
  await page.getByTestId('shot-banner').waitFor();
  expect(await page.getByTestId('bin').innerText()).toContain('01');
  await expect.poll(() => calls('send_to_recycle_bin')).toEqual([{ path: '/e/c.txt' }]);

  // Closed before the session's automatic end, shown again (nothing reaches the page), then a
  // new selection: no summary, banner or old ball of the last showing over it.
  await page.keyboard.press('Escape');
  await page.clock.runFor(5000);
  expect(await page.getByRole('dialog').count()).toBe(0);
  expect(await page.getByTestId('shot-banner').count()).toBe(0);
  expect(await page.getByTestId('bin').innerText()).toContain('00');
  await setHostFiles([info('/e/d.txt'), info('/e/e.txt')]);
  await emit('hoopsweep:files_updated', null);
  await expect.poll(ballLabels).toEqual(['d.txt', 'e.txt']);
  expect(await onBall()).toBe('d.txt');

  // Hidden by the window manager (the page is not told), then a selection that replaces the
  // host's list: the ball follows the new list too.
  await setHostFiles([info('/e/f.txt')]);
  await emit('hoopsweep:files_updated', null);
  await expect.poll(onBall).toBe('f.txt');
  await makeShot(page, { clock: true });
  await expect.poll(async () => (await calls('send_to_recycle_bin')).at(-1)).toEqual({ path: '/e/f.txt' });
  expect(await calls('send_to_recycle_bin')).toHaveLength(2);
  expect(pageErrors).toEqual([]);
});
