// The large pictures the site serves cut into parts (tools/web/svg_parts.py): the page, painting the parts one over
// the other, must show what the browser draws of the whole picture. Each engine is compared with itself (the
// whole SVG from content/ drawn at the same size by the same engine), so the tolerance is tight: measured here in
// all three engines, at most 0.004 % of pixels more than 16 apart, the worst 32x32 block's mean difference 4.2
// (antialiased edges drawn apart); the margins' copies cut 60 units too short gave 0.2-2.5 % and blocks of 20-95.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { ENGINES } from './lib/engines.mjs';
import { gameInEngine } from './lib/game.mjs';
import { REPO, SITE } from './lib/server.mjs';

const TOLERANCE = { farShare: 0.001, worstBlock: 6 };
const parts = JSON.parse(fs.readFileSync(path.join(SITE, 'asset-manifest.json'), 'utf8')).parts || {};

test('the site cuts the largest pictures', () => {
  // The room backgrounds of a thousand elements and more are what held a slow phone's page longest.
  for (const big of ['content/art/rooms/a/bg.svg', 'content/art/rooms/h/gatehouse.svg'])
    assert.ok(parts[big] && parts[big].length >= 2, `${big}: ${JSON.stringify(parts[big])}`);
  for (const [whole, names] of Object.entries(parts)) {
    assert.ok(!fs.existsSync(path.join(SITE, whole)), `${whole} is served only as its parts`);
    for (const n of names) assert.ok(fs.existsSync(path.join(SITE, n)), n);
  }
});

// The turns in which the page reads SVGs (svg_reading.js), by themselves: what a frame has room for goes at once,
// the rest after a frame, and what a frame lacks first.
const READING = fs.readFileSync(path.join(REPO, 'src/platform/web/js/svg_reading.js'), 'utf8');

for (const engine of ENGINES) {
  test(`reading SVGs takes turns a frame at a time in ${engine}`, async (t) => {
    const { page } = await gameInEngine(t, engine);
    const order = await page.evaluate(async (code) => {
      // a second one of its own beside the game's
      (0, eval)(code.replace(/^StWeb\.svgReading =/m, 'StWeb.ownReading ='));
      const reading = StWeb.ownReading;
      let frames = 0;
      const count = () => { frames++; requestAnimationFrame(count); };
      requestAnimationFrame(count);
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const out = [];
      const ask = (name, bytes, urgent) => reading.turn(bytes, () => urgent).then(() => out.push([name, frames]));
      const f0 = frames;
      const all = [ask('first', 40 << 10, false), ask('ahead', 40 << 10, false), ask('lacked', 40 << 10, true),
        ask('small', 1 << 10, false)];
      await Promise.all(all);
      return out.map(([name, f]) => [name, f - f0]);
    }, READING);
    // 40 KB foretell 25 ms: the first at once; no other has room left in that frame; in the next, the one a
    // frame lacked (asked after the one made ahead); in the one after, the other and the small one behind it
    assert.deepEqual(order.map(([n]) => n), ['first', 'lacked', 'ahead', 'small'], JSON.stringify(order));
    const [first, lacked, ahead, small] = order.map(([, f]) => f);
    assert.ok(first === 0 && lacked >= 1 && ahead > lacked && small === ahead, JSON.stringify(order));
    assert.deepEqual(page.errors, []);
  });

  test(`cut pictures are drawn by ${engine} as it draws them whole`, async (t) => {
    const { page } = await gameInEngine(t, engine);
    const wholes = Object.fromEntries(Object.keys(parts).map((url) =>
      [url, fs.readFileSync(path.join(REPO, url), 'utf8')]));
    const rows = await page.evaluate(async (wholes) => {
      const art = StWeb.art, out = [];
      for (const [url, text] of Object.entries(wholes)) {
        const id = art.defs.findIndex((d) => d && d.url === url);
        if (id < 0) { out.push({ url, missing: true }); continue; }
        const bucket = art.bucketOf(1);
        const [w, h] = art.sizeOf(art.defs[id], bucket);
        const mine = await art.rasterize(id, bucket);
        const img = new Image();
        img.src = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
        await img.decode();
        const pixels = (source) => {
          const c = document.createElement('canvas');
          c.width = w; c.height = h;
          const g = c.getContext('2d');
          g.drawImage(source, 0, 0, w, h);
          return g.getImageData(0, 0, w, h).data;
        };
        const a = pixels(mine), b = pixels(img);
        let far = 0;
        const B = 32, bw = Math.ceil(w / B), sums = new Float64Array(bw * Math.ceil(h / B));
        for (let i = 0; i < a.length; i += 4) {
          let d = 0;
          for (let k = 0; k < 4; k++) d = Math.max(d, Math.abs(a[i + k] - b[i + k]));
          if (d > 16) far++;
          const p = i >> 2;
          sums[Math.floor(Math.floor(p / w) / B) * bw + Math.floor((p % w) / B)] += d;
        }
        let worst = 0;
        for (const s of sums) worst = Math.max(worst, s / (B * B));
        out.push({ url, size: `${w}x${h}`, farShare: far / (w * h), worstBlock: worst });
      }
      return out;
    }, wholes);
    for (const r of rows) {
      assert.ok(!r.missing, `${r.url}: no picture of the game's draws it`);
      console.log(`${r.url.padEnd(44)} ${r.size.padEnd(10)} >16: ${(100 * r.farShare).toFixed(3).padStart(6)} %  ` +
        `worst 32x32 block ${r.worstBlock.toFixed(1)}`);
    }
    for (const r of rows) {
      assert.ok(r.farShare <= TOLERANCE.farShare, `${r.url}: ${(100 * r.farShare).toFixed(3)} % of pixels far off`);
      assert.ok(r.worstBlock <= TOLERANCE.worstBlock, `${r.url}: a 32x32 block ${r.worstBlock.toFixed(1)} off`);
    }
    assert.deepEqual(page.errors, []);
  });
}
