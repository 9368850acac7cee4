// The page's own canvas: each frame the game hands over drawn with the cache's bitmaps, and as little of it as
// changed. Items that stay the same from frame to frame at the bottom of the list (a room's walls under its
// torches, the menu under its rain) are kept composited in a layer below, those at the top (buttons, the HUD) in
// a transparent layer above; a frame then draws the layers and only the items between them, and only within the
// rectangle where those items were or are, when that is a small part of the canvas.
'use strict';
StWeb.mainCanvas = (() => {
  const queue = StWeb.pictureQueue, comp = StWeb.compositing, art = StWeb.art;
  let ctx = null;
  let presented = 0;
  let complete = false;          // the latest main draw had a bitmap for every picture
  const onComplete = [];         // {after, resolve}: waiting for a whole frame drawn after draw number `after`
  let drawnSize = '';            // "WxH" of the canvas at the latest main draw
  let blankSize = '';            // "WxH" while the canvas shows only black at that size (as a new or resized one)
  // The latest frame drawn whole on the canvas: its setting, its items and their keys, how far its list stayed
  // the same as the one before at the bottom (`same`) and the top (`sameTop`).
  let last = null;
  // The layers: {canvas, keys (the items in it, bottom up), setting, arrivals, letters, exact}.
  let below = null, above = null;
  const counts = { whole: 0, clipped: 0, layersMade: 0 };  // draws of each kind, for the stats

  const itemKey = (it) => (it.shape
    ? 's' + it.shape + ',' + it.box.join(',') + ',' + it.width + ',' + it.alpha + ',' + it.rgb
    : it.id + ',' + it.m.join(',') + ',' + it.alpha + ',' + it.rasterScale + ',' + it.text);

  // What a frame lacks, without drawing it (asking for the exact bitmaps as a draw does); -1 if it would draw
  // anything at all.
  function lacking(items, lb) {
    let missing = 0;
    for (const item of items) {
      const def = art.defs[item.id];
      if (!def) continue;
      if (item.text !== null) {
        if (def.text && !comp.lettersReady) missing++; else if (def.text) return -1;
      } else if (queue.lookup(item.id, art.bucketOf(lb.scale * item.rasterScale))) {
        return -1;
      } else {
        missing++;
      }
    }
    return missing;
  }

  // Two canvases for the layers, kept (a slow phone's allocator and collector pay for every new one).
  const spare = { true: null, false: null };
  function layerCanvas(w, h, opaque) {
    let c = spare[opaque];
    if (!c || c.width !== w || c.height !== h) {
      c = spare[opaque] = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h)
        : Object.assign(document.createElement('canvas'), { width: w, height: h });
    }
    const g = c.getContext('2d', { alpha: !opaque });
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.clearRect(0, 0, w, h);
    return c;
  }

  // A layer of items [from, to) of the frame; `opaque` for the bottom one (on black, as the canvas is). `area`:
  // the pixels its items may touch (null: all).
  function makeLayer(f, from, to, opaque) {
    const c = layerCanvas(f.w, f.h, opaque);
    let exact = true;
    const get = (id, bucket) => {
      const e = queue.lookup(id, bucket);
      if (e && e.bucket !== bucket) exact = false;
      return e;
    };
    const missing = comp.compose(c.getContext('2d', { alpha: !opaque }), f.items, f.w, f.h, f.lb, f.visible, get,
      { from, to, clear: opaque });
    const area = opaque ? null : changedArea(f, from, to, f, 0, 0);
    return { canvas: c, keys: f.keys.slice(from, to), setting: f.setting, arrivals: queue.arrivals,
      letters: comp.lettersReady, exact: exact && missing === 0, missing, area };
  }

  // Whether a layer still shows these items as they would be drawn now (no better bitmap or the fonts since).
  function holds(layer, f, from) {
    if (!layer || layer.setting !== f.setting) return false;
    if (!layer.exact && (layer.arrivals !== queue.arrivals || layer.letters !== comp.lettersReady)) return false;
    for (let i = 0; i < layer.keys.length; i++) if (layer.keys[i] !== f.keys[from + i]) return false;
    return true;
  }

  // The union of the canvas pixels of items [from, to) of both frames, as a whole-pixel rectangle; null for all.
  function changedArea(f, from, to, old, oldFrom, oldTo) {
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    const add = (frame, a, b) => {
      for (let i = a; i < b; i++) {
        const r = comp.bounds(frame.items[i], frame.lb);
        if (!r) return false;
        x0 = Math.min(x0, r[0]); y0 = Math.min(y0, r[1]); x1 = Math.max(x1, r[2]); y1 = Math.max(y1, r[3]);
      }
      return true;
    };
    if (!add(f, from, to) || !add(old, oldFrom, oldTo)) return null;
    if (x1 < x0) return { x: 0, y: 0, w: 0, h: 0 };
    x0 = Math.max(0, Math.floor(x0)); y0 = Math.max(0, Math.floor(y0));
    x1 = Math.min(f.w, Math.ceil(x1)); y1 = Math.min(f.h, Math.ceil(y1));
    return { x: x0, y: y0, w: Math.max(0, x1 - x0), h: Math.max(0, y1 - y0) };
  }

  // Draws frame `f`; returns how many pictures it lacked.
  function paint(f) {
    const n = f.items.length;
    let same = 0, sameTop = 0;
    const prev = last && last.setting === f.setting ? last : null;
    if (prev) {
      const m = Math.min(n, prev.keys.length);
      while (same < m && f.keys[same] === prev.keys[same]) same++;
      while (sameTop < m - same && f.keys[n - 1 - sameTop] === prev.keys[prev.keys.length - 1 - sameTop]) sameTop++;
    }
    f.same = same;
    f.sameTop = sameTop;
    f.arrivals = queue.arrivals;
    // A layer is made of what stayed the same over the latest two frames, and kept while it does; only once the
    // frame before had all its pictures (a screen whose pictures are still arriving would remake its layers with
    // each).
    if (!(below && below.keys.length <= same && holds(below, f, 0))) below = null;
    if (!(above && above.keys.length <= sameTop && holds(above, f, n - above.keys.length))) above = null;
    const settled = prev && prev.missing === 0;
    const low = below ? below.keys.length : settled && same < n ? Math.min(same, prev.same) : 0;
    const high = above ? above.keys.length : settled && sameTop < n ? Math.min(sameTop, prev.sameTop) : 0;
    const from = low, to = n - high;
    // Where the items between the layers were or are. Copying the layers costs about what drawing their items
    // does: worth it only where that spares repainting most of the canvas (a room's torches), not where what
    // moves covers it (the menu's rain over the whole screen).
    const area = prev && (low || high) ? changedArea(f, from, to, prev, from, prev.items.length - high) : null;
    if (!area || area.w * area.h > 0.4 * f.w * f.h) {
      counts.whole++;
      return comp.compose(ctx, f.items, f.w, f.h, f.lb, f.visible, queue.lookup);
    }
    let fresh = false;
    if (!below && low) { below = makeLayer(f, 0, low, true); fresh = true; counts.layersMade++; }
    if (!above && high) { above = makeLayer(f, n - high, n, false); fresh = true; counts.layersMade++; }
    // The rest of the canvas shows the frame before, drawn from the same bitmaps, unless a layer was made anew or
    // a bitmap came since: then the layers are copied whole.
    const clip = !fresh && prev.arrivals === f.arrivals ? area : null;
    if (clip && (clip.w === 0 || clip.h === 0)) return prev.missing;
    counts.clipped++;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    if (clip) {
      ctx.beginPath();
      ctx.rect(clip.x, clip.y, clip.w, clip.h);
      ctx.clip();
    }
    ctx.imageSmoothingEnabled = false;
    if (below) ctx.drawImage(below.canvas, 0, 0);
    const missing = comp.compose(ctx, f.items, f.w, f.h, f.lb, f.visible, queue.lookup,
      { from, to, clear: !below, clip });
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.imageSmoothingEnabled = false;
    const a = above && above.area;
    if (a && a.w > 0 && a.h > 0) ctx.drawImage(above.canvas, a.x, a.y, a.w, a.h, a.x, a.y, a.w, a.h);
    else if (above && !a) ctx.drawImage(above.canvas, 0, 0);
    ctx.restore();
    return missing + (below ? below.missing : 0) + (above ? above.missing : 0);
  }

  return {
    draw(items, w, h, lb, visible) {
      const canvas = StWeb.canvas;
      if (!ctx) ctx = canvas.getContext('2d', { alpha: false });
      queue.beginFrame();
      // A frame with nothing ready to draw would paint the canvas black, as it is already (the boot screen, up for
      // a tick while its picture loads): copying that to the screen again costs a slow phone a frame's time.
      const size = canvas.width + 'x' + canvas.height;
      if (size !== drawnSize) { blankSize = drawnSize = size; last = null; }  // a canvas given a new size is cleared
      let missing = blankSize === size ? lacking(items, lb) : -1;
      if (missing < 0) {
        const f = { items, w, h, lb, visible, keys: items.map(itemKey),
          setting: [w, h, lb.scale, lb.ox, lb.oy, visible.x, visible.y, visible.w, visible.h].join(',') };
        missing = f.missing = paint(f);
        last = f;
        blankSize = '';
      } else {
        last = null;
      }
      queue.endFrame();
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
    get presented() { return presented; },
    stats() { return { layers: (below ? 1 : 0) + (above ? 1 : 0), draws: { ...counts } }; },
  };
})();
