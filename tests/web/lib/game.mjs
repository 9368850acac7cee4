// The desktop build's headless game (the reference answers) and the page's test hooks.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, collectErrors } from './browser.mjs';
import { openPage } from './engines.mjs';
import { REPO, startServer } from './server.mjs';

export const DESKTOP = process.env.ST_DESKTOP_BIN || path.join(REPO, 'build/sunken-temple');

// Plays a script with `sunken-temple --headless` from a fresh data directory, in a folder of its own (where its
// screenshots land). Resolves to {status, output, errors, shots: {name: PNG bytes}}.
export function runHeadless(scriptFile) {
  if (!fs.existsSync(DESKTOP)) throw new Error(`no desktop build at ${DESKTOP}: build it first (or set ST_DESKTOP_BIN)`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'st-headless-'));
  return new Promise((resolve) => {
    execFile(DESKTOP, ['--headless', '--script', path.resolve(scriptFile), '--data-dir', path.join(dir, 'data')],
      { cwd: dir, maxBuffer: 64 << 20 }, (err, stdout, stderr) => {
        const shots = {};
        for (const f of fs.readdirSync(dir)) if (f.endsWith('.png')) shots[f] = fs.readFileSync(path.join(dir, f));
        fs.rmSync(dir, { recursive: true, force: true });
        resolve({ status: err ? (typeof err.code === 'number' ? err.code : -1) : 0, output: stdout, errors: stderr, shots });
      });
  });
}

// Runs tasks with at most `limit` at a time, keeping their order in the results.
export async function pool(items, limit, fn) {
  const out = new Array(items.length);
  let next = 0;
  await Promise.all(Array.from({ length: Math.min(limit, items.length) }, async () => {
    while (next < items.length) {
      const i = next++;
      out[i] = await fn(items[i], i);
    }
  }));
  return out;
}

// Opens the page and waits for the game's first frame (a page of lib/engines.mjs, or playwright's own).
export async function openGame(page, url) {
  await page.goto(url);
  await gameReady(page);
}

export async function gameReady(page) {
  const hooks = () => !!(window.sunkenTemple && window.sunkenTemple.ready);
  if (page.waitFor) await page.waitFor(hooks, null, 30000);
  else await page.waitForFunction(hooks, null, { timeout: 30000 });
  await page.evaluate(() => window.sunkenTemple.ready.then(() => true));
}

// The game open in a page of its own for test `t` (its own server and browser, closed after the test), and the
// console errors and uncaught exceptions the page gathers.
export async function gameForTest(t) {
  const server = await startServer();
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.stop(); });
  const page = await browser.newPage();
  const errors = collectErrors(page);
  await openGame(page, server.url);
  return { page, errors };
}

// The game open in a page of `engine` (lib/engines.mjs) for test `t`, on a server of its own (both closed after
// the test); the page's `errors` gather its console errors and uncaught exceptions.
export async function gameInEngine(t, engine, options) {
  const server = await startServer();
  t.after(() => server.stop());
  const page = await openPage(t, engine, options);
  await openGame(page, server.url);
  return { page, server };
}

export function status(page) {
  return page.evaluate(() => window.sunkenTemple.status());
}

// Waits until the page's status satisfies a test (given the status), failing with the last status seen.
export async function waitStatus(page, test, what, timeout = 15000) {
  const until = Date.now() + timeout;
  let last;
  for (;;) {
    last = await status(page);
    if (test(last)) return last;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}; status ${JSON.stringify(last)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

export function runScriptInPage(page, text) {
  return page.evaluate((t) => window.sunkenTemple.runScript(t), text);
}

// Waits until this build's service worker is active, controls the page and holds every file of the manifest.
// (Polled from here: page.waitForFunction takes a returned Promise for a true answer.)
export async function waitOfflineCopy(page, timeout = 60000) {
  const until = Date.now() + timeout;
  let last;
  for (;;) {
    last = await page.evaluate(async () => {
      if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return 'no controller';
      const reg = await navigator.serviceWorker.getRegistration();
      if (!reg || reg.installing || reg.waiting || !reg.active || reg.active.state !== 'activated') return 'installing';
      const manifest = await (await fetch('asset-manifest.json', { cache: 'no-store' })).json();
      const name = (await caches.keys()).find((k) => k.includes(manifest.version));
      if (!name) return 'no cache of this version';
      const cache = await caches.open(name);
      const have = await Promise.all([...manifest.first, ...manifest.rest].map((f) => cache.match(f)));
      const missing = have.filter((h) => !h).length;
      return missing ? `${missing} files not cached yet` : 'ok';
    });
    if (last === 'ok') return;
    if (Date.now() > until) throw new Error(`the offline copy is not complete: ${last}`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

// A press on a stage point (1280x720 units), through the game's letterbox in the page: a tap with `touch`, else a
// mouse click.
export async function pressStage(page, [sx, sy], { touch = false } = {}) {
  const c = await page.evaluate(() => {
    const r = document.getElementById('stage').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const s = Math.min(c.w / 1280, c.h / 720);
  const x = c.x + (c.w - 1280 * s) / 2 + sx * s, y = c.y + (c.h - 720 * s) / 2 + sy * s;
  await (touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
}

// Presses a stage point until the game shows `screen`: a button an animation reveals takes no press before it.
export async function pressUntil(page, at, screen, options) {
  for (let i = 0; ; i++) {
    await pressStage(page, at, options);
    try { return await waitStatus(page, (s) => s.screen === screen, screen, 2000); } catch (e) {
      if (i >= 5) throw e;
    }
  }
}
