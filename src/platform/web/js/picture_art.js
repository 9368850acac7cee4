// The pictures the game registered and how one bitmap of one is made: the SVG fetched, read by the browser in
// its turn, then drawn at the exact pixel size of its scale bucket (a large picture from its parts).
'use strict';
StWeb.art = (() => {
  const reading = StWeb.svgReading;
  const defs = [];               // id -> {url, x, y, w, h} for pictures, {text: style} for text fields
  const svgs = new Map();        // url -> {img, done, stop, promise of the decoded img}, oldest use first
  // Decoded SVGs kept for another scale or a screen seen again: each holds its document and the browser's own
  // rasters of it (all 378 of the game kept cost a phone's renderer about 90 MB more than 8 of them), so only a
  // few rooms' worth are kept.
  const KEEP_DECODED = 32;
  let resize = typeof createImageBitmap === 'function';  // until an engine refuses it

  // The drawing rules, twins of src/platform/drawing_rules.h: the wasm hands its numbers over as it starts
  // (`setRules`, from web_canvas.cpp); these defaults are the same, for the page's own tests, which run without it.
  const rules = { steps: 4096, minScale: 1 / 128, maxScale: 16, maxSide: 4096, snap: 1.5, shadowX: 2, shadowY: 2,
    shadowAlpha: 0.85 };
  const lround = (v) => Math.sign(v) * Math.round(Math.abs(v));  // as C++ rounds: halves away from zero
  const bucketOf = (scale) => lround(Math.min(Math.max(scale, rules.minScale), rules.maxScale) * rules.steps);
  const sizeOf = (def, bucket) => [
    Math.max(1, Math.min(rules.maxSide, lround(def.w * (bucket / rules.steps)))),
    Math.max(1, Math.min(rules.maxSide, lround(def.h * (bucket / rules.steps)))),
  ];
  const keyOf = (id, bucket) => id + '@' + bucket;

  // Large pictures are served cut into parts (tools/web/svg_parts.py), painted one over the other: whole URL ->
  // the parts' URLs, from the site's manifest.
  let parts = new Map();
  const partsOf = (url) => parts.get(url) || [url];

  // One SVG's image, fetched, then read in its turn: {img, done, stop, promise of the decoded img}.
  function load(url, stopped, urgent) {  // urgent(): whether a frame lacks it
    const img = new Image();
    img.decoding = 'async';
    img.dataset.src = url;  // its own name, for whoever looks (it is read from a blob: address)
    const decoded = (async () => {
      const blob = await Promise.race([fetch(url).then((r) => {
        if (!r.ok) throw new Error(url + ': ' + r.status);
        return r.blob();
      }), stopped]);
      await Promise.race([reading.turn(blob.size, urgent), stopped]);
      const address = URL.createObjectURL(blob.type ? blob : new Blob([blob], { type: 'image/svg+xml' }));
      const t0 = performance.now();
      img.src = address;
      try {
        await Promise.race([img.decode(), stopped]);
        reading.read(blob.size, performance.now() - t0);
      } finally {
        URL.revokeObjectURL(address);
      }
      return img;
    })();
    return { img, decoded };
  }

  // `urgent`: true, or a function telling whether it is (a raster made ahead may be wanted by a frame since).
  function svg(url, urgent = false) {
    const isUrgent = typeof urgent === 'function' ? urgent : () => urgent;
    let e = svgs.get(url);
    if (e) {
      if (!e.done) e.urgentBy.push(isUrgent);
      svgs.delete(url);  // to the newest end
      svgs.set(url, e);
      return e.promise;
    }
    // Dropping a decode settles it here: the image's own promise may never settle once its source is gone.
    let stop;
    const stopped = new Promise((resolve, reject) => { stop = reject; });
    stopped.catch(() => {});
    const urgentBy = [isUrgent];
    const { img, decoded } = load(url, stopped, () => urgentBy.some((f) => f()));
    e = { img, done: false, stop, urgentBy, promise: decoded.then((i) => { e.done = true; return i; }) };
    e.promise.catch(() => { if (svgs.get(url) === e) svgs.delete(url); });  // tried again next time it is wanted
    svgs.set(url, e);
    // The oldest decoded ones go (a decode under way is left to finish: something waits for it); a raster being
    // drawn from one holds its own reference.
    for (const [u, old] of svgs) {
      if (svgs.size <= KEEP_DECODED) break;
      if (old.done) svgs.delete(u);
    }
    return e.promise;
  }

  // A decode nothing waits for any more is stopped, so that it costs the page no more time.
  function dropDecode(url) {
    for (const u of partsOf(url)) {
      const e = svgs.get(u);
      if (!e || e.done) continue;
      svgs.delete(u);
      e.stop(Object.assign(new Error('no longer wanted'), { dropped: true }));
      e.img.src = '';
    }
  }

  const canvasOf = (w, h) => (typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h)
    : Object.assign(document.createElement('canvas'), { width: w, height: h }));
  const bitmapOf = (c) => (c.transferToImageBitmap ? c.transferToImageBitmap() : createImageBitmap(c));

  // The decoded image of one SVG, or null when the raster it is for is no longer wanted.
  async function decodedFor(url, stillWanted, urgent) {
    for (;;) {
      try {
        const img = await svg(url, urgent);
        return stillWanted() ? img : null;
      } catch (e) {
        if (!(e && e.dropped)) throw e;
        if (!stillWanted()) return null;  // else wanted again since (or by a screenshot): decoded afresh
      }
    }
  }

  // The browser draws the vector picture at the target size itself, so the bitmap is as sharp as the screen;
  // `createImageBitmap` with a target size does it as sharply as a canvas does, and in Chromium mostly off the
  // page's thread (a canvas' drawImage did it all there: a room background took a slow phone's thread 170 ms).
  // Where an engine refuses it, a canvas draws the picture instead.
  async function drawnAt(img, w, h) {
    if (resize) {
      try {
        return await createImageBitmap(img, { resizeWidth: w, resizeHeight: h, resizeQuality: 'high' });
      } catch (e) {
        resize = false;  // this engine draws no SVG so: the canvas from now on
      }
    }
    const c = canvasOf(w, h);
    c.getContext('2d').drawImage(img, 0, 0, w, h);
    return bitmapOf(c);
  }

  // One bitmap of picture `id` at a scale bucket. `stillWanted` is asked once each SVG is decoded (which may take
  // long on a busy page): a raster nobody wants any more is not drawn, and gives null. A cut picture's parts are
  // drawn each at the full size and painted in order onto one canvas, each in a turn of its own.
  async function rasterize(id, bucket, stillWanted = () => true, urgent = false) {
    const def = defs[id];
    const [w, h] = sizeOf(def, bucket);
    const urls = partsOf(def.url);
    if (urls.length === 1) {
      const img = await decodedFor(urls[0], stillWanted, urgent);
      return img && drawnAt(img, w, h);
    }
    // Every part asked for at once: their bytes arrive together, their reading takes its turns. Each part is drawn
    // while the one before is painted on (two at a time: each is as large as the whole).
    for (const u of urls) svg(u, urgent).catch(() => {});
    const drawn = (i) => decodedFor(urls[i], stillWanted, urgent).then((img) => img && drawnAt(img, w, h));
    const c = canvasOf(w, h);
    const g = c.getContext('2d');
    let next = drawn(0);
    for (let i = 0; i < urls.length; i++) {
      const part = await next;
      next = i + 1 < urls.length && part ? drawn(i + 1) : null;
      if (!part) return null;
      g.drawImage(part, 0, 0);
      part.close();
    }
    return bitmapOf(c);
  }

  return {
    defs,
    rules,
    setRules(r) { Object.assign(rules, r); },
    lround,
    bucketOf,
    sizeOf,
    keyOf,
    rasterize,
    dropDecode,
    preload(urls) { for (const url of urls) for (const u of partsOf(url)) svg(u).catch(() => {}); },
    setParts(map) { parts = new Map(Object.entries(map || {})); },
    registerPicture(id, url, x, y, w, h) { defs[id] = { url, x, y, w, h }; },
    registerText(id, style) { defs[id] = { text: style }; },
  };
})();
