// Screenshots of a script run in the page: the display lists are kept as the script takes them and drawn
// afterwards, each with exact bitmaps made for it (the cache's may be dropped while it waits), into PNG data URLs.
// A script may take many at a large size, and one shot may draw a great many pictures (a crossfade shows the frame
// before, which may itself be a crossfade), so the shots are drawn one at a time into one canvas, each in runs of
// its items whose new bitmaps stay within RUN_BYTES; a bitmap is closed once the rest of its shot does not draw it,
// unless the next shot does and KEEP_BYTES hold it (the HUD, the inventory, the same room again are kept for it
// rather than made again: each raster decodes its SVG anew once the few kept decodes have moved on, and the
// browser frees a decoded SVG only when it next collects garbage; 21 shots of crossfades at 2532x1170, each
// showing every room before it, peaked at 1.1 GB with every bitmap made anew, 0.85 with all kept for the next
// shot, 0.63 so).
'use strict';
StWeb.screenshots = (() => {
  const art = StWeb.art, comp = StWeb.compositing;
  const shots = [];              // {name, items, w, h, lb, visible} of the script being run
  const RUN_BYTES = 64 << 20;    // about five screens at 2532x1170
  const KEEP_BYTES = 160 << 20;  // about thirteen

  // Each item's exact bitmap as {key, id, bucket, bytes}, or null for a text, a shape or a picture not registered.
  function picturesOf(s) {
    return s.items.map((i) => {
      if (i.text !== null || i.shape || !art.defs[i.id]) return null;
      const bucket = art.bucketOf(s.lb.scale * i.rasterScale);
      const [w, h] = art.sizeOf(art.defs[i.id], bucket);
      return { key: art.keyOf(i.id, bucket), id: i.id, bucket, bytes: w * h * 4 };
    });
  }

  // Items [from, to) in runs: a run ends before the item whose new bitmap would take it over RUN_BYTES.
  function runsOf(pictures, own) {
    const runs = [];
    let from = 0, bytes = 0, fresh = new Set();
    pictures.forEach((p, n) => {
      if (!p || own.has(p.key) || fresh.has(p.key)) return;
      if (fresh.size && bytes + p.bytes > RUN_BYTES) {
        runs.push([from, n]);
        from = n;
        bytes = 0;
        fresh = new Set();
      }
      fresh.add(p.key);
      bytes += p.bytes;
    });
    runs.push([from, pictures.length]);
    return runs;
  }

  // Closes the bitmaps in `own` that `needed` does not name, and of those only `wished` names, as many as keep the
  // rest within KEEP_BYTES.
  function closeAll(own, needed = new Set(), wished = new Set()) {
    let bytes = 0;
    for (const [key, e] of own) {
      if (needed.has(key) || (wished.has(key) && bytes + e.bytes <= KEEP_BYTES)) {
        bytes += e.bytes;
        continue;
      }
      own.delete(key);
      e.bitmap.close();
    }
  }

  // `own` holds the bitmaps made so far ("id@bucket" -> {bitmap, bucket}); `next` names those the next shot draws.
  async function render(s, own, canvas, next) {
    const pictures = picturesOf(s);
    canvas.width = s.w;            // also clears it and resets the context
    canvas.height = s.h;
    const ctx = canvas.getContext('2d', { alpha: false });
    for (const [from, to] of runsOf(pictures, own)) {
      const wanted = new Map();
      for (const p of pictures.slice(from, to)) if (p && !own.has(p.key)) wanted.set(p.key, p);
      // Every raster settled before a failure is passed on, so that none lands in `own` after it is closed.
      const made = await Promise.allSettled([...wanted.values()].map(async (p) => {
        own.set(p.key, { bitmap: await art.rasterize(p.id, p.bucket), bucket: p.bucket, bytes: p.bytes });
      }));
      const failed = made.find((m) => m.status === 'rejected');
      if (failed) throw failed.reason;
      comp.compose(ctx, s.items, s.w, s.h, s.lb, s.visible, (id, bucket) => own.get(art.keyOf(id, bucket)),
        { from, to, clear: from === 0 });
      const later = new Set();
      for (const p of pictures.slice(to)) if (p) later.add(p.key);
      closeAll(own, later, next);
    }
    const blob = await canvas.convertToBlob({ type: 'image/png' });
    return new Promise((resolve, reject) => {
      const r = new FileReader();
      r.onload = () => resolve(r.result);
      r.onerror = () => reject(r.error);
      r.readAsDataURL(blob);
    });
  }

  return {
    capture(name, items, w, h, lb, visible) { shots.push({ name, items, w, h, lb, visible }); },
    async renderAll() {
      const taken = shots.splice(0);
      await comp.letters;
      const out = {};
      if (!taken.length) return out;
      const own = new Map();
      const canvas = new OffscreenCanvas(1, 1);
      try {
        for (let n = 0; n < taken.length; n++) {
          const next = new Set(n + 1 < taken.length ? picturesOf(taken[n + 1]).filter(Boolean).map((p) => p.key) : []);
          out[taken[n].name] = await render(taken[n], own, canvas, next);
        }
      } finally {
        closeAll(own);
        canvas.width = canvas.height = 1;  // its pixels go now, not when the canvas is collected
      }
      return out;
    },
  };
})();
