// Screenshots of a script run in the page: the display lists are kept as the script takes them and drawn
// afterwards, each with exact bitmaps made for it (the cache's may be dropped while it waits), into PNG data URLs.
'use strict';
StWeb.screenshots = (() => {
  const art = StWeb.art, comp = StWeb.compositing;
  const shots = [];              // {name, items, w, h, lb, visible} of the script being run

  async function render(s) {
    const own = new Map();
    await Promise.all(s.items.filter((i) => i.text === null && art.defs[i.id]).map(async (i) => {
      const bucket = art.bucketOf(s.lb.scale * i.rasterScale);
      const key = art.keyOf(i.id, bucket);
      if (own.has(key)) return;
      own.set(key, null);
      own.set(key, { bitmap: await art.rasterize(i.id, bucket), bucket });
    }));
    const c = new OffscreenCanvas(s.w, s.h);
    comp.compose(c.getContext('2d', { alpha: false }), s.items, s.w, s.h, s.lb, s.visible,
      (id, bucket) => own.get(art.keyOf(id, bucket)));
    for (const e of own.values()) e.bitmap.close();
    const blob = await c.convertToBlob({ type: 'image/png' });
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
      for (const s of taken) out[s.name] = await render(s);
      return out;
    },
  };
})();
