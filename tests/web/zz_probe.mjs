import { launch, PHONE } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
const srv = await startServer();
const b = await launch();
const ctx = await b.newContext(PHONE);
const page = await ctx.newPage();
await page.goto(srv.url + 'asset-manifest.json');
const cdp = await ctx.newCDPSession(page);
await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
const files = process.argv.slice(2); const _unused = ['content/art/rooms/h/gatehouse.svg', 'content/art/rooms/a/bg.svg', 'content/art/shell/menu_temple.svg', 'content/art/shell/rain_far.svg', 'content/art/rooms/c/bg.svg'];
for (const mode of ['whole']) {
const r = await page.evaluate(async ({files, mode}) => {
  const tasks = [];
  const po = new PerformanceObserver((l) => { for (const e of l.getEntries()) tasks.push(Math.round(e.duration)); });
  po.observe({ type: 'longtask' });
  const out = [];
  for (const f of files) {
    const url = '/zz/' + f;
    const img = new Image(); img.src = url;
    const t0 = performance.now();
    await img.decode();
    const t1 = performance.now();
    const W = 2080, H = 1170;
    if (mode === 'whole') { const bm = await createImageBitmap(img, { resizeWidth: W, resizeHeight: H, resizeQuality: 'high' }); bm.close(); }
    if (mode === 'bands4') {
      const iw = img.naturalWidth, ih = img.naturalHeight;
      for (let k = 0; k < 4; k++) {
        const bm = await createImageBitmap(img, 0, ih * k / 4, iw, ih / 4, { resizeWidth: W, resizeHeight: H / 4, resizeQuality: 'high' });
        bm.close();
        await new Promise((r) => setTimeout(r, 0));
      }
    }
    const t2 = performance.now();
    out.push([f.split('/').slice(-2).join('/'), Math.round(t1 - t0), Math.round(t2 - t1)]);
    await new Promise((r) => setTimeout(r, 300));
  }
  await new Promise((r) => setTimeout(r, 500));
  return { out, tasks };
}, { files, mode });
console.log(mode, JSON.stringify(r));
}
await b.close(); await srv.close?.();
process.exit(0);
