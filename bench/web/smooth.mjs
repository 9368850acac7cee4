// The page's smoothness on a slow phone (headless Chromium, 844x390 at DPR 3, touch, software drawing): long
// tasks, frame gaps and how soon the new room is whole on 10 room changes with the CPU slowed 4x, where the main
// thread's time goes meanwhile, the renderer's CPU on the idle menu, in a still room and on an idle page with a
// canvas of the same size, and the memory of the page's renderer over a walk (where it goes, and how much of it a
// full garbage collection gives back). Each figure for the site and, with `before`, for an older one, run for run
// one after the other (the machine is shared: pairs see the same load).
import fs from 'node:fs';
import { browserPids, freshProfile, launchPersistent, PHONE } from '../../tests/web/lib/browser.mjs';
import { startServer } from '../../tests/web/lib/server.mjs';
import { status } from '../../tests/web/lib/game.mjs';

const MiB = 1024 * 1024;

// The room changes: from the courtyard f round the dry rooms and back (arrows as the rooms place them).
const LOOP = [['c', [640, 512]], ['b', [64, 300]], ['a', [64, 300]], ['d', [640, 50]], ['e', [1216, 392]],
  ['f', [1216, 300]]];
const CHANGES = [...LOOP, ...LOOP].slice(0, 10);

// In the page before its scripts: every long task and animation frame, when each screen is whole, and how many
// bitmaps are made and images decoded (each decode of an SVG is a document the browser frees only when it collects
// garbage), counted from outside the page's code so that an older site counts alike.
function watchFrames() {
  const w = (window.__stSmooth = { tasks: [], frames: [], whole: {}, bitmaps: 0, decodes: 0 });
  const bitmap = window.createImageBitmap;
  window.createImageBitmap = function (...args) { w.bitmaps++; return bitmap.apply(this, args); };
  const decode = HTMLImageElement.prototype.decode;
  HTMLImageElement.prototype.decode = function (...args) { w.decodes++; return decode.apply(this, args); };
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) w.tasks.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  } catch { /* no long task timing */ }
  let screen = null;
  const poll = (t) => {
    w.frames.push(t);
    const st = window.sunkenTemple;
    if (st && window.StWeb && StWeb.module) {
      try {
        const s = String(st.status().screen);
        if (s !== screen) {
          screen = s;
          const seen = performance.now();
          StWeb.pictures.whenComplete(true).then(() => { w.whole[s] = { seen, whole: performance.now() }; });
        }
      } catch { /* not booted yet */ }
    }
    requestAnimationFrame(poll);
  };
  requestAnimationFrame(poll);
}

async function tapStage(page, [sx, sy]) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('stage').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const k = Math.min(box.w / 1280, box.h / 720);
  await page.touchscreen.tap(box.x + (box.w - 1280 * k) / 2 + sx * k, box.y + (box.h - 720 * k) / 2 + sy * k);
}

async function tapUntil(page, point, screen, timeout = 60000) {
  const until = Date.now() + timeout;
  for (;;) {
    const at = await page.evaluate(() => performance.now());
    await tapStage(page, point);
    const deadline = Date.now() + 1500;
    while (Date.now() < deadline) {
      if (String((await status(page)).screen) === screen) return at;
      await page.waitForTimeout(20);
    }
    if (Date.now() > until) throw new Error(`no way to ${screen}: ${JSON.stringify(await status(page))}`);
  }
}

// The renderer processes of the browser this process runs (one at a time), by their command lines.
function renderers() {
  const all = [];
  const walk = (pid) => {
    for (const t of safe(() => fs.readdirSync(`/proc/${pid}/task`), [])) {
      for (const c of safe(() => fs.readFileSync(`/proc/${pid}/task/${t}/children`, 'utf8'), '').split(/\s+/).filter(Boolean)) {
        if (safe(() => fs.readFileSync(`/proc/${c}/cmdline`, 'utf8'), '').includes('--type=renderer')) all.push(Number(c));
        walk(c);
      }
    }
  };
  for (const pid of browserPids()) walk(pid);
  return all;
}
const safe = (f, otherwise) => { try { return f(); } catch { return otherwise; } };
const TICK = 100;  // clock ticks a second in /proc (USER_HZ)
const cpuOf = (pids) => pids.reduce((n, pid) => {
  const f = safe(() => fs.readFileSync(`/proc/${pid}/stat`, 'utf8'), null);
  if (!f) return n;
  const rest = f.slice(f.lastIndexOf(')') + 2).split(' ');
  return n + Number(rest[11]) + Number(rest[12]);
}, 0) / TICK;
// Proportional set size: a page shared by processes is counted once between them.
const rssOf = (pids) => [].concat(pids).reduce((n, pid) => {
  const m = /Pss:\s+(\d+) kB/.exec(safe(() => fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'), ''));
  return n + (m ? Number(m[1]) * 1024 : 0);
}, 0);

// A moment's trace of the tab: the events it opens with name the process of each frame.
async function traceOf(cdp, categories, during = async () => {}) {
  const events = [];
  const collect = (e) => events.push(...e.value);
  cdp.on('Tracing.dataCollected', collect);
  const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', { transferMode: 'ReportEvents',
    traceConfig: { includedCategories: categories, excludedCategories: ['*'], memoryDumpConfig: { triggers: [] } } });
  await during();
  await cdp.send('Tracing.end');
  await complete;
  cdp.off('Tracing.dataCollected', collect);
  return events;
}

// The renderer of the tab's main frame. The browser runs others beside it (one for its own user interface, a
// spare one kept warm for the next tab) which are no part of the page's memory, so each figure is this one's.
async function pageRenderer(cdp) {
  const events = await traceOf(cdp, ['disabled-by-default-devtools.timeline']);
  for (const e of events) {
    const frames = e.name === 'TracingStartedInBrowser' && e.args && e.args.data && e.args.data.frames;
    const main = frames && frames.find((f) => f.isOutermostMainFrame);
    if (main && main.processId) return main.processId;
  }
  throw new Error('no process for the page\'s main frame in the trace');
}

// Chromium's own account of a renderer's memory (memory-infra), by allocator: {name: bytes} for the top level.
async function allocatorsOf(cdp, pid) {
  const events = await traceOf(cdp, ['disabled-by-default-memory-infra'], () =>
    cdp.send('Tracing.requestMemoryDump', { deterministic: false, levelOfDetail: 'detailed' }));
  const out = {};
  for (const e of events) {
    const dumps = e.ph === 'v' && e.pid === pid && e.args && e.args.dumps && e.args.dumps.allocators;
    if (!dumps) continue;
    for (const [name, a] of Object.entries(dumps)) {
      const size = a.attrs && a.attrs.size;
      // blink_objects and the like are other views of the same bytes (of blink_gc's).
      if (!name.includes('/') && size && !/_objects$/.test(name)) out[name] = parseInt(size.value, 16);
    }
  }
  return out;
}

// Renderer CPU as a share of one core over `seconds`.
async function cpuShare(page, context, seconds) {
  const pids = renderers();
  const c0 = cpuOf(pids), t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  return (cpuOf(pids) - c0) / ((Date.now() - t0) / 1000);
}

async function toMenu(page) {
  await page.waitForFunction(() => window.sunkenTemple && window.sunkenTemple.ready, null, { timeout: 60000 });
  await page.evaluate(() => window.sunkenTemple.ready);
  await page.waitForFunction(() => window.sunkenTemple.status().screen === 'menuz', null, { timeout: 60000, polling: 50 });
}

// One run on one site: menu CPU, the courtyard reached, its CPU still, 10 room changes at 4x, memory throughout.
async function oneRun(site) {
  const server = await startServer(site);
  const profile = freshProfile();
  const context = await launchPersistent(profile, PHONE);
  const rss = { peak: 0, peakAll: 0, pid: 0 };
  let sampler = null;
  try {
    await context.addInitScript(watchFrames);
    // As a 4 GB phone (the browser here reports the desktop's memory), for a page that sizes its caches by it.
    await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'deviceMemory', { get: () => 4 }));
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    sampler = setInterval(() => {
      if (rss.pid) rss.peak = Math.max(rss.peak, rssOf(rss.pid));
      rss.peakAll = Math.max(rss.peakAll, rssOf(renderers()));
    }, 100);
    const out = {};
    // An idle page with a canvas as large as the game's, repainted never, animation frames running.
    await page.goto(server.url + 'asset-manifest.json');
    await page.setContent('<body style="margin:0;background:#000"><canvas id="c" style="width:100vw;height:100vh"></canvas>' +
      '<script>const c=document.getElementById("c");c.width=innerWidth*devicePixelRatio;c.height=innerHeight*devicePixelRatio;' +
      'c.getContext("2d",{alpha:false}).fillRect(0,0,c.width,c.height);const f=()=>requestAnimationFrame(f);f();</script></body>');
    rss.pid = await pageRenderer(cdp);
    await page.waitForTimeout(1000);
    out.idleCpu = await cpuShare(page, context, 5);
    out.rssIdle = rssOf(rss.pid);
    await page.goto(server.url);
    rss.pid = await pageRenderer(cdp);  // a navigation may move the page to another process
    await toMenu(page);
    await page.waitForTimeout(3000);  // the menu revealed, its pictures made
    out.menuCpu = await cpuShare(page, context, 5);
    out.rssMenu = rssOf(rss.pid);
    await tapUntil(page, [640, 340], 'intro');
    await tapUntil(page, [850, 660], 'f');
    await page.waitForTimeout(4000);
    out.stillCpu = await cpuShare(page, context, 5);

    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 1000 });
    const from = await page.evaluate(() => performance.now());
    await cdp.send('Profiler.start');
    const taps = [];
    for (const [to, arrow] of CHANGES) {
      const at = await tapUntil(page, arrow, to);
      taps.push({ to, at });
      await page.waitForFunction((s) => window.__stSmooth.whole[s] && true, to, { timeout: 60000, polling: 50 });
      // Taken away: the loop comes back to the room.
      const whole = await page.evaluate((s) => { const x = window.__stSmooth.whole[s]; delete window.__stSmooth.whole[s]; return x; }, to);
      taps[taps.length - 1].whole = whole.whole - whole.seen;
      taps[taps.length - 1].fromTap = whole.whole - at;
      await page.waitForTimeout(1200);
    }
    const { profile: cpuProfile } = await cdp.send('Profiler.stop');
    const until = await page.evaluate(() => performance.now());
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const w = await page.evaluate(() => window.__stSmooth);
    out.tasks = w.tasks.filter(([t]) => t >= from && t <= until);
    // The worst gap between animation frames in the 1.5 s after each tap.
    out.gap = 0;
    for (const { at } of taps) {
      const f = w.frames.filter((t) => t >= at && t <= at + 1500);
      for (let i = 1; i < f.length; i++) out.gap = Math.max(out.gap, f[i] - f[i - 1]);
    }
    out.whole = taps.map((t) => t.whole);
    out.fromTap = taps.map((t) => t.fromTap);
    out.profile = summarize(cpuProfile);
    out.rssAfterWalk = rssOf(rss.pid);
    out.bitmapsAfterWalk = (await status(page)).bitmaps;
    out.madeInWalk = await page.evaluate(() => ({ bitmaps: __stSmooth.bitmaps, decodes: __stSmooth.decodes }));
    out.rssPeakWalk = rss.peak;
    out.rssPeakWalkAll = rss.peakAll;
    out.allocators = await allocatorsOf(cdp, rss.pid);
    out.documents = (await cdp.send('Memory.getDOMCounters')).documents;
    // What garbage held: a full collection, then the figures again (once the memory has gone back to the system).
    await cdp.send('HeapProfiler.collectGarbage');
    await page.waitForTimeout(2000);
    out.rssAfterGc = rssOf(rss.pid);
    out.documentsAfterGc = (await cdp.send('Memory.getDOMCounters')).documents;
    // Every room shown in the player's game would need the puzzles solved; the script runner shows each room at
    // the phone's full size and draws it (the screenshot path), which takes the same pictures.
    const script = 'tick 78\ntick 28\ntap playBtn1\ntap startBtn2\n' +
      'abcdefghijklmnopqrstu'.split('').map((r) => `show ${r}\ntick 2\nscreenshot ${r}.png 2532x1170\n`).join('');
    await page.evaluate((s) => window.sunkenTemple.runScript(s).then((r) => r.status), script);
    await page.waitForTimeout(1000);
    out.rssAfterAll = rssOf(rss.pid);
    out.rssPeak = rss.peak;
    out.rssPeakAll = rss.peakAll;
    out.bitmaps = (await status(page)).bitmaps;
    return out;
  } finally {
    clearInterval(sampler);
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
    await server.stop();
  }
}

// Share of the main thread's samples by function (self time), the largest few.
function summarize(profile) {
  const self = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const counts = new Map();
  for (const id of profile.samples) counts.set(id, (counts.get(id) || 0) + 1);
  let total = 0, idle = 0;
  for (const [id, n] of counts) {
    const name = byId.get(id).callFrame.functionName || '(anonymous)';
    total += n;
    if (name === '(idle)') { idle += n; continue; }
    self.set(name, (self.get(name) || 0) + n);
  }
  const busy = total - idle;
  return { busy, top: [...self].sort((a, b) => b[1] - a[1]).slice(0, 6).map(([f, n]) => [f, n / Math.max(busy, 1)]) };
}

export async function smoothness({ after, before, runs, line }) {
  console.log('\nSmoothness on an 844x390 phone at DPR 3 with 4 GB (navigator.deviceMemory; headless Chromium, software ' +
    'drawing): 10 room changes at 4x CPU throttle, renderer CPU, renderer memory' + (before ? ` (before: ${before})` : ''));
  const sites = before ? [['before', before], ['after', after]] : [['now', after]];
  const res = Object.fromEntries(sites.map(([k]) => [k, []]));
  for (let i = 0; i < runs; i++) for (const [k, site] of sites) res[k].push(await oneRun(site));
  const fmt = (xs, f) => {
    if (xs.some((x) => typeof f(x) !== 'number' && Number.isNaN(Number(f(x))))) return xs.map(f).join(' | ');  // a/b pairs: each run's
    const v = xs.map(f).sort((a, b) => a - b);
    return v.length > 1 ? `${v[0]}–${v[v.length - 1]}` : `${v[0]}`;
  };
  const show = (label, f, target) => {
    for (const [k] of sites) line(`${label} [${k}]`, fmt(res[k], f), k === sites[sites.length - 1][0] ? target : '');
  };
  show('long tasks on 10 room changes (count)', (r) => r.tasks.length, '0 over 50 ms');
  show('  their total (ms)', (r) => Math.round(r.tasks.reduce((n, t) => n + t[1], 0)));
  show('  worst task', (r) => Math.round(Math.max(0, ...r.tasks.map((t) => t[1]))), '<= 50 ms');
  show('worst frame gap after a tap (ms)', (r) => Math.round(r.gap), '<= 100 ms');
  show('new room whole after the screen changed, worst (ms)', (r) => Math.round(Math.max(...r.whole)), '<= 300 ms');
  show('  median (ms)', (r) => Math.round(r.whole.sort((a, b) => a - b)[r.whole.length >> 1]));
  // From the tap: the game's fade out comes first (counted until this bench's earlier versions called it the above).
  show('new room whole after the tap, worst (ms)', (r) => Math.round(Math.max(...r.fromTap)));
  show('  median (ms)', (r) => Math.round(r.fromTap.sort((a, b) => a - b)[r.fromTap.length >> 1]));
  show('renderer CPU, idle menu (% of a core)', (r) => (r.menuCpu * 100).toFixed(1), '<= 12 %');
  show('renderer CPU, a still room f (% of a core)', (r) => (r.stillCpu * 100).toFixed(1), 'within 2 points of the idle page');
  show('renderer CPU, idle page with the same canvas', (r) => (r.idleCpu * 100).toFixed(1));
  const mib = (n) => Math.round(n / MiB);
  show('renderer memory (PSS) peak over the walk (MiB)', (r) => mib(r.rssPeakWalk), '<= 250 MiB');
  show('  every renderer of the browser, its own UI\'s and a spare one too', (r) => mib(r.rssPeakWalkAll));
  show('renderer memory (PSS) peak, the screenshot tour too (MiB)', (r) => mib(r.rssPeak));
  show('  every renderer of the browser, its own UI\'s and a spare one too', (r) => mib(r.rssPeakAll));
  show('renderer memory (PSS), idle page with the same canvas (MiB)', (r) => mib(r.rssIdle));
  show('renderer memory (PSS), the menu (MiB)', (r) => mib(r.rssMenu));
  show('renderer memory (PSS) after the room changes (MiB)', (r) => mib(r.rssAfterWalk));
  show('  after a full garbage collection (MiB)', (r) => mib(r.rssAfterGc));
  show('  documents alive (one a decoded SVG), before / after it', (r) => `${r.documents}/${r.documentsAfterGc}`);
  show('renderer memory (PSS) after every room drawn at DPR 3 (MiB)', (r) => mib(r.rssAfterAll));
  show('bitmaps made / images decoded by the menu and the walk', (r) => `${r.madeInWalk.bitmaps}/${r.madeInWalk.decodes}`);
  show('  bitmaps the cache made / dropped before any frame drew them', (r) => (r.bitmapsAfterWalk.made == null ? 'n/a'
    : `${r.bitmapsAfterWalk.made}/${r.bitmapsAfterWalk.droppedUndrawn}`));
  show('picture cache held / budget (MB)', (r) => `${(r.bitmaps.bitmapBytes / 1e6).toFixed(1)}/${(r.bitmaps.budget / 1e6).toFixed(1)}`);
  // Chromium's own allocators after the room changes, the largest first (malloc holds the bitmaps and the
  // browser's images, blink_gc the documents, canvas the layers' surfaces, shared_memory the frames handed on).
  for (const [k] of sites) {
    const a = Object.entries(res[k][0].allocators).filter(([, b]) => b >= MiB).sort((x, y) => y[1] - x[1]);
    console.log(`    the renderer's allocators after the room changes (MiB) [${k}, first run]: ` +
      a.map(([n, b]) => `${n} ${mib(b)}`).join(', '));
  }
  for (const [k] of sites) {
    const p = res[k][0].profile;
    console.log(`    main thread's busy samples at 4x [${k}, first run]: ` +
      p.top.map(([f, s]) => `${f} ${(s * 100).toFixed(0)} %`).join(', '));
  }
}
