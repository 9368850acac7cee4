import fs from 'node:fs';
import { freshProfile, launchPersistent, PHONE } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
import { status } from './lib/game.mjs';
const server = await startServer(process.env.ST_SITE);
const context = await launchPersistent(freshProfile(), PHONE);
await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'deviceMemory', { get: () => 4 }));
const page = context.pages()[0];
await page.goto(server.url);
await page.waitForFunction(() => window.sunkenTemple && window.sunkenTemple.ready, null, { timeout: 60000 });
await page.waitForFunction(() => window.sunkenTemple.status().screen === 'menuz', null, { timeout: 60000 });
await page.waitForTimeout(3000);
const tap = async ([sx, sy]) => {
  const box = await page.evaluate(() => { const r = document.getElementById('stage').getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; });
  const k = Math.min(box.w / 1280, box.h / 720);
  await page.touchscreen.tap(box.x + (box.w - 1280 * k) / 2 + sx * k, box.y + (box.h - 720 * k) / 2 + sy * k);
};
const until = async (pt, s) => { for (let i = 0; i < 40; i++) { if (String((await status(page)).screen) === s) return; await tap(pt); await page.waitForTimeout(700); } throw new Error('no ' + s); };
await until([640, 340], 'intro'); await until([850, 660], 'f');
await page.waitForTimeout(4000);
const cdp = await context.newCDPSession(page);
await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
const events = [];
cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
await cdp.send('Tracing.start', { categories: 'devtools.timeline,disabled-by-default-devtools.timeline,blink,loading,v8', transferMode: 'ReportEvents' });
for (const [to, arrow] of [['c', [640, 512]], ['b', [64, 300]], ['a', [64, 300]], ['d', [640, 50]]]) {
  await until(arrow, to);
  await page.evaluate(() => StWeb.pictures.whenComplete(true));
  await page.waitForTimeout(1200);
}
await cdp.send('Tracing.end');
await done;
// main thread of the renderer: find the thread named CrRendererMain
const names = {};
for (const e of events) if (e.name === 'thread_name') names[e.pid + ':' + e.tid] = e.args.name;
const main = Object.keys(names).filter((k) => names[k] === 'CrRendererMain');
const onMain = events.filter((e) => main.includes(e.pid + ':' + e.tid) && e.ph === 'X');
const tasks = onMain.filter((e) => (e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask') && e.dur > 25000);
console.log('main threads', main.length, 'long tasks', tasks.length);
for (const t of tasks) {
  const inside = onMain.filter((e) => e !== t && e.ts >= t.ts && e.ts + (e.dur || 0) <= t.ts + t.dur);
  const by = {};
  for (const e of inside) by[e.name] = (by[e.name] || 0) + e.dur;
  const top = Object.entries(by).sort((a, b) => b[1] - a[1]).slice(0, 8).map(([n, d]) => `${n} ${(d / 1000).toFixed(0)}`);
  const urls = [...new Set(inside.map((e) => e.args && e.args.data && (e.args.data.url || e.args.data.functionName)).filter(Boolean))].slice(0, 4);
  console.log(`task @${((t.ts - tasks[0].ts) / 1000).toFixed(0)} ${(t.dur / 1000).toFixed(0)} ms:`, top.join(' | '), urls.join(' '));
}
const raf = onMain.filter((e) => e.name === 'FireAnimationFrame').map((e) => e.ts).sort((a, b) => a - b);
const gaps = [];
for (let i = 1; i < raf.length; i++) gaps.push([(raf[i] - raf[i - 1]) / 1000, (raf[i - 1] - tasks[0].ts) / 1000]);
gaps.sort((a, b) => b[0] - a[0]);
console.log('worst rAF gaps (ms @ at):', gaps.slice(0, 12).map(([g, at]) => `${g.toFixed(0)}@${at.toFixed(0)}`).join(' '));
await context.close(); await server.stop(); process.exit(0);
