import { afterAll, beforeAll, expect, it } from 'vitest';
import { openBrowser, serveDist, type Browser, type StaticServer } from './harness';

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  server = await serveDist();
  browser = await openBrowser();
});
afterAll(async () => {
  await browser?.close();
  await server?.close();
});

it('loads the built page in a browser without asking the host or any other server', async () => {
  const errors: string[] = [];
  browser.page.on('pageerror', (e) => errors.push(String(e)));
  await browser.page.goto(`${server.origin}/index.html`);
  await expect(browser.page.title()).resolves.toBe('Hoopsweep — Dunk it. Delete it.');
  expect(await browser.page.evaluate(() => 'hostBridge' in window)).toBe(false);
  expect(errors).toEqual([]);
  expect(browser.foreignRequests).toEqual([]);
});
