// Which bitmaps are made, in which order, and which are kept: each picture rasterized at the exact scale bucket
// it is drawn at (StWeb.art), kept within a memory budget, made ahead for the screens a player can reach next and
// never on the frame path (a picture not ready is drawn from its nearest ready scale, or left out, and the frame
// is drawn again when it arrives).
'use strict';
StWeb.pictureQueue = (() => {
  const art = StWeb.art;
  const cache = new Map();       // "id@bucket" -> {bitmap, bytes, lastUse, drawn, id, bucket}
  const byId = new Map();        // id -> Set of buckets cached
  const wanted = new Map();      // "id@bucket" -> {id, bucket, urgent}: waiting to be rasterized
  const jobs = new Map();        // "id@bucket" -> {live, url}: being rasterized
  const askedThisFrame = new Set();  // what the latest main draw lacked
  let prefetched = new Set();    // what the latest prefetch asked for
  let bytes = 0;
  let budget = 96 << 20;
  let frame = 0;                 // draws so far; an entry used on the latest draw is never dropped
  let redraw = false;
  let arrivals = 0;              // bitmaps put in so far (a drawing made before one may lack it)
  let droppedUndrawn = 0;        // of them, dropped before any frame drew them (made for nothing)
  const MAX_RUNNING = 4;

  // What the device can spare for bitmaps: 32 MiB a gigabyte of its memory where the browser says how much it has
  // (Chromium rounds it), else as for a 4 GB phone: a 4 GB phone keeps the page's ten screens (three or four
  // thrash: the menu's own pictures and those made ahead then drop each other), a 1 GB one three.
  const deviceShare = () => (navigator.deviceMemory || 4) * (32 << 20);

  function put(id, bucket, bitmap) {
    const [w, h] = art.sizeOf(art.defs[id], bucket);
    const entry = { bitmap, bytes: w * h * 4, lastUse: frame, drawn: false, id, bucket };
    cache.set(art.keyOf(id, bucket), entry);
    if (!byId.has(id)) byId.set(id, new Set());
    byId.get(id).add(bucket);
    bytes += entry.bytes;
    arrivals++;
    trim();
  }

  // Least recently drawn first; what the latest frame drew stays. (Not what is out of reach first: a flicker's
  // scales, each drawn every few frames and none in the plan, would then be dropped and made again without end.)
  function trim() {
    if (bytes <= budget) return;
    const old = [...cache.values()].filter((e) => e.lastUse < frame).sort((a, b) => a.lastUse - b.lastUse);
    for (const e of old) {
      if (bytes <= budget) break;
      cache.delete(art.keyOf(e.id, e.bucket));
      byId.get(e.id).delete(e.bucket);
      bytes -= e.bytes;
      if (!e.drawn) droppedUndrawn++;
      e.bitmap.close();
    }
  }

  // What a frame needs now is made at once, a few at a time; what is made ahead waits until no frame's raster is
  // waiting or running and the page is idle, and goes one at a time. A raster starts in a task of its own, so
  // that the part of it the page's thread does never adds up with another's into a long task. A raster whose wish
  // is gone by the time its SVG is decoded (a screen shown for a tick, a scale an animation has moved past) is
  // not drawn.
  let idleAsked = false;
  let sliceAsked = false;
  const whenIdle = window.requestIdleCallback || ((f) => setTimeout(f, 16));
  const slice = new MessageChannel();
  slice.port1.onmessage = () => { sliceAsked = false; pump(); };
  const nextSlice = () => { if (!sliceAsked) { sliceAsked = true; slice.port2.postMessage(0); } };
  const live = (key) => askedThisFrame.has(key) || prefetched.has(key);
  function start(next) {
    const key = art.keyOf(next.id, next.bucket);
    wanted.delete(key);
    if (cache.has(key) || jobs.has(key)) return;
    const job = { live: true, url: art.defs[next.id].url, urgent: next.urgent };
    jobs.set(key, job);
    art.rasterize(next.id, next.bucket, () => job.live, () => job.urgent).then((bitmap) => {
      if (!bitmap) return;
      put(next.id, next.bucket, bitmap);
      // Drawn again only if the latest frame lacked it (or had it from another scale): one made ahead waits for
      // its screen, rather than costing the screen shown now a whole repaint.
      if (askedThisFrame.has(key)) redraw = true;
    }, (e) => console.warn('sunken-temple: cannot draw ' + job.url + ': ' + e))
      .finally(() => { jobs.delete(key); pump(); });
  }
  // After a draw or a prefetch: which rasters still have a wish, and the decodes only unwanted ones wait for.
  function review() {
    const needed = new Set();
    for (const [key, job] of jobs) { job.live = live(key); if (job.live) needed.add(job.url); }
    for (const w of wanted.values()) needed.add(art.defs[w.id].url);
    for (const job of jobs.values()) {
      if (!job.live && !needed.has(job.url)) art.dropDecode(job.url);
    }
  }
  function firstWish(urgent) {
    for (const w of wanted.values()) if (w.urgent === urgent) return w;
    return null;
  }
  function pump() {
    if (jobs.size >= MAX_RUNNING || !wanted.size) return;
    const next = firstWish(true);
    if (next) {
      start(next);
      nextSlice();
      return;
    }
    // Made ahead: one at a time, begun when the page is idle and nothing else is being made (three at once made no
    // room whole sooner, and brought more long tasks).
    if (jobs.size > 0 || idleAsked) return;
    idleAsked = true;
    whenIdle(() => {
      idleAsked = false;
      if (jobs.size === 0 && !firstWish(true)) { const w = firstWish(false); if (w) start(w); }
      nextSlice();
    }, { timeout: 250 });
  }

  function want(id, bucket, urgent) {
    const key = art.keyOf(id, bucket);
    if (cache.has(key)) return;
    const job = jobs.get(key);
    if (job) { job.live = true; job.urgent = job.urgent || urgent; return; }  // being made already
    const w = wanted.get(key);
    if (w) { w.urgent = w.urgent || urgent; return; }
    wanted.set(key, { id, bucket, urgent });
    nextSlice();
  }

  return {
    // The exact bitmap entry {bitmap, bucket}, else the nearest scale there is (asking for the exact one), else
    // null.
    lookup(id, bucket) {
      const exact = cache.get(art.keyOf(id, bucket));
      if (exact) { exact.lastUse = frame; exact.drawn = true; return exact; }
      askedThisFrame.add(art.keyOf(id, bucket));
      want(id, bucket, true);
      const have = byId.get(id);
      let best = null;
      // drawing::nearerBucket: the nearest, the smaller of two as near.
      const nearer = (b) => Math.abs(b - bucket) < Math.abs(best - bucket) ||
        (Math.abs(b - bucket) === Math.abs(best - bucket) && b < best);
      if (have) for (const b of have) if (best === null || nearer(b)) best = b;
      if (best === null) return null;
      const e = cache.get(art.keyOf(id, best));
      e.lastUse = frame;
      e.drawn = true;
      return e;
    },
    // Around a main draw: its wishes are the ones that count as urgent.
    beginFrame() { frame++; askedThisFrame.clear(); },
    endFrame() {
      // A scale an animation has moved past is no longer worth drawing: only this frame's wishes stay urgent.
      // A wish the screens ahead still hold goes on as theirs.
      for (const [key, wish] of wanted) {
        if (!wish.urgent || askedThisFrame.has(key)) continue;
        if (prefetched.has(key)) wish.urgent = false; else wanted.delete(key);
      }
      review();
    },
    prefetch(ids, scale) {
      const bucket = art.bucketOf(scale);
      for (const [key, w] of wanted) if (!w.urgent) wanted.delete(key);  // the old screens' wishes are stale
      const ahead = ids.filter((id) => art.defs[id] && !art.defs[id].text);
      prefetched = new Set(ahead.map((id) => art.keyOf(id, bucket)));
      for (const id of ahead) want(id, bucket, false);
      review();
    },
    // The page's wish (about ten screens of its canvas), within what the device can spare, but never under three
    // screens (the one shown and a crossfade's two).
    setBudget(b) { budget = Math.min(b, Math.max(deviceShare(), 0.3 * b)); trim(); },
    takeRedraw() { const r = redraw; redraw = false; return r; },
    askRedraw() { redraw = true; },
    get arrivals() { return arrivals; },
    stats() {
      return { bitmaps: cache.size, bitmapBytes: bytes, budget, queued: wanted.size + jobs.size, made: arrivals,
        droppedUndrawn };
    },
  };
})();
