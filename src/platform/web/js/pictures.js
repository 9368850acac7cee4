// Pictures drawn by the browser: each SVG rasterized at the exact pixel scale it is drawn at into an ImageBitmap,
// kept within a memory budget, made ahead for the screens a player can reach next and never on the frame path
// (a picture not ready is drawn from its nearest ready scale, or left out, and the frame is drawn again when it
// arrives). The display list is composited like the desktop's: transforms, alpha, Lato text, letterbox.
'use strict';
StWeb.pictures = (() => {
  const defs = [];               // id -> {url, x, y, w, h} for pictures, {text: style} for text fields
  const cache = new Map();       // "id@bucket" -> {bitmap, bytes, lastUse, id, bucket}
  const byId = new Map();        // id -> Set of buckets cached
  const wanted = new Map();      // "id@bucket" -> {id, bucket, urgent}: waiting to be rasterized
  const jobs = new Map();        // "id@bucket" -> {live}: being rasterized
  const askedThisFrame = new Set();  // what the latest main draw lacked
  let prefetched = new Set();    // what the latest prefetch asked for
  const svgs = new Map();        // url -> {img, done, stop, promise of the decoded img}
  let bytes = 0;
  let budget = 96 << 20;
  let frame = 0;                 // draws so far; an entry used on the latest draw is never dropped
  let redraw = false;
  let presented = 0;
  let complete = false;          // the latest main draw had a bitmap for every picture
  const shots = [];              // screenshot requests of a script being run
  // The page's Lato faces load beside the first screens; text fields are drawn once they are there, never in a
  // stand-in font.
  let letters = Promise.resolve();
  let lettersReady = true;
  const MAX_RUNNING = 4;

  // The drawing rules, twins of src/platform/drawing_rules.h: the wasm hands its numbers over as it starts
  // (`rules`, from web_canvas.cpp); these defaults are the same, for the page's own tests, which run without it.
  let rules = { steps: 4096, minScale: 1 / 128, maxScale: 16, maxSide: 4096, snap: 1.5, shadowX: 2, shadowY: 2,
    shadowAlpha: 0.85 };
  const lround = (v) => Math.sign(v) * Math.round(Math.abs(v));  // as C++ rounds: halves away from zero
  const unturned = (m) => Math.abs(m[1]) < 1e-9 && Math.abs(m[2]) < 1e-9 && m[0] > 0 && m[3] > 0;
  const bucketOf = (scale) => lround(Math.min(Math.max(scale, rules.minScale), rules.maxScale) * rules.steps);
  const sizeOf = (def, bucket) => [
    Math.max(1, Math.min(rules.maxSide, lround(def.w * (bucket / rules.steps)))),
    Math.max(1, Math.min(rules.maxSide, lround(def.h * (bucket / rules.steps)))),
  ];
  const keyOf = (id, bucket) => id + '@' + bucket;

  function svg(url) {
    let e = svgs.get(url);
    if (!e) {
      const img = new Image();
      img.decoding = 'async';
      img.src = url;
      // Dropping a decode settles it here: the image's own promise may never settle once its source is gone.
      let stop;
      const stopped = new Promise((resolve, reject) => { stop = reject; });
      const decoded = Promise.race([img.decode(), stopped]).then(() => { e.done = true; return img; });
      e = { img, done: false, stop, promise: decoded };
      e.promise.catch(() => { if (svgs.get(url) === e) svgs.delete(url); });  // tried again next time it is wanted
      svgs.set(url, e);
    }
    return e.promise;
  }

  // A decode nothing waits for any more is stopped, so that it costs the page no more time.
  function dropDecode(url) {
    const e = svgs.get(url);
    if (!e || e.done) return;
    svgs.delete(url);
    e.stop(Object.assign(new Error('no longer wanted'), { dropped: true }));
    // Cut off the download, unless the offline copy answers it: Firefox reports a request its service worker was
    // answering and the page cut off as a failed load ("A ServiceWorker intercepted the request and encountered
    // an unexpected error"), and an answer from the cache costs the page next to nothing.
    const worker = navigator.serviceWorker;
    if (!(worker && worker.controller)) e.img.src = '';
  }

  // The browser draws the vector picture at the target size itself, so the bitmap is as sharp as the screen.
  // `stillWanted` is asked once the SVG is decoded (which may take long on a busy page): a raster nobody wants
  // any more is not drawn, and gives null.
  async function rasterize(id, bucket, stillWanted = () => true) {
    const def = defs[id];
    const [w, h] = sizeOf(def, bucket);
    let img = null;
    while (!img) {
      try {
        img = await svg(def.url);
      } catch (e) {
        if (!(e && e.dropped)) throw e;
        if (!stillWanted()) return null;  // else wanted again since (or by a screenshot): decoded afresh
      }
    }
    if (!stillWanted()) return null;
    const c = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h)
      : Object.assign(document.createElement('canvas'), { width: w, height: h });
    c.getContext('2d').drawImage(img, 0, 0, w, h);
    return c.transferToImageBitmap ? c.transferToImageBitmap() : createImageBitmap(c);
  }

  function put(id, bucket, bitmap) {
    const [w, h] = sizeOf(defs[id], bucket);
    const entry = { bitmap, bytes: w * h * 4, lastUse: frame, id, bucket };
    cache.set(keyOf(id, bucket), entry);
    if (!byId.has(id)) byId.set(id, new Set());
    byId.get(id).add(bucket);
    bytes += entry.bytes;
    trim();
  }

  // Least recently drawn first; what the latest frame drew stays.
  function trim() {
    if (bytes <= budget) return;
    const old = [...cache.values()].filter((e) => e.lastUse < frame).sort((a, b) => a.lastUse - b.lastUse);
    for (const e of old) {
      if (bytes <= budget) break;
      cache.delete(keyOf(e.id, e.bucket));
      byId.get(e.id).delete(e.bucket);
      bytes -= e.bytes;
      e.bitmap.close();
    }
  }

  // What a frame needs now is drawn at once, a few at a time; what is made ahead waits until no frame's raster is
  // waiting or running and the page is idle, and goes one at a time, so that rasterizing (on the page's thread)
  // never holds up a frame for long. A raster whose wish is gone by the time its SVG is decoded (a screen shown
  // for a tick, a scale an animation has moved past) is not drawn.
  let idleAsked = false;
  const whenIdle = window.requestIdleCallback || ((f) => setTimeout(f, 16));
  const live = (key) => askedThisFrame.has(key) || prefetched.has(key);
  function start(next) {
    const key = keyOf(next.id, next.bucket);
    wanted.delete(key);
    if (cache.has(key) || jobs.has(key)) return;
    const job = { live: true, url: defs[next.id].url };
    jobs.set(key, job);
    rasterize(next.id, next.bucket, () => job.live).then((bitmap) => {
      if (!bitmap) return;
      put(next.id, next.bucket, bitmap);
      redraw = true;
    }, (e) => console.warn('sunken-temple: cannot draw ' + job.url + ': ' + e))
      .finally(() => { jobs.delete(key); pump(); });
  }
  // After a draw or a prefetch: which rasters still have a wish, and the decodes only unwanted ones wait for.
  function review() {
    const needed = new Set();
    for (const [key, job] of jobs) { job.live = live(key); if (job.live) needed.add(job.url); }
    for (const w of wanted.values()) needed.add(defs[w.id].url);
    for (const job of jobs.values()) {
      if (!job.live && !needed.has(job.url)) dropDecode(job.url);
    }
  }
  function firstWish(urgent) {
    for (const w of wanted.values()) if (w.urgent === urgent) return w;
    return null;
  }
  function pump() {
    while (jobs.size < MAX_RUNNING && wanted.size) {
      const next = firstWish(true);
      if (next) { start(next); continue; }
      if (jobs.size > 0 || idleAsked) return;
      idleAsked = true;
      whenIdle(() => {
        idleAsked = false;
        if (jobs.size === 0 && !firstWish(true)) { const w = firstWish(false); if (w) start(w); }
        pump();
      }, { timeout: 250 });
      return;
    }
  }

  function want(id, bucket, urgent) {
    const key = keyOf(id, bucket);
    if (cache.has(key)) return;
    const job = jobs.get(key);
    if (job) { job.live = true; return; }  // being made already
    const w = wanted.get(key);
    if (w) { w.urgent = w.urgent || urgent; return; }
    wanted.set(key, { id, bucket, urgent });
    pump();
  }

  // The exact bitmap, else the nearest scale there is (asking for the exact one), else null.
  function lookup(id, bucket) {
    const exact = cache.get(keyOf(id, bucket));
    if (exact) { exact.lastUse = frame; return exact; }
    askedThisFrame.add(keyOf(id, bucket));
    want(id, bucket, true);
    const have = byId.get(id);
    let best = null;
    // drawing::nearerBucket: the nearest, the smaller of two as near.
    const nearer = (b) => Math.abs(b - bucket) < Math.abs(best - bucket) ||
      (Math.abs(b - bucket) === Math.abs(best - bucket) && b < best);
    if (have) for (const b of have) if (best === null || nearer(b)) best = b;
    if (best === null) return null;
    const e = cache.get(keyOf(id, best));
    e.lastUse = frame;
    return e;
  }

  const mul = (p, q) => [p[0] * q[0] + p[2] * q[1], p[1] * q[0] + p[3] * q[1], p[0] * q[2] + p[2] * q[3],
    p[1] * q[2] + p[3] * q[3], p[0] * q[4] + p[2] * q[5] + p[4], p[1] * q[4] + p[3] * q[5] + p[5]];
  const WEIGHTS = { normal: 400, bold: 700, black: 900 };

  // As pango lays out one line: the box is the advance width by the font's ascent + descent, whole units.
  function drawText(ctx, style, item, m) {
    ctx.setTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    ctx.font = (WEIGHTS[style.weight] || 400) + ' ' + style.size + 'px "' + style.font + '"';
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    const t = ctx.measureText(item.text);
    const asc = t.fontBoundingBoxAscent, desc = t.fontBoundingBoxDescent;
    const tw = Math.ceil(t.width), th = Math.ceil(asc + desc);
    // drawing::textOrigin, then onWholePixels: the line starts on a whole canvas pixel unless turned, its shadow
    // snapped from the unsnapped origin moved by the offset.
    let x = style.x, y = style.y;
    if (style.align === 'center') x += (style.w - tw) / 2;
    else if (style.align === 'right') x += style.w - tw;
    if (style.valign === 'middle') y += (style.h - th) / 2;
    else if (style.valign === 'bottom') y += style.h - th;
    const onPixels = (px, py) => !unturned(m) ? [px, py]
      : [(lround(m[0] * px + m[4]) - m[4]) / m[0], (lround(m[3] * py + m[5]) - m[5]) / m[3]];
    if (style.shadow) {
      const [sx, sy] = onPixels(x + rules.shadowX, y + rules.shadowY);
      ctx.globalAlpha = item.alpha * rules.shadowAlpha;
      ctx.fillStyle = style.shadow;
      ctx.fillText(item.text, sx, sy + asc);
    }
    const [tx, ty] = onPixels(x, y);
    ctx.globalAlpha = item.alpha;
    ctx.fillStyle = style.color;
    ctx.fillText(item.text, tx, ty + asc);
  }

  // The effects' shapes (kinds as in display_list.h: 1 fill, 2 ring, 3 glow, 4 screen edge), in stage units
  // under `base`, the screen edge in canvas pixels along what the canvas shows.
  function drawShape(ctx, item, base, visible) {
    const [x, y, w, h] = item.box;
    const c = item.rgb;
    const rgba = (a) => 'rgba(' + ((c >> 16) & 255) + ',' + ((c >> 8) & 255) + ',' + (c & 255) + ',' + a + ')';
    ctx.globalAlpha = 1;
    if (item.shape === 4) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      const v = visible, d = Math.min(item.width * base[0], v.w / 2, v.h / 2);
      const sides = [[v.x, 0, v.x + d, 0, v.x, v.y, d, v.h], [v.x + v.w, 0, v.x + v.w - d, 0, v.x + v.w - d, v.y, d, v.h],
        [0, v.y, 0, v.y + d, v.x, v.y, v.w, d], [0, v.y + v.h, 0, v.y + v.h - d, v.x, v.y + v.h - d, v.w, d]];
      for (const s of sides) {
        const g = ctx.createLinearGradient(s[0], s[1], s[2], s[3]);
        g.addColorStop(0, rgba(item.alpha));
        g.addColorStop(1, rgba(0));
        ctx.fillStyle = g;
        ctx.fillRect(s[4], s[5], s[6], s[7]);
      }
      return;
    }
    ctx.setTransform(base[0], base[1], base[2], base[3], base[4], base[5]);
    if (item.shape === 1) {
      ctx.fillStyle = rgba(item.alpha);
      ctx.fillRect(x, y, w, h);
    } else if (item.shape === 2) {
      const r = Math.min(w, h) / 2 - item.width / 2;
      if (r <= 0) return;
      ctx.beginPath();
      ctx.arc(x + w / 2, y + h / 2, r, 0, 2 * Math.PI);
      ctx.lineWidth = item.width;
      ctx.strokeStyle = rgba(item.alpha);
      ctx.stroke();
    } else if (item.shape === 3) {
      if (!(w > 0 && h > 0)) return;
      ctx.transform(w / 2, 0, 0, h / 2, x + w / 2, y + h / 2);
      const g = ctx.createRadialGradient(0, 0, 0, 0, 0, 1);
      g.addColorStop(0, rgba(item.alpha));
      g.addColorStop(1, rgba(0));
      ctx.fillStyle = g;
      ctx.beginPath();
      ctx.arc(0, 0, 1, 0, 2 * Math.PI);
      ctx.fill();
    }
  }

  // Draws a list letterboxed into w x h pixels; `get(id, bucket)` gives a bitmap entry or null. Returns how many
  // pictures were left out for want of any bitmap (or texts for want of the font).
  function compose(ctx, items, w, h, lb, visible, get) {
    let missing = 0;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, w, h);
    ctx.save();
    ctx.beginPath();
    ctx.rect(visible.x, visible.y, visible.w, visible.h);
    ctx.clip();
    const base = [lb.scale, 0, 0, lb.scale, lb.ox, lb.oy];
    for (const item of items) {
      if (item.shape) { drawShape(ctx, item, base, visible); continue; }
      const def = defs[item.id];
      if (!def) continue;
      const m = mul(base, item.m);
      if (item.text !== null) {
        if (!def.text) continue;
        if (lettersReady) drawText(ctx, def.text, item, m); else missing++;
        continue;
      }
      const bucket = bucketOf(lb.scale * item.rasterScale);
      const e = get(item.id, bucket);
      if (!e) { missing++; continue; }
      // drawing::texelPerPixel and copiedAt: unturned and within rules.snap pixels of its size, a bitmap is copied
      // one pixel per canvas pixel, centred on where it is drawn, on whole pixels; else it is resampled.
      const bw = e.bitmap.width, bh = e.bitmap.height, dw = m[0] * def.w, dh = m[3] * def.h;
      if (unturned(m) && Math.abs(dw - bw) < rules.snap && Math.abs(dh - bh) < rules.snap) {
        ctx.setTransform(1, 0, 0, 1, lround(m[0] * def.x + m[4] + (dw - bw) / 2),
          lround(m[3] * def.y + m[5] + (dh - bh) / 2));
        ctx.imageSmoothingEnabled = false;
      } else {
        const p = mul(m, [def.w / bw, 0, 0, def.h / bh, def.x, def.y]);
        ctx.setTransform(p[0], p[1], p[2], p[3], p[4], p[5]);
        ctx.imageSmoothingEnabled = true;
        ctx.imageSmoothingQuality = 'high';
      }
      ctx.globalAlpha = item.alpha >= 0.999 ? 1 : item.alpha;
      ctx.drawImage(e.bitmap, 0, 0);
    }
    ctx.restore();
    return missing;
  }

  let mainCtx = null;
  const onComplete = [];         // {after, resolve}: waiting for a whole frame drawn after draw number `after`
  let drawnSize = '';            // "WxH" of the canvas at the latest main draw
  let blankSize = '';            // "WxH" while the canvas shows only black at that size (as a new or resized one)

  // What a frame lacks, without drawing it (asking for the exact bitmaps as a draw does); -1 if it would draw
  // anything at all.
  function lacking(items, lb) {
    let missing = 0;
    for (const item of items) {
      const def = defs[item.id];
      if (!def) continue;
      if (item.text !== null) {
        if (def.text && !lettersReady) missing++; else if (def.text) return -1;
      } else if (lookup(item.id, bucketOf(lb.scale * item.rasterScale))) {
        return -1;
      } else {
        missing++;
      }
    }
    return missing;
  }

  return {
    rules(r) { rules = r; },
    registerPicture(id, url, x, y, w, h) { defs[id] = { url, x, y, w, h }; },
    registerText(id, style) { defs[id] = { text: style }; },
    setBudget(b) { budget = b; trim(); },
    // Decodes SVGs ahead of any raster (the first screen's, while the game loads): the page is idle meanwhile,
    // and a decode is the slow part of a picture's first raster.
    preload(urls) { for (const url of urls) svg(url).catch(() => {}); },
    // Text fields wait for `fonts` (a promise); if they cannot be had, the browser's own font is better than none.
    lettering(fonts) {
      lettersReady = false;
      letters = fonts
        .catch((e) => console.warn('sunken-temple: the game\'s font did not load, texts use another: ' + e))
        .then(() => { lettersReady = true; redraw = true; });
    },
    takeRedraw() { const r = redraw; redraw = false; return r; },
    drawMain(items, w, h, lb, visible) {
      const canvas = StWeb.canvas;
      if (!mainCtx) mainCtx = canvas.getContext('2d', { alpha: false });
      frame++;
      askedThisFrame.clear();
      // A frame with nothing ready to draw would paint the canvas black, as it is already (the boot screen, up for
      // a tick while its picture loads): copying that to the screen again costs a slow phone a frame's time.
      const size = canvas.width + 'x' + canvas.height;
      if (size !== drawnSize) blankSize = drawnSize = size;  // a canvas given a new size is cleared
      let missing = blankSize === size ? lacking(items, lb) : -1;
      if (missing < 0) {
        missing = compose(mainCtx, items, w, h, lb, visible, lookup);
        blankSize = '';
      }
      // A scale an animation has moved past is no longer worth drawing: only this frame's wishes stay urgent.
      // A wish the screens ahead still hold goes on as theirs.
      for (const [key, wish] of wanted) {
        if (!wish.urgent || askedThisFrame.has(key)) continue;
        if (prefetched.has(key)) wish.urgent = false; else wanted.delete(key);
      }
      review();
      presented++;
      complete = missing === 0;
      if (complete) {
        for (let i = onComplete.length - 1; i >= 0; i--) {
          if (onComplete[i].after < presented) { onComplete[i].resolve(); onComplete.splice(i, 1); }
        }
      }
    },
    // Resolves once a frame has been drawn with every picture in it (some maybe from a nearby scale): the latest
    // one, or with `next`, one drawn after this call (for a screen the game has only just changed to).
    whenComplete(next = false) {
      if (complete && !next) return Promise.resolve();
      return new Promise((resolve) => onComplete.push({ after: presented, resolve }));
    },
    prefetch(ids, scale) {
      const bucket = bucketOf(scale);
      for (const [key, w] of wanted) if (!w.urgent) wanted.delete(key);  // the old screens' wishes are stale
      const ahead = ids.filter((id) => defs[id] && !defs[id].text);
      prefetched = new Set(ahead.map((id) => keyOf(id, bucket)));
      for (const id of ahead) want(id, bucket, false);
      review();
    },
    // Screenshots of a script: the lists are kept as the script takes them and drawn afterwards.
    capture(name, items, w, h, lb, visible) { shots.push({ name, items, w, h, lb, visible }); },
    async renderShots() {
      const taken = shots.splice(0);
      await letters;
      const out = {};
      for (const s of taken) {
        // Exact bitmaps only, made for the shot (the cache's may be dropped while it waits).
        const own = new Map();
        await Promise.all(s.items.filter((i) => i.text === null && defs[i.id]).map(async (i) => {
          const bucket = bucketOf(s.lb.scale * i.rasterScale);
          const key = keyOf(i.id, bucket);
          if (own.has(key)) return;
          own.set(key, null);
          own.set(key, { bitmap: await rasterize(i.id, bucket), bucket });
        }));
        const c = new OffscreenCanvas(s.w, s.h);
        compose(c.getContext('2d', { alpha: false }), s.items, s.w, s.h, s.lb, s.visible,
          (id, bucket) => own.get(keyOf(id, bucket)));
        for (const e of own.values()) e.bitmap.close();
        const blob = await c.convertToBlob({ type: 'image/png' });
        out[s.name] = await new Promise((resolve, reject) => {
          const r = new FileReader();
          r.onload = () => resolve(r.result);
          r.onerror = () => reject(r.error);
          r.readAsDataURL(blob);
        });
      }
      return out;
    },
    stats() { return { bitmaps: cache.size, bitmapBytes: bytes, budget, queued: wanted.size + jobs.size, presented }; },
    get presented() { return presented; },
  };
})();
