// The three browser engines behind one small page interface, so that a test is written once and runs in each:
//   chromium  Debian's Chromium through playwright-core (DevTools protocol)
//   firefox   Debian's Firefox ESR through puppeteer-core (WebDriver BiDi)
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver (classic W3C WebDriver over Node's fetch), under Xvfb
// ENGINES is what $ST_ENGINES names (comma-separated; default all three). A test file loops over it:
//
//   for (const engine of ENGINES) test(`the thing in ${engine}`, async (t) => {
//     const page = await openPage(t, engine, { viewport: { width: 844, height: 390 }, dpr: 3, touch: true });
//     await page.goto(url); await page.evaluate((a) => a + 1, 1); await page.tap(100, 100);
//     assert.deepEqual(page.errors, []);
//   });
//
// A page: goto(url), reload(), evaluate(fn, arg) (fn runs in the page, may return a Promise; JSON in and out),
// waitFor(fn, arg, timeout), sleep(ms), screenshot() (PNG bytes), tap(x, y) (CSS pixels; a touch where the engine
// takes touch, `can.touch`), touchDown(x, y) / touchUp() (a finger held, then lifted: touch engines only),
// click(x, y) (the mouse), addInitScript(fn) (before the page's scripts; in WebKit right after each load), errors
// (console errors, uncaught exceptions and unhandled rejections), kill() (the browser killed at once, as a system
// would), close(). `profile` (a directory) keeps storage and the service worker across launches where the engine
// can (`can.relaunch`). What an engine cannot do here is in `can`, and `cannot(engine, what)` gives the reason, for
// a test to skip visibly (`{ skip: cannot(engine, 'touch') || false }`). $ST_FIREFOX_LOG puts Firefox's console
// (its own and the pages') on standard output.
// `raw` is the driver's own page, for a Chromium-only extra (name the reason where a test uses it).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { launch as launchChromium, launchPersistent, browserPids, collectErrors, watchContext } from './browser.mjs';
import { ensureAudio, ensureDisplay } from './desktop.mjs';

export const ALL_ENGINES = ['chromium', 'firefox', 'webkit'];
export const ENGINES = (process.env.ST_ENGINES || ALL_ENGINES.join(',')).split(',').map((s) => s.trim()).filter(Boolean);
for (const e of ENGINES) if (!ALL_ENGINES.includes(e)) throw new Error(`unknown engine ${e} in ST_ENGINES (${ALL_ENGINES})`);

// Why an engine cannot do something on this machine, by capability.
const LIMITS = {
  webkit: {
    touch: 'WebKitGTK\'s WebDriver takes no touch input (pointer actions are a mouse only): played with the mouse',
    relaunch: 'WebKitGTK\'s MiniBrowser keeps an automation session\'s storage in memory only: a relaunch starts empty',
    earlyErrors: 'WebKitGTK has no WebDriver BiDi and no script before the page\'s own: errors are seen from the ' +
      'first evaluate after a load on (a failed boot still shows in the page\'s status)',
  },
};
export function cannot(engine, what) { return (LIMITS[engine] || {})[what] || null; }

// The options of a test that needs a driver extra only playwright's Chromium has (request interception, CPU
// throttling, request logs): run where Chromium is among the engines, skipped with the reason elsewhere.
export function chromiumOnly(reason) {
  return ENGINES.includes('chromium') ? {} : { skip: `Chromium only: ${reason}` };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Opens a page of `engine`; closed (with its browser) when test `t` ends. Options: viewport {width, height}
// (CSS pixels), dpr, touch (a phone: touch input and mobile emulation where the engine has them), profile.
export async function openPage(t, engine, options = {}) {
  const page = await ({ chromium: chromiumPage, firefox: firefoxPage, webkit: webkitPage }[engine])(options);
  t?.after(() => page.close());
  return page;
}

// Polls `fn(arg)` in the page until it returns something truthy (returned), failing with the last answer seen.
async function waitFor(page, fn, arg, timeout = 30000) {
  const until = Date.now() + timeout;
  let last;
  for (;;) {
    try { last = await page.evaluate(fn, arg); } catch (e) { last = e; }  // a page between two documents
    if (last && !(last instanceof Error)) return last;
    if (Date.now() > until) throw new Error(`timed out waiting for ${fn}: last answer ${last instanceof Error ? last.message : JSON.stringify(last)}`);
    await sleep(50);
  }
}

function base(engine, impl) {
  const page = { engine, errors: [], sleep, can: { touch: !cannot(engine, 'touch'), relaunch: !cannot(engine, 'relaunch') }, ...impl };
  page.waitFor = (fn, arg, timeout) => waitFor(page, fn, arg, timeout);
  return page;
}

// ---- Chromium (playwright-core) ----
async function chromiumPage({ viewport = { width: 1280, height: 720 }, dpr = 1, touch = false, profile = null } = {}) {
  const ctxOptions = { viewport, deviceScaleFactor: dpr, ...(touch ? { isMobile: true, hasTouch: true } : {}) };
  let browser = null, context;
  if (profile) context = await launchPersistent(profile, ctxOptions);
  else { browser = await launchChromium(); context = await browser.newContext(ctxOptions); }
  const pw = context.pages()[0] || await context.newPage();
  let closed = false, cdp = null;
  const page = base('chromium', {
    raw: pw, context,
    goto: (url) => pw.goto(url).then(() => {}),
    reload: () => pw.reload().then(() => {}),
    evaluate: (fn, arg) => pw.evaluate(fn, arg),
    screenshot: () => pw.screenshot(),
    tap: (x, y) => (touch ? pw.touchscreen.tap(x, y) : pw.mouse.click(x, y)),
    click: (x, y) => pw.mouse.click(x, y),
    // Playwright has only whole taps: the finger's two halves straight through the DevTools protocol.
    touchDown: async (x, y) => {
      cdp ||= await context.newCDPSession(pw);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    },
    touchUp: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
    addInitScript: (fn) => context.addInitScript(fn),
    kill: async () => {
      const pids = browserPids();
      if (pids.length !== 1) throw new Error(`expected one browser process of ours, found ${pids}`);
      const gone = new Promise((resolve) => context.once('close', resolve));
      process.kill(pids[0], 'SIGKILL');
      await gone;
      closed = true;
    },
    close: async () => {
      if (closed) return;
      closed = true;
      await context.close().catch(() => {});
      await browser?.close().catch(() => {});
    },
  });
  watchContext(context, page.errors);
  if (!context.pages().includes(pw)) collectErrors(pw, page.errors);
  return page;
}

// ---- Firefox (puppeteer-core over WebDriver BiDi) ----
// puppeteer's setViewport also overrides the screen's orientation, a command Firefox ESR 140 (Debian 12's without
// its security updates) does not know; the viewport and pixel ratio are sent beside it and still apply. So that
// refusal alone is let pass, once the page shows the size and ratio asked for.
async function setFirefoxViewport(pp, v) {
  try {
    await pp.setViewport(v);
    return;
  } catch (e) {
    if (!/unknown command emulation\.setScreenOrientationOverride/.test(String(e && e.message))) throw e;
  }
  const until = Date.now() + 5000;
  for (;;) {
    const got = await pp.evaluate(() => [window.innerWidth, window.innerHeight, window.devicePixelRatio]);
    if (got[0] === v.width && got[1] === v.height && got[2] === v.deviceScaleFactor) return;
    if (Date.now() > until) throw new Error(`Firefox kept its viewport at ${got}, not ${v.width}x${v.height}@${v.deviceScaleFactor}`);
    await sleep(50);
  }
}

export function firefoxPath() {
  if (process.env.FIREFOX) return process.env.FIREFOX;
  for (const dir of (process.env.PATH || '').split(':').concat(['/usr/bin'])) {
    for (const name of ['firefox-esr', 'firefox']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no Firefox found: install Debian\'s firefox-esr (sh tools/setup.sh --test) or set $FIREFOX');
}

async function firefoxPage({ viewport = { width: 1280, height: 720 }, dpr = 1, touch = false, profile = null } = {}) {
  const { default: puppeteer } = await import('puppeteer-core');
  const audio = await ensureAudio();  // Firefox's AudioContext never runs without an audio device
  const own = !profile;
  const dir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'st-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefoxPath(), headless: true, userDataDir: dir,
    // A HOME of its own: as root (CI) the real one may not be Firefox's to write, and nothing of the user's leaks in.
    env: { ...process.env, HOME: dir, PULSE_SERVER: audio, MOZ_CRASHREPORTER_DISABLE: '1' },
    extraPrefsFirefox: {
      // Sound only after a gesture, as on a phone.
      'media.autoplay.default': 1, 'media.autoplay.blocking_policy': 0,
      'browser.shell.checkDefaultBrowser': false, 'app.update.enabled': false,
      // With $ST_FIREFOX_LOG, every console message (the service worker's too) on Firefox's standard output.
      ...(process.env.ST_FIREFOX_LOG ? { 'devtools.console.stdout.content': true } : {}),
    },
    dumpio: !!process.env.ST_FIREFOX_LOG,
  });
  let pp;
  try {
    pp = (await browser.pages())[0] || await browser.newPage();
    await setFirefoxViewport(pp, { ...viewport, deviceScaleFactor: dpr, ...(touch ? { isMobile: true, hasTouch: true } : {}) });
  } catch (e) {
    // No page to hand back: its browser goes now, or it would keep the test's process alive until its timeout.
    await browser.close().catch(() => {});
    if (own) fs.rmSync(dir, { recursive: true, force: true });
    throw e;
  }
  let closed = false, finger = null;
  const page = base('firefox', {
    raw: pp, browser,
    goto: (url) => pp.goto(url).then(() => {}),
    reload: () => pp.reload().then(() => {}),
    evaluate: (fn, arg) => pp.evaluate(fn, arg),
    screenshot: () => pp.screenshot().then((b) => Buffer.from(b)),
    tap: (x, y) => (touch ? pp.touchscreen.tap(x, y) : pp.mouse.click(x, y)),
    click: (x, y) => pp.mouse.click(x, y),
    touchDown: async (x, y) => { finger = await pp.touchscreen.touchStart(x, y); },
    touchUp: () => (finger ? finger.end() : pp.touchscreen.touchEnd()),
    addInitScript: (fn) => pp.evaluateOnNewDocument(fn),
    kill: async () => {
      const gone = new Promise((resolve) => browser.once('disconnected', resolve));
      browser.process().kill('SIGKILL');
      await gone;
      closed = true;
    },
    close: async () => {
      if (!closed) { closed = true; await browser.close().catch(() => {}); }
      if (own) fs.rmSync(dir, { recursive: true, force: true });
    },
  });
  pp.on('console', (m) => {
    if (m.type() === 'error' && !/\/favicon\.ico$/.test(m.location()?.url || ''))
      page.errors.push(`console error on ${pp.url()}: ${m.text()}`);
  });
  pp.on('pageerror', (e) => page.errors.push(`uncaught on ${pp.url()}: ${e && e.stack || e}`));
  return page;
}

// ---- WebKitGTK (WebKitWebDriver + MiniBrowser) ----
export function miniBrowserPath() {
  if (process.env.MINIBROWSER) return process.env.MINIBROWSER;
  const roots = ['/usr/lib', '/usr/libexec', '/usr/lib64'];
  for (const root of roots) {
    let entries = [];
    try { entries = fs.readdirSync(root); } catch { continue; }
    for (const dir of ['', ...entries]) {
      for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
        const p = path.join(root, dir, api, 'MiniBrowser');
        if (fs.existsSync(p)) return p;
      }
    }
  }
  throw new Error('no WebKitGTK MiniBrowser found: install Debian\'s webkit2gtk-driver (sh tools/setup.sh --test) ' +
    'or set $MINIBROWSER');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

// The processes below `pid` (children first found through /proc).
function descendants(pid) {
  const out = [];
  const walk = (p) => {
    try {
      for (const t of fs.readdirSync(`/proc/${p}/task`))
        for (const c of fs.readFileSync(`/proc/${p}/task/${t}/children`, 'utf8').split(/\s+/).filter(Boolean)) {
          out.push(+c);
          walk(+c);
        }
    } catch { /* gone */ }
  };
  walk(pid);
  return out;
}

// In the page, once per document: console errors, uncaught exceptions and unhandled rejections kept for the test.
function errorCollector() {
  if (window.__stErrors) return;
  window.__stErrors = [];
  const keep = (what) => window.__stErrors.push(`${what} on ${location.href}`);
  const error = console.error.bind(console);
  console.error = (...a) => { keep('console error: ' + a.map(String).join(' ')); error(...a); };
  window.addEventListener('error', (e) => keep('uncaught: ' + (e.error && e.error.stack || e.message)));
  window.addEventListener('unhandledrejection', (e) => keep('unhandled rejection: ' + (e.reason && e.reason.stack || e.reason)));
}

async function webkitPage({ viewport = { width: 1280, height: 720 }, dpr = 1 } = {}) {
  const display = await ensureDisplay();
  const audio = await ensureAudio();  // GStreamer's output, for a media clock that runs as on a phone
  const port = await freePort();
  // GDK_SCALE is WebKitGTK's device pixel ratio (whole numbers only).
  const driver = spawn(process.env.WEBKIT_WEBDRIVER || 'WebKitWebDriver', [`--port=${port}`],
    { env: { ...process.env, DISPLAY: display, PULSE_SERVER: audio, GDK_SCALE: String(Math.round(dpr)), GDK_DPI_SCALE: '1' }, stdio: ['ignore', 'ignore', 'pipe'] });
  let driverLog = '';
  driver.stderr.on('data', (d) => { driverLog = (driverLog + d).slice(-4000); });
  const url = `http://127.0.0.1:${port}`;
  let session = null;
  const call = async (method, p, body) => {
    const r = await fetch(url + (session ? `/session/${session}` : '') + p,
      { method, headers: { 'content-type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body) });
    const j = await r.json();
    if (j.value && j.value.error) throw new Error(`WebDriver ${method} ${p}: ${j.value.error}: ${j.value.message}`);
    return j.value;
  };
  for (let i = 0; ; i++) {
    try { await fetch(url + '/status'); break; } catch (e) {
      if (i > 100 || driver.exitCode !== null) throw new Error(`WebKitWebDriver did not start: ${driverLog}`);
      await sleep(50);
    }
  }
  const created = await call('POST', '/session', { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {
    binary: miniBrowserPath(), args: ['--automation', '--autoplay-policy=deny'] } } } });
  session = created.sessionId;
  await call('POST', '/timeouts', { script: 300000, pageLoad: 60000 });
  // The window's frame and bars take some of the window: sized so that the page has the viewport asked for.
  await call('POST', '/window/rect', { width: viewport.width, height: viewport.height });
  const inner = await call('POST', '/execute/sync', { script: 'return [innerWidth, innerHeight]', args: [] });
  await call('POST', '/window/rect', { width: 2 * viewport.width - inner[0], height: 2 * viewport.height - inner[1] });

  const initScripts = [];
  const evaluate = async (fn, arg) => {
    const r = await call('POST', '/execute/async', { args: [arg === undefined ? null : arg], script:
      `const done = arguments[arguments.length - 1], f = (${fn});
       Promise.resolve().then(() => f(arguments[0])).then((v) => done({ ok: v === undefined ? null : v }),
         (e) => done({ error: String(e && e.stack || e) }));` });
    if (r && 'error' in r) throw new Error(`in the page: ${r.error}`);
    return r ? r.ok : r;
  };
  const errors = [];
  const collect = async () => {  // what the page gathered since the last look (a new document starts empty)
    try {
      const got = await evaluate(() => { const e = window.__stErrors || []; window.__stErrors = e.length ? [] : e; return e; });
      errors.push(...got);
    } catch { /* a page between two documents */ }
  };
  const afterLoad = async () => {
    await evaluate(errorCollector);
    for (const s of initScripts) await evaluate(s);
  };
  const pointer = (type, x, y) => call('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse',
    parameters: { pointerType: type }, actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }] });
  let closed = false;
  const page = base('webkit', {
    errors,
    goto: async (u) => { await collect(); await call('POST', '/url', { url: u }); await afterLoad(); },
    reload: async () => { await collect(); await call('POST', '/refresh', {}); await afterLoad(); },
    evaluate: async (fn, arg) => { const v = await evaluate(fn, arg); await collect(); return v; },
    screenshot: async () => Buffer.from(await call('GET', '/screenshot'), 'base64'),
    tap: (x, y) => pointer('mouse', x, y),
    click: (x, y) => pointer('mouse', x, y),
    // Run after each load (no engine hook runs a script before the page's own here).
    addInitScript: async (fn) => { initScripts.push(fn); },
    kill: async () => {
      for (const pid of descendants(driver.pid)) try { process.kill(pid, 'SIGKILL'); } catch { /* gone */ }
      closed = true;
      await page.close();
    },
    close: async () => {
      if (!closed) { closed = true; await collect(); await call('DELETE', '', undefined).catch(() => {}); }
      if (driver.exitCode === null) {
        const gone = new Promise((r) => driver.once('exit', r));
        driver.kill('SIGTERM');
        await Promise.race([gone, sleep(3000)]);
        if (driver.exitCode === null) driver.kill('SIGKILL');
      }
    },
  });
  return page;
}
