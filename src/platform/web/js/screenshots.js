// Screenshots of a script run in the page: the display lists are kept as the script takes them and drawn
// afterwards, each with exact bitmaps made for it (the cache's may be dropped while it waits), into PNG data URLs.
// A script may take many at a large size, so they are drawn one at a time into one canvas, and a bitmap the next
// one draws too (the HUD, the inventory, the same room again) is kept for it rather than made again: every raster
// of a picture decodes its SVG anew once the few kept decodes have moved on, and the browser frees a decoded SVG
// only when it next collects garbage.
'use strict';
StWeb.screenshots = (() => {
  const art = StWeb.art, comp = StWeb.compositing;
  const shots = [];              // {name, items, w, h, lb, visible} of the script being run

  // The exact bitmaps a shot draws: "id@bucket" -> {id, bucket}.
  function picturesOf(s) {
    const out = new Map();
    for (const i of s.items) {
      if (i.text !== null || !art.defs[i.id]) continue;
      const bucket = art.bucketOf(s.lb.scale * i.rasterScale);
      out.set(art.keyOf(i.id, bucket), { id: i.id, bucket });
    }
    return out;
  }

  // `own` holds the bitmaps made so far ("id@bucket" -> {bitmap, bucket}); those of this shot are added.
  async function render(s, pictures, own, canvas) {
    // Every raster settled before a failure is passed on, so that none lands in `own` after it is closed.
    const made = await Promise.allSettled([...pictures].filter(([key]) => !own.has(key)).map(async ([key, p]) => {
      own.set(key, { bitmap: await art.rasterize(p.id, p.bucket), bucket: p.bucket });
    }));
    const failed = made.find((m) => m.status === 'rejected');
    if (failed) throw failed.reason;
    canvas.width = s.w;            // also clears it and resets the context
    canvas.height = s.h;
    comp.compose(canvas.getContext('2d', { alpha: false }), s.items, s.w, s.h, s.lb, s.visible,
      (id, bucket) => own.get(art.keyOf(id, bucket)));
    const blob = await canvas.convertToBlob({ type: 'image/png' });
    return new Promise((resolve, reject) => {
      const r = new FileReader();
      r.onload = () => resolve(r.result);
      r.onerror = () => reject(r.error);
      r.readAsDataURL(blob);
    });
  }

  // Closes what `keep` does not name (all with no `keep`).
  function closeAll(own, keep = new Map()) {
    for (const [key, e] of own) {
      if (keep.has(key)) continue;
      own.delete(key);
      e.bitmap.close();
    }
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
        let pictures = picturesOf(taken[0]);
        for (let n = 0; n < taken.length; n++) {
          out[taken[n].name] = await render(taken[n], pictures, own, canvas);
          pictures = n + 1 < taken.length ? picturesOf(taken[n + 1]) : new Map();
          closeAll(own, pictures);
        }
      } finally {
        closeAll(own);
        canvas.width = canvas.height = 1;  // its pixels go now, not when the canvas is collected
      }
      return out;
    },
  };
})();
