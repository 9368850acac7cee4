// The page's picture cache on its own (js/stweb.js and the picture scripts, no game): SVGs answered when the test says,
// so that a decode can be made to outlast the frame that asked for it. Chromium only: the SVGs are held back by
// playwright's request interception (page.route), which the other engines' drivers here do not offer.
import test from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { launch } from './lib/browser.mjs';
import { chromiumOnly } from './lib/engines.mjs';
import { REPO } from './lib/server.mjs';

const ORIGIN = 'http://pictures.test/';
// As web.cmake joins them, up to the pictures' face.
const PICTURE_SCRIPTS = ['stweb.js', 'svg_reading.js', 'picture_art.js', 'picture_queue.js', 'pictures.js', 'main_canvas.js',
  'screenshots.js', 'picture_face.js'];
const svgOf = (fill) => '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">' +
  `<rect width="100" height="50" fill="${fill}"/></svg>`;

// A page with the picture cache, pictures 0..3 (a.svg .. d.svg, 100x50 at 0,0) registered, and every SVG held
// back until `release(name)`. `log` lists each SVG request by name.
async function picturePage(browser) {
  const page = await browser.newPage();
  const held = new Map();
  const gate = (name) => {
    if (!held.has(name)) {
      let resolve;
      const promise = new Promise((r) => { resolve = r; });
      held.set(name, { promise, resolve });
    }
    return held.get(name);
  };
  const log = [];
  await page.route(ORIGIN + '**', async (route) => {
    const name = new URL(route.request().url()).pathname.slice(1);
    if (!name.endsWith('.svg'))
      return route.fulfill({ contentType: 'text/html', body: '<canvas id="stage" width="200" height="100"></canvas>' });
    log.push(name);
    await gate(name).promise;
    await route.fulfill({ contentType: 'image/svg+xml', body: svgOf('#' + name[0].repeat(3)) }).catch(() => {});
  });
  await page.goto(ORIGIN);
  for (const f of PICTURE_SCRIPTS)
    await page.addScriptTag({ path: path.join(REPO, 'src/platform/web/js', f) });
  await page.evaluate(() => {
    StWeb.canvas = document.getElementById('stage');
    for (const [id, name] of ['a', 'b', 'c', 'd'].entries())
      StWeb.pictures.registerPicture(id, name + '.svg', 0, 0, 100, 50);
    // Which pictures were rasterized, as "name WxH" (by a canvas or by createImageBitmap, whichever the page uses).
    window.rasters = [];
    const named = (img, w, h) => window.rasters.push((img.dataset.src || img.src).replace(/^.*\//, '') + ' ' + w + 'x' + h);
    const draw = OffscreenCanvasRenderingContext2D.prototype.drawImage;
    OffscreenCanvasRenderingContext2D.prototype.drawImage = function (img, ...rest) {
      if (img instanceof HTMLImageElement) named(img, this.canvas.width, this.canvas.height);
      return draw.call(this, img, ...rest);
    };
    const bitmap = window.createImageBitmap;
    window.createImageBitmap = function (img, ...rest) {
      const o = rest[rest.length - 1];
      if (img instanceof HTMLImageElement) named(img, o ? o.resizeWidth : img.naturalWidth, o ? o.resizeHeight : img.naturalHeight);
      return bitmap.call(this, img, ...rest);
    };
    // A frame of the given pictures at raster scale `scale`, in a 200x100 canvas at 1:1.
    window.frame = (ids, scale = 1) => StWeb.pictures.drawMain(
      ids.map((id) => ({ id, m: [1, 0, 0, 1, 0, 0], alpha: 1, rasterScale: scale, text: null })),
      200, 100, { scale: 1, ox: 0, oy: 0 }, { x: 0, y: 0, w: 200, h: 100 });
  });
  const release = (name) => gate(name).resolve();
  // Until nothing is queued or being made.
  const settle = () => page.waitForFunction(() => StWeb.pictures.stats().queued === 0, null, { timeout: 10000 });
  return { page, log, release, settle, rasters: () => page.evaluate(() => window.rasters) };
}

test('the picture cache', chromiumOnly('its SVGs are held back with playwright\'s page.route'), async (t) => {
  const browser = await launch();
  t.after(() => browser.close());

  await t.test('a picture no frame wants by the time it arrives is not drawn; the one wanted instead is', async () => {
    const { page, release, settle, rasters } = await picturePage(browser);
    await page.evaluate(() => frame([0]));  // a.svg asked for, held back
    await page.waitForTimeout(100);
    await page.evaluate(() => frame([1]));  // the next screen: b.svg
    release('a.svg');
    release('b.svg');
    await settle();
    await page.waitForTimeout(200);
    assert.deepEqual(await rasters(), ['b.svg 100x50']);
    await page.close();
  });

  await t.test('a picture dropped while it loaded and wanted again is drawn', async () => {
    const { page, release, settle, rasters } = await picturePage(browser);
    await page.evaluate(() => frame([0]));
    await page.waitForTimeout(100);
    await page.evaluate(() => frame([1]));
    await page.evaluate(() => frame([0]));  // back before a.svg arrived
    release('a.svg');
    release('b.svg');
    await settle();
    assert.deepEqual(await rasters(), ['a.svg 100x50']);
    await page.evaluate(() => frame([0]));
    assert.equal(await page.evaluate(() => StWeb.pictures.stats().bitmaps), 1);
    await page.close();
  });

  await t.test('a picture asked for by several frames while it loads is drawn once', async () => {
    const { page, release, settle, rasters } = await picturePage(browser);
    for (let i = 0; i < 4; i++) {
      await page.evaluate(() => frame([0, 1]));
      await page.waitForTimeout(20);
    }
    release('a.svg');
    release('b.svg');
    await settle();
    assert.deepEqual((await rasters()).sort(), ['a.svg 100x50', 'b.svg 100x50']);
    await page.close();
  });

  await t.test('a scale an animation has moved past is not drawn', async () => {
    const { page, release, settle, rasters } = await picturePage(browser);
    await page.evaluate(() => frame([0], 1));
    await page.evaluate(() => frame([0], 1.5));
    await page.evaluate(() => frame([0], 2));
    release('a.svg');
    await settle();
    assert.deepEqual(await rasters(), ['a.svg 200x100']);
    await page.close();
  });

  await t.test('a text field waits for the fonts, and the frame is drawn again when they are there', async () => {
    const { page } = await picturePage(browser);
    const inked = () => page.evaluate(() => {
      const d = StWeb.canvas.getContext('2d').getImageData(0, 0, 200, 100).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 0) n++;
      return n;
    });
    await page.evaluate(() => {
      StWeb.pictures.registerText(9, { font: 'Lato', weight: 'bold', size: 40, color: '#ffffff', shadow: '',
        align: 'left', valign: 'top', x: 0, y: 0, w: 200, h: 100 });
      window.fontsArrive = null;
      StWeb.pictures.lettering(new Promise((resolve) => { window.fontsArrive = resolve; }));
      const gate = { id: 9, m: [1, 0, 0, 1, 0, 0], alpha: 1, rasterScale: 1, text: 'Gate' };
      window.text = () => StWeb.pictures.drawMain([gate], 200, 100, { scale: 1, ox: 0, oy: 0 }, { x: 0, y: 0, w: 200, h: 100 });
      window.completed = false;
      text();
      StWeb.pictures.whenComplete().then(() => { window.completed = true; });
      StWeb.pictures.takeRedraw();
    });
    await page.waitForTimeout(100);
    assert.equal(await inked(), 0, 'no text in a stand-in font');
    assert.equal(await page.evaluate(() => window.completed), false);
    await page.evaluate(() => window.fontsArrive());
    await page.waitForFunction(() => StWeb.pictures.takeRedraw());
    await page.evaluate(() => text());
    assert.ok(await inked() > 50);
    assert.equal(await page.evaluate(() => window.completed), true);
    await page.close();
  });

  await t.test('a frame with nothing ready leaves a black canvas alone, and clears one that shows a picture', async () => {
    const { page, release, settle } = await picturePage(browser);
    const colourAt = () => page.evaluate(() =>
      Array.from(StWeb.canvas.getContext('2d').getImageData(10, 10, 1, 1).data.slice(0, 3)));
    await page.evaluate(() => {
      window.paints = 0;
      const fill = CanvasRenderingContext2D.prototype.fillRect;
      CanvasRenderingContext2D.prototype.fillRect = function (...a) {
        if (this.canvas === StWeb.canvas) window.paints++;
        return fill.apply(this, a);
      };
      frame([0]);
    });
    assert.equal(await page.evaluate(() => window.paints), 0, 'the black canvas is not painted black again');
    release('a.svg');
    await settle();
    await page.evaluate(() => frame([0]));
    assert.deepEqual(await colourAt(), [0xaa, 0xaa, 0xaa]);
    await page.evaluate(() => frame([1]));  // b.svg held back: nothing of this frame is ready
    assert.deepEqual(await colourAt(), [0, 0, 0], 'the picture of the frame before is gone');
    await page.evaluate(() => { StWeb.canvas.width = 300; window.paints = 0; frame([1]); });
    assert.equal(await page.evaluate(() => window.paints), 0, 'a resized canvas is black already');
    await page.close();
  });

  await t.test('what is made ahead waits until the frame\'s pictures are made, and is then made too', async () => {
    const { page, log, release, settle, rasters } = await picturePage(browser);
    await page.evaluate(() => { StWeb.pictures.prefetch([2, 3], 1); frame([0]); });
    await page.waitForTimeout(400);
    assert.deepEqual(log, ['a.svg'], 'nothing made ahead while the frame waits for a.svg');
    release('a.svg');
    release('c.svg');
    release('d.svg');
    await settle();
    assert.deepEqual((await rasters()).sort(), ['a.svg 100x50', 'c.svg 100x50', 'd.svg 100x50']);
    await page.close();
  });

  await t.test('a bitmap the frame lacked asks for a redraw; one made ahead for another screen does not', async () => {
    const { page, release, settle } = await picturePage(browser);
    await page.evaluate(() => { StWeb.pictures.prefetch([2], 1); frame([0]); StWeb.pictures.takeRedraw(); });
    release('a.svg');
    await page.waitForFunction(() => StWeb.pictures.stats().bitmaps === 1, null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => StWeb.pictures.takeRedraw()), true, 'a.svg, which the frame lacked');
    await page.evaluate(() => frame([0]));  // the frame drawn whole
    release('c.svg');
    await settle();
    assert.equal(await page.evaluate(() => StWeb.pictures.stats().bitmaps), 2);
    assert.equal(await page.evaluate(() => StWeb.pictures.takeRedraw()), false, 'c.svg waits for its screen');
    await page.close();
  });

  // Seeded random frames drawn on the page's canvas, each compared with one whole drawing of the same list (the
  // same bitmaps, as the cache has them then), and the draws of each kind. `make(rnd, i)` gives frame i's items;
  // `arrive` maps a frame number to the SVGs released just before it (the rest are released at once).
  async function randomFrames(make, { arrive = {}, seed = 7, budget = 0, ahead = [] } = {}) {
    const { page, release, settle } = await picturePage(browser);
    const late = new Set(Object.values(arrive).flat());
    for (const n of ['a', 'b', 'c', 'd']) if (!late.has(n + '.svg')) release(n + '.svg');
    await page.evaluate(async ({ make, seed, anyLate, budget, ahead }) => {
      window.at = (id, x, y, alpha = 1, scale = 1) => ({ id, m: [1, 0, 0, 1, x, y], alpha, rasterScale: scale, text: null });
      window.lb = { scale: 1, ox: 0, oy: 0 };
      window.vis = { x: 0, y: 0, w: 400, h: 200 };
      StWeb.canvas.width = 400;
      StWeb.canvas.height = 200;
      let s = seed;
      const rnd = () => { s = (s * 1103515245 + 12345) % 2147483648; return s / 2147483648; };
      const makeFrame = eval(make);
      window.frames = [];
      for (let i = 0; i < 40; i++) window.frames.push(makeFrame(rnd, i));
      // The bitmaps not held back there first, at every scale the frames use.
      const scales = [...new Set(window.frames.flat().map((it) => it.rasterScale))];
      const all = scales.flatMap((k) => [0, 1, 2, 3].map((id) => at(id, 0, 0, 1, k)));
      for (let k = 0; k < 50 && !anyLate && StWeb.pictures.stats().bitmaps < all.length; k++) {
        StWeb.pictures.drawMain(all, 400, 200, lb, vis);
        await new Promise((r) => setTimeout(r, 50));
      }
      if (anyLate) {
        StWeb.pictures.drawMain(all, 400, 200, lb, vis);
        await new Promise((r) => setTimeout(r, 300));
      }
      window.drawFrame = (i) => {
        const items = window.frames[i];
        // The whole drawing first: what it looks up counts as used by the frame before, not by this one.
        const c = new OffscreenCanvas(400, 200);
        const g = c.getContext('2d', { alpha: false });
        StWeb.compositing.compose(g, items, 400, 200, lb, vis, StWeb.pictureQueue.lookup);
        StWeb.pictures.drawMain(items, 400, 200, lb, vis);
        const want = g.getImageData(0, 0, 400, 200).data;
        const got = StWeb.canvas.getContext('2d').getImageData(0, 0, 400, 200).data;
        let worst = 0;
        for (let k = 0; k < want.length; k++) worst = Math.max(worst, Math.abs(want[k] - got[k]));
        return worst;
      };
      // Whether the latest frame counts as whole (every picture in it drawn).
      window.whole = () => Promise.race([StWeb.pictures.whenComplete().then(() => true),
        new Promise((r) => setTimeout(() => r(false), 0))]);
      if (budget) StWeb.pictures.setBudget(budget);
      if (ahead.length) StWeb.pictures.prefetch(ahead, 1);
    }, { make: make.toString(), seed, anyLate: late.size > 0, budget, ahead });
    let worst = 0;
    const whole = [];
    for (let i = 0; i < 40; i++) {
      if (arrive[i]) {
        const had = await page.evaluate(() => StWeb.pictureQueue.arrivals);
        for (const n of arrive[i]) release(n);
        await page.waitForFunction((n) => StWeb.pictureQueue.arrivals > n, had, { timeout: 10000 });
      }
      worst = Math.max(worst, await page.evaluate((k) => window.drawFrame(k), i));
      whole.push(await page.evaluate(() => window.whole()));
    }
    await settle();
    const stats = await page.evaluate(() => StWeb.pictures.stats());
    await page.close();
    return { worst, draws: stats.draws, bitmaps: stats.bitmaps, whole };
  }

  await t.test('the page\'s canvas repainted in parts and over its layer shows what whole drawings show', async () => {
    const cases = [
      // Two pictures moving in opposite corners: the parts repainted are theirs, not the box around both.
      { name: 'apart', clipped: 30, make: (rnd) => [at(0, 0, 0), at(0, 100, 50, 0.5), at(0, 300, 150),
        at(1, Math.round(rnd() * 20), Math.round(rnd() * 20)), at(2, 280 + Math.round(rnd() * 20), 130 + Math.round(rnd() * 20), 0.7),
        at(3, 150, 0, 0.8)] },
      // A picture as large as the canvas moving over still ones, a flash coming and going just above the lowest
      // (the menu's rain and lightning): whole frames over the layer, which is made again only as it changes.
      { name: 'rain', whole: 30, layers: 12, make: (rnd, i) => {
        const wide = { id: 1, m: [4.2, 0, 0, 4.2, -Math.round(rnd() * 10), -Math.round(rnd() * 10)], alpha: 1, rasterScale: 4.2, text: null };
        const items = [at(0, 0, 0), at(0, 100, 0)];
        if (i % 9 >= 6) items.splice(1, 0, at(2, 0, 0, 0.3 + 0.1 * (i % 3)));
        return [...items, at(0, 200, 100, 0.5), wide, at(3, 150, 60), at(3, 10, 150, 0.9)];
      } },
      // Pictures arriving while the frames go on, one of them outside every part repainted and one first drawn
      // from another scale: each frame still as a whole drawing shows it, and every picture is made.
      { name: 'late', arrive: { 8: ['b.svg'], 15: ['d.svg'], 22: ['c.svg'] }, bitmaps: 5, make: (rnd, i) => [at(0, 0, 0),
        at(1, Math.round(rnd() * 300), Math.round(rnd() * 150), 0.8), at(2, 290, 140, 1, i < 12 ? 1 : 2),
        at(3, 300, 0), at(0, 250, 100, 0.6)] },
      // A still picture that is late, far from the one small picture moving: though outside every part repainted,
      // it stays wanted, and is drawn once it comes.
      { name: 'away', arrive: { 20: ['d.svg'] }, bitmaps: 4, clipped: 30, wholeFrom: 20, make: (rnd) => [at(0, 0, 0), at(0, 300, 0),
        at(3, 300, 150), at(1, Math.round(rnd() * 20), Math.round(rnd() * 20), 0.8), at(1, 150, 0)] },
      // The cache at its budget when a picture made ahead comes: it keeps what the layer holds as drawn, not only
      // what the frame drew itself.
      { name: 'kept', arrive: { 20: ['c.svg'] }, ahead: [2], budget: 1, whole: 30, bitmaps: 4, make: (rnd) => [at(0, 0, 0), at(0, 100, 0),
        { id: 1, m: [4.2, 0, 0, 4.2, -Math.round(rnd() * 10), 0], alpha: 1, rasterScale: 4.2, text: null }, at(3, 150, 60)] },
    ];
    for (const c of cases) {
      // The frame makers run in the page, where `at` is defined.
      const r = await randomFrames(c.make, { arrive: c.arrive, budget: c.budget, ahead: c.ahead });
      assert.ok(r.worst <= 2, `${c.name}: largest difference ${r.worst}/255`);
      if (c.clipped) assert.ok(r.draws.clipped >= c.clipped, `${c.name}: ${JSON.stringify(r.draws)}`);
      if (c.whole) assert.ok(r.draws.whole >= c.whole, `${c.name}: ${JSON.stringify(r.draws)}`);
      if (c.layers) assert.ok(r.draws.layersMade <= c.layers, `${c.name}: ${JSON.stringify(r.draws)}`);
      if (c.bitmaps) assert.equal(r.bitmaps, c.bitmaps, `${c.name}: every picture made`);
      if (c.wholeFrom) {
        assert.deepEqual(r.whole.map((w, i) => w === i >= c.wholeFrom).indexOf(false), -1,
          `${c.name}: frames whole only once every picture came: ${r.whole}`);
      }
    }
  });

  await t.test('the page\'s canvas drawn in layers shows what one whole drawing of each frame shows', async () => {
    const { page, release, settle } = await picturePage(browser);
    for (const n of ['a', 'b', 'c', 'd']) release(n + '.svg');
    const result = await page.evaluate(async () => {
      // a: a still background, b: a picture moving over it (seeded), c: one that comes and goes, d: still on top.
      const at = (id, x, y, alpha = 1) => ({ id, m: [1, 0, 0, 1, x, y], alpha, rasterScale: 1, text: null });
      const lb = { scale: 1, ox: 0, oy: 0 }, vis = { x: 0, y: 0, w: 400, h: 200 };
      StWeb.canvas.width = 400;  // room for a picture to move within a small part of the canvas
      StWeb.canvas.height = 200;
      let seed = 7;
      const rnd = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
      const frames = [];
      for (let i = 0; i < 40; i++) {
        const items = [at(0, 0, 0), at(0, 100, 50, 0.5), at(1, Math.round(rnd() * 350) - 25, Math.round(rnd() * 180) - 15, rnd() < 0.3 ? 0.6 : 1)];
        if (rnd() < 0.4) items.push(at(2, Math.round(rnd() * 100), 30));
        items.push(at(3, 150, 0, 0.8), at(3, 0, 75));
        frames.push(items);
      }
      // Every bitmap there first.
      for (let k = 0; k < 50 && StWeb.pictures.stats().bitmaps < 4; k++) {
        StWeb.pictures.drawMain([at(0, 0, 0), at(1, 0, 0), at(2, 0, 0), at(3, 0, 0)], 400, 200, lb, vis);
        await new Promise((r) => setTimeout(r, 50));
      }
      const pixels = (ctx) => ctx.getImageData(0, 0, 400, 200).data;
      let worst = 0;
      for (const items of frames) {
        StWeb.pictures.drawMain(items, 400, 200, lb, vis);
        const c = new OffscreenCanvas(400, 200);
        const g = c.getContext('2d', { alpha: false });
        StWeb.compositing.compose(g, items, 400, 200, lb, vis, StWeb.pictureQueue.lookup);
        const want = pixels(g), got = pixels(StWeb.canvas.getContext('2d'));
        for (let i = 0; i < want.length; i++) worst = Math.max(worst, Math.abs(want[i] - got[i]));
      }
      return { worst, draws: StWeb.pictures.stats().draws, bitmaps: StWeb.pictures.stats().bitmaps };
    });
    await settle();
    assert.equal(result.bitmaps, 4);
    assert.ok(result.draws.clipped > 10, 'most frames repaint only what changed: ' + JSON.stringify(result.draws));
    assert.ok(result.worst <= 2, `largest difference ${result.worst}/255`);
    await page.close();
  });
});
