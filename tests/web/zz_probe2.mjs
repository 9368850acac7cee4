import { launch, PHONE } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
const srv = await startServer();
const b = await launch();
const ctx = await b.newContext(PHONE);
const page = await ctx.newPage();
await page.goto(srv.url + 'asset-manifest.json');
const cdp = await ctx.newCDPSession(page);
await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
const r = await page.evaluate(async () => {
  const tasks = [];
  new PerformanceObserver((l) => { for (const e of l.getEntries()) tasks.push(Math.round(e.duration)); }).observe({ type: 'longtask' });
  const img = new Image(); img.src = '/zz/orig_rooms_h_gatehouse.svg'; await img.decode();
  await new Promise((r) => setTimeout(r, 300));
  const W = 2080, H = 1170, out = [];
  const bms = [];
  for (let i = 0; i < 3; i++) bms.push(await createImageBitmap(img, { resizeWidth: W, resizeHeight: H, resizeQuality: 'high' }));
  await new Promise((r) => setTimeout(r, 300));
  for (let rep = 0; rep < 3; rep++) {
    const c = new OffscreenCanvas(W, H); const g = c.getContext('2d');
    let t = performance.now();
    for (const bm of bms) { g.drawImage(bm, 0, 0); }
    const t1 = performance.now();
    const res = c.transferToImageBitmap();
    const t2 = performance.now();
    // first use of the result
    const main = new OffscreenCanvas(W, H).getContext('2d'); main.drawImage(res, 0, 0);
    const t3 = performance.now();
    out.push([Math.round(t1 - t), Math.round(t2 - t1), Math.round(t3 - t2)]);
    await new Promise((r) => setTimeout(r, 300));
  }
  return { out, tasks };
});
console.log(JSON.stringify(r));
await b.close(); process.exit(0);
