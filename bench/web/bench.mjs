// The web build's figures, next to their targets: code sizes, bytes fetched, start-up times cold and warm (also
// with the CPU slowed 4x), a room rasterized at DPR 3, memory after every room; and the smoothness figures (long
// tasks and frame gaps on room changes at 4x throttle, renderer CPU idle, renderer memory), against an older site
// with --before DIR (paired runs, one after the other). Prints; asserts nothing.
//   node bench/web/bench.mjs            (after sh ./web.sh --build; ST_SITE names another site folder)
//   node bench/web/bench.mjs --before /tmp/webperf-before/build-web/site
//   ST_BENCH_RUNS=5 node bench/web/bench.mjs
//   ST_BENCH_ONLY=startup node bench/web/bench.mjs   (one part: sizes, startup, rasters, memory or smooth)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { freshProfile, launchPersistent, PHONE } from '../../tests/web/lib/browser.mjs';
import { SITE, startServer } from '../../tests/web/lib/server.mjs';
import { status, waitOfflineCopy } from '../../tests/web/lib/game.mjs';
import { smoothness } from './smooth.mjs';

const RUNS = Number(process.env.ST_BENCH_RUNS || 3);
const ONLY = process.env.ST_BENCH_ONLY || '';
const part = (name) => !ONLY || ONLY === name;
const KB = 1024, MB = 1024 * 1024;
const kb = (n) => `${(n / KB).toFixed(1)} KB`;
const mb = (n) => `${(n / MB).toFixed(2)} MB`;
const ms = (n) => (n == null ? 'n/a' : `${Math.round(n)} ms`);
const median = (xs) => {
  const v = xs.filter((x) => x != null).sort((a, b) => a - b);
  return v.length ? v[Math.floor((v.length - 1) / 2)] : null;
};
const verdict = (value, target) => (value == null ? '' : value <= target ? '  (meets target)' : '  (MISSES target)');

function line(label, value, target) {
  console.log(`  ${label.padEnd(56)} ${String(value).padStart(20)}${target ? `   target ${target}` : ''}`);
}

// ---------------------------------------------------------------- sizes

function codeSizes() {
  // Every module and script of the page (the site's root and js/), the service worker aside.
  const files = fs.readdirSync(SITE).filter((f) => /\.(wasm|js)$/.test(f) && f !== 'sw.js').sort();
  const js = path.join(SITE, 'js');
  if (fs.existsSync(js)) for (const f of fs.readdirSync(js).sort()) if (f.endsWith('.js')) files.push(`js/${f}`);
  console.log('Code (as served: brotli quality 11, gzip -9)');
  const rows = [];
  for (const f of files) {
    const p = path.join(SITE, f);
    if (!fs.existsSync(p)) continue;
    const data = fs.readFileSync(p);
    const gz = zlib.gzipSync(data, { level: 9 }).length;
    const br = zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    rows.push([f, data.length, gz, br]);
  }
  console.log(`  ${'file'.padEnd(28)} ${'raw'.padStart(10)} ${'gzip'.padStart(10)} ${'brotli'.padStart(10)}`);
  for (const [f, raw, gz, br] of rows)
    console.log(`  ${f.padEnd(28)} ${kb(raw).padStart(10)} ${kb(gz).padStart(10)} ${kb(br).padStart(10)}`);
  // The script runner's module (sunken-temple-scripts.*) is fetched only when a test calls runScript.
  const game = rows.filter(([f]) => !/-scripts\./.test(f));
  const sum = (i) => game.reduce((n, r) => n + r[i], 0);
  const total = { raw: sum(1), gz: sum(2), br: sum(3) };
  console.log(`  ${'wasm + JS the game loads'.padEnd(28)} ${kb(total.raw).padStart(10)} ${kb(total.gz).padStart(10)} ` +
    `${kb(total.br).padStart(10)}   target <= 150 KB brotli${verdict(total.br, 150 * KB)}`);
  if (game.length < rows.length) console.log('  (*-scripts.*: the script runner, fetched only when runScript is called)');
  return total;
}

// ---------------------------------------------------------------- start-up

// Marks, in the page's own clock (ms since navigation started): when the game's first frame was up, and when
// each screen was first shown.
function markScreens() {
  const marks = (window.__stMarks = {});
  // What is decoded to PCM (the music must stream instead).
  const decoded = (window.__stDecoded = []);
  if (window.BaseAudioContext) {
    const decode = BaseAudioContext.prototype.decodeAudioData;
    BaseAudioContext.prototype.decodeAudioData = function (data, ...rest) {
      decoded.push(data.byteLength);
      return decode.call(this, data, ...rest);
    };
  }
  const poll = () => {
    const st = window.sunkenTemple;
    if (st) {
      if (!marks.hooked && st.ready) {
        marks.hooked = true;
        st.ready.then(() => { marks.ready = performance.now(); });
      }
      try {
        const s = st.status();
        const key = `screen:${s.screen}`;
        if (marks.ready && !(key in marks)) marks[key] = performance.now();
      } catch { /* not booted yet */ }
    }
    requestAnimationFrame(poll);
  };
  requestAnimationFrame(poll);
}

async function tapStage(page, sx, sy) {
  const box = await page.evaluate(() => {
    const c = [...document.querySelectorAll('canvas')].sort((a, b) => b.clientWidth * b.clientHeight - a.clientWidth * a.clientHeight)[0];
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const k = Math.min(box.w / 1280, box.h / 720);
  await page.touchscreen.tap(box.x + (box.w - 1280 * k) / 2 + sx * k, box.y + (box.h - 720 * k) / 2 + sy * k);
}

// Taps a stage point until the screen is one of `to` (a hidden button takes no press); returns the page-clock
// time of the tap that worked.
async function tapUntil(page, point, to, timeout = 30000) {
  to = [].concat(to);
  const until = Date.now() + timeout;
  for (;;) {
    const at = await page.evaluate(() => performance.now());
    await tapStage(page, ...point);
    const deadline = Date.now() + 120;
    while (Date.now() < deadline) {
      if (to.includes(String((await status(page)).screen))) return at;
      await page.waitForTimeout(10);
    }
    if (Date.now() > until) throw new Error(`no way to ${to}: ${JSON.stringify(await status(page))}`);
  }
}

async function startUp(server, throttle) {
  const profile = freshProfile();
  const context = await launchPersistent(profile, PHONE);
  try {
    await context.addInitScript(markScreens);
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    const visit = async (navigate) => {
      server.requests.length = 0;
      const wallStart = Date.now();
      await navigate();
      await page.waitForFunction(() => window.__stMarks && window.__stMarks['screen:menuz'], null, { timeout: 60000, polling: 20 });
      // The menu reveals Play 17 ticks after it shows; what came over the network until then, untouched, is what
      // the menu needed. (Touching starts the music and the offline copy.)
      const menuAt = await page.evaluate(() => window.__stMarks['screen:menuz']);
      await page.waitForTimeout(Math.max(0, menuAt + 17 * 1000 / 32 * throttle - await page.evaluate(() => performance.now())));
      const wallMenu = Date.now();
      const bytesBeforeMenu = server.requests.filter((r) => r.t <= wallMenu).reduce((n, r) => n + r.bytes, 0);
      // A new player's Play shows the intro, then Begin the courtyard; a returning player's Play resumes there.
      const playAt = await tapUntil(page, [640, 340], ['intro', 'f']);
      const beginAt = String((await status(page)).screen) === 'f' ? playAt : await tapUntil(page, [850, 660], 'f');
      await page.waitForFunction(() => window.__stMarks['screen:f'], null, { polling: 20 });
      const top = (rs) => Object.entries(rs.reduce((m, r) => ({ ...m, [r.path]: (m[r.path] || 0) + r.bytes }), {}))
        .sort((a, b) => b[1] - a[1]).slice(0, 6);
      const fetchedBeforeMenu = top(server.requests.filter((r) => r.t <= wallMenu));
      const marks = await page.evaluate(() => window.__stMarks);
      const decoded = await page.evaluate(() => window.__stDecoded);
      return { first: marks.ready, menu: marks['screen:menuz'], menuInteractive: playAt,
        room: marks['screen:f'] - beginAt, bytesBeforeMenu, decoded, fetchedBeforeMenu,
        fetched: top(server.requests) };
    };
    const cold = await visit(() => page.goto(server.url));
    await waitOfflineCopy(page, 120000);
    await page.waitForTimeout(300);
    const whole = server.requests.reduce((n, r) => n + r.bytes, 0);
    const times = {};
    for (const r of server.requests) if (r.bytes > 0) (times[r.path] ||= []).push(r.bytes);
    const again = Object.values(times).filter((b) => b.length > 1);
    const twice = { files: again.length, bytes: again.reduce((n, b) => n + b.slice(1).reduce((m, x) => m + x, 0), 0) };
    const warm = await visit(() => page.reload());
    warm.bytesFetched = server.requests.reduce((n, r) => n + r.bytes, 0);
    return { cold, warm, whole, twice };
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// ---------------------------------------------------------------- rasters and memory

async function rasterRooms(server) {
  const context = await launchPersistent(freshProfile(), PHONE);
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.goto(server.url + 'asset-manifest.json');
    const manifest = JSON.parse(fs.readFileSync(path.join(SITE, 'asset-manifest.json'), 'utf8'));
    const rooms = {};
    for (const f of [...manifest.first, ...manifest.rest]) {
      const m = /^content\/art\/rooms\/([^/]+)\/.*\.svg$/.exec(f);
      if (m) (rooms[m[1]] ||= []).push(f);
    }
    // The pixel scale of the stage on an 844x390 phone at DPR 3: 1170 device pixels for 720 stage units.
    const scale = Math.min(844 * 3 / 1280, 390 * 3 / 720);
    const result = {};
    for (const [room, files] of Object.entries(rooms).sort()) {
      result[room] = await page.evaluate(async ({ files, scale, runs }) => {
        const times = [];
        let bytes = 0;
        for (let run = 0; run < runs; run++) {
          const t0 = performance.now();
          bytes = 0;
          await Promise.all(files.map(async (f) => {
            const img = new Image();
            img.src = `${f}?run=${run}`;  // no decoded image reused between runs
            await img.decode();
            const w = Math.max(1, Math.round(img.naturalWidth * scale)), h = Math.max(1, Math.round(img.naturalHeight * scale));
            const c = new OffscreenCanvas(w, h);
            c.getContext('2d').drawImage(img, 0, 0, w, h);
            const bmp = c.transferToImageBitmap();
            bytes += w * h * 4;
            bmp.close();
          }));
          times.push(performance.now() - t0);
        }
        times.sort((a, b) => a - b);
        return { ms: times[Math.floor((times.length - 1) / 2)], bytes, files: files.length };
      }, { files, scale, runs: 3 });
    }
    return result;
  } finally {
    await context.close();
  }
}

const ROOMS = 'abcdefghijklmnopqrstu'.split('');

async function memoryAfterRooms(server) {
  const context = await launchPersistent(freshProfile(), PHONE);
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.sunkenTemple && window.sunkenTemple.ready, null, { timeout: 30000 });
    await page.evaluate(() => window.sunkenTemple.ready);
    // Every room shown and drawn at the phone's full resolution by the page's own compositor.
    const script = 'tick 78\ntick 28\ntap playBtn1\ntap startBtn2\n' +
      ROOMS.map((r) => `show ${r}\ntick 2\nscreenshot ${r}.png 2532x1170\n`).join('');
    const run = await page.evaluate((s) => window.sunkenTemple.runScript(s).then((r) => ({ status: r.status, errors: r.errors })), script);
    const cdp = await context.newCDPSession(page);
    await cdp.send('HeapProfiler.collectGarbage');
    const heap = await cdp.send('Runtime.getHeapUsage');
    const st = await status(page);
    return { run, heap, status: st };
  } finally {
    await context.close();
  }
}

// ---------------------------------------------------------------- main

const server = await startServer(SITE, { log: true });
try {
  console.log(`Sunken Temple web bench: ${SITE}, ${RUNS} runs each, median shown\n`);
  if (part('sizes')) codeSizes();

  if (part('startup')) {
    console.log('\nStart-up on an 844x390 phone at DPR 3 (headless Chromium; the splash lasts 78 ticks = 2.44 s by design)');
    const figures = {};
    for (const throttle of [1, 4]) {
      const runs = [];
      for (let i = 0; i < RUNS; i++) runs.push(await startUp(server, throttle));
      figures[throttle] = runs;
      const pick = (f) => median(runs.map(f));
      // The median, and the spread of the runs after it (this machine is shared, so runs vary).
      const spread = (f) => {
        const v = runs.map(f).filter((x) => x != null);
        return v.length > 1 ? `${ms(median(v))} (${Math.round(Math.min(...v))}-${Math.round(Math.max(...v))})` : ms(median(v));
      };
      const cpu = throttle > 1 ? `, CPU ${throttle}x slower` : '';
      const firstTarget = throttle > 1 ? 2000 : 1000;
      line(`first frame, cold${cpu}`, spread((r) => r.cold.first), `<= ${firstTarget} ms${verdict(pick((r) => r.cold.first), firstTarget)}`);
      line(`first frame, warm${cpu}`, spread((r) => r.warm.first));
      line(`first menu frame, cold${cpu}`, spread((r) => r.cold.menu));
      line(`first menu frame, warm${cpu}`, spread((r) => r.warm.menu));
      line(`menu interactive (the first tap Play takes), cold${cpu}`, spread((r) => r.cold.menuInteractive));
      line(`Begin tapped -> the room shown, cold${cpu}`, spread((r) => r.cold.room));
      line(`Play tapped -> the saved room shown, warm${cpu}`, spread((r) => r.warm.room));
  }
  const r1 = figures[1];
  console.log('\nBytes over the network (response bodies as the server sent them)');
  const before = median(r1.map((r) => r.cold.bytesBeforeMenu));
  const whole = median(r1.map((r) => r.whole));
  line('before the menu is interactive (Play revealed), cold', kb(before), `<= 400 KB${verdict(before, 400 * KB)}`);
  line('the whole game (page + service worker cache), cold', mb(whole), `<= 3.5 MB${verdict(whole, 3.5 * MB)}`);
  line('  of which fetched again (the same file twice or more)', `${r1[0].twice.files} files, ${mb(r1[0].twice.bytes)}`);
  line('a warm start (service worker cache)', kb(median(r1.map((r) => r.warm.bytesFetched))));
  const largest = (list) => list.map(([p, n]) => `${p} ${kb(n)}`).join(', ');
  console.log(`    largest before the menu, cold: ${largest(r1[0].cold.fetchedBeforeMenu)}`);
  console.log(`    largest in a warm start: ${largest(r1[0].warm.fetched)}`);
  const decoded = r1[0].cold.decoded;
  const music = ['menu.mp3', 'game.mp3'].map((f) => fs.statSync(path.join(SITE, 'content/sounds', f)).size);
  line('sound files decoded to PCM by the room (input bytes)', `${decoded.length}: ${decoded.map(kb).join(', ') || 'none'}`,
    `no music${decoded.some((n) => music.includes(n)) ? '  (MISSES target: music decoded)' : '  (meets target)'}`);
  }

  if (part('rasters')) {
    console.log('\nRooms rasterized at DPR 3 (every picture of the room: SVG decoded, drawn at 1.625 px a stage unit, to an ImageBitmap)');
    const rasters = await rasterRooms(server);
    const times = Object.values(rasters).map((r) => r.ms);
    line('median room', ms(median(times)));
    const [slowRoom, slow] = Object.entries(rasters).sort((a, b) => b[1].ms - a[1].ms)[0];
    line(`slowest room (${slowRoom}, ${slow.files} pictures)`, ms(slow.ms));
    line('all rooms\' pictures at DPR 3, if all were kept', mb(Object.values(rasters).reduce((n, r) => n + r.bytes, 0)));

  }

  if (part('memory')) {
    console.log('\nMemory after every room drawn at DPR 3 by the page\'s compositor');
    const mem = await memoryAfterRooms(server);
    if (mem.run.status !== 0) console.log(`  (the walk failed: ${mem.run.errors})`);
    line('JS heap used (CDP Runtime.getHeapUsage, after GC)', mb(mem.heap.usedSize));
    const bitmapBytes = mem.status.bitmaps?.bitmapBytes ?? mem.status.bitmapBytes;
    if (bitmapBytes != null) {
      line('bitmaps held (the page\'s status())', mb(bitmapBytes), `<= 150 MB${verdict(bitmapBytes, 150 * MB)}`);
      if (mem.status.bitmaps?.budget) line('the page\'s bitmap budget', mb(mem.status.bitmaps.budget));
  }
  else line('bitmaps held', 'not reported by the page\'s status()');
  if (mem.status.wasmBytes != null) line('wasm memory', mb(mem.status.wasmBytes));
  }
  if (part('smooth')) {
    const at = process.argv.indexOf('--before');
    await smoothness({ after: SITE, before: at > 0 ? path.resolve(process.argv[at + 1]) : null, runs: RUNS, line });
  }
} finally {
  await server.stop();
}
