import { freshProfile, launchPersistent, PHONE } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
import { status } from './lib/game.mjs';
const server = await startServer(process.env.ST_SITE);
const context = await launchPersistent(freshProfile(), PHONE);
await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'deviceMemory', { get: () => 4 }));
await context.addInitScript(() => { window.__tl = []; });
const page = context.pages()[0];
await page.goto(server.url);
await page.waitForFunction(() => window.sunkenTemple && window.sunkenTemple.ready, null, { timeout: 60000 });
await page.waitForFunction(() => window.sunkenTemple.status().screen === 'menuz', null, { timeout: 60000 });
await page.waitForTimeout(3000);
await page.evaluate(() => {
  const art = StWeb.art, r = art.rasterize;
  art.rasterize = function (id, bucket, ...rest) {
    const t0 = performance.now(), url = art.defs[id].url.replace(/^.*art\//, '');
    return r.call(this, id, bucket, ...rest).then((b) => { window.__tl.push(['R', Math.round(t0), Math.round(performance.now() - t0), url, b ? b.width : null]); return b; });
  };
});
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
for (const [to, arrow] of [['c', [640, 512]], ['b', [64, 300]], ['a', [64, 300]], ['d', [640, 50]]]) {
  await page.evaluate((m) => window.__tl.push(['TAP', Math.round(performance.now()), 0, m]), to);
  await until(arrow, to);
  await page.evaluate((m) => window.__tl.push(['SHOWN', Math.round(performance.now()), 0, m]), to);
  await page.evaluate(() => StWeb.pictures.whenComplete(true));
  await page.evaluate((m) => window.__tl.push(['WHOLE', Math.round(performance.now()), 0, m]), to);
  await page.waitForTimeout(1200);
}
const tl = await page.evaluate(() => window.__tl);
tl.sort((a, b) => a[1] - b[1]);
const t0 = tl.find((e) => e[0] === 'TAP')[1];
const verbose = process.env.V;
for (const e of tl) if (e[1] >= t0 && (verbose || e[0] !== 'R')) console.log(e[0].padEnd(6), String(e[1] - t0).padStart(6), String(e[2]).padStart(5), e[3] || '', e[4] || '');
await context.close(); await server.stop(); process.exit(0);
