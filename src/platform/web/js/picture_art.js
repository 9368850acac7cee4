// The pictures the game registered and how one bitmap of one is made: the SVG decoded by the browser, then drawn at
// the exact pixel size of its scale bucket. `createImageBitmap` with a target size draws the vector picture at
// that size as sharply as a canvas does, and in Chromium most of the work leaves the page's thread (a canvas'
// `transferToImageBitmap` did it all there: a room background took a slow phone's thread 170 ms); where an
// engine refuses it, a canvas draws the picture instead.
'use strict';
StWeb.art = (() => {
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

  function svg(url) {
    let e = svgs.get(url);
    if (e) {
      svgs.delete(url);  // to the newest end
      svgs.set(url, e);
      return e.promise;
    }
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

  function onCanvas(img, w, h) {
    const c = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h)
      : Object.assign(document.createElement('canvas'), { width: w, height: h });
    c.getContext('2d').drawImage(img, 0, 0, w, h);
    return c.transferToImageBitmap ? c.transferToImageBitmap() : createImageBitmap(c);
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
    if (resize) {
      try {
        return await createImageBitmap(img, { resizeWidth: w, resizeHeight: h, resizeQuality: 'high' });
      } catch (e) {
        resize = false;  // this engine draws no SVG so: the canvas from now on
      }
    }
    return onCanvas(img, w, h);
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
    preload(urls) { for (const url of urls) svg(url).catch(() => {}); },
    registerPicture(id, url, x, y, w, h) { defs[id] = { url, x, y, w, h }; },
    registerText(id, style) { defs[id] = { text: style }; },
  };
})();
