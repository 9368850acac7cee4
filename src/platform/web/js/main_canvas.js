// The page's own canvas: each frame the game hands over drawn with the cache's bitmaps, and as little of it as
// changed. Items that stay the same from frame to frame at the bottom of the list (a room's walls under its
// torches, the menu's sky and temple under its rain) are kept composited in an opaque layer; a frame copies that
// layer and draws the items above it, and, when only a small part of the canvas changed (a room's torches and
// fireflies), only within the rectangles where the items that changed were or are.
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
  // the same as the one before at the bottom (`same`).
  let last = null;
  // The layer below: {canvas, keys (the items in it, bottom up), setting, arrivals, letters, exact, missing}.
  let below = null;
  const counts = { whole: 0, clipped: 0, layersMade: 0 };  // draws of each kind, for the stats
  const MAX_RECTS = 12;          // a repaint's rectangles at most (each is a path the clip keeps)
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

  // The layer's canvas, kept (a slow phone's allocator and collector pay for every new one).
  let spare = null;
  function layerCanvas(w, h) {
    let c = spare;
    if (!c || c.width !== w || c.height !== h) {
      c = spare = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h)
        : Object.assign(document.createElement('canvas'), { width: w, height: h });
    }
    const g = c.getContext('2d', { alpha: false });
    g.setTransform(1, 0, 0, 1, 0, 0);
    return c;
  }

  // The layer of items [0, to) of the frame, on black as the canvas is.
  function makeLayer(f, to) {
    const c = layerCanvas(f.w, f.h);
    let exact = true;
    const get = (id, bucket) => {
      const e = queue.lookup(id, bucket);
      if (e && e.bucket !== bucket) exact = false;
      return e;
    };
    const missing = comp.compose(c.getContext('2d', { alpha: false }), f.items, f.w, f.h, f.lb, f.visible, get,
      { from: 0, to });
    counts.layersMade++;
    return { canvas: c, keys: f.keys.slice(0, to), setting: f.setting, arrivals: queue.arrivals,
      letters: comp.lettersReady, exact: exact && missing === 0, missing };
  }

  // Whether the layer still shows the frame's bottom items as they would be drawn now (no better bitmap or the
  // fonts since).
  function holds(layer, f) {
    if (!layer || layer.setting !== f.setting || layer.keys.length > f.keys.length) return false;
    if (!layer.exact && (layer.arrivals !== queue.arrivals || layer.letters !== comp.lettersReady)) return false;
    for (let i = 0; i < layer.keys.length; i++) if (layer.keys[i] !== f.keys[i]) return false;
    return true;
  }

  // Where frame `f` differs from `old` above their first `from` items, as whole-pixel rectangles {x, y, w, h}
  // within the canvas, at most MAX_RECTS of them; null where that is unknown or the whole canvas. Where both lists
  // hold as many items there, only the items whose keys differ count (each where it was and where it is); else
  // every item of both.
  function changedRects(f, old, from) {
    const boxes = [];
    const add = (frame, i) => {
      const r = comp.bounds(frame.items[i], frame.lb);
      if (!r) return false;
      const x0 = Math.max(0, Math.floor(r[0])), y0 = Math.max(0, Math.floor(r[1]));
      const x1 = Math.min(f.w, Math.ceil(r[2])), y1 = Math.min(f.h, Math.ceil(r[3]));
      if (x1 > x0 && y1 > y0) boxes.push([x0, y0, x1, y1]);
      return true;
    };
    const n = f.items.length, m = old.items.length;
    if (n === m) {
      for (let i = from; i < n; i++) {
        if (f.keys[i] !== old.keys[i] && (!add(f, i) || !add(old, i))) return null;
      }
    } else {
      for (let i = from; i < n; i++) if (!add(f, i)) return null;
      for (let i = from; i < m; i++) if (!add(old, i)) return null;
    }
    return mergeBoxes(boxes).map(([x0, y0, x1, y1]) => ({ x: x0, y: y0, w: x1 - x0, h: y1 - y0 }));
  }

  // Boxes [x0, y0, x1, y1] joined where they overlap, then, while there are too many, the two whose joint box
  // adds the least area: what is left covers every pixel of them, each pixel once.
  function mergeBoxes(boxes) {
    const area = (b) => (b[2] - b[0]) * (b[3] - b[1]);
    const join = (a, b) => [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
    const meet = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    const out = [];
    for (let b of boxes) {
      // A joined box may now meet boxes kept before it: join until it meets none.
      for (let i = 0; i < out.length;) {
        if (meet(out[i], b)) { b = join(out[i], b); out.splice(i, 1); i = 0; } else i++;
      }
      out.push(b);
    }
    while (out.length > MAX_RECTS) {
      let best = null;
      for (let i = 0; i < out.length; i++) {
        for (let j = i + 1; j < out.length; j++) {
          const cost = area(join(out[i], out[j])) - area(out[i]) - area(out[j]);
          if (!best || cost < best.cost) best = { i, j, cost };
        }
      }
      let b = join(out[best.i], out[best.j]);
      out.splice(best.j, 1);
      out.splice(best.i, 1);
      for (let i = 0; i < out.length;) {
        if (meet(out[i], b)) { b = join(out[i], b); out.splice(i, 1); i = 0; } else i++;
      }
      out.push(b);
    }
    return out;
  }

  // Draws frame `f`; returns how many pictures it lacked.
  function paint(f) {
    const n = f.items.length;
    let same = 0;
    const prev = last && last.setting === f.setting ? last : null;
    if (prev) {
      const m = Math.min(n, prev.keys.length);
      while (same < m && f.keys[same] === prev.keys[same]) same++;
    }
    f.same = same;
    f.arrivals = queue.arrivals;
    // The layer is made of what stayed the same at the bottom over the latest two frames, and kept while it does;
    // made again larger once more stays (the menu's sky and temple again, after a flash of lightning between
    // them); only once the frame before had all its pictures (a screen whose pictures are still arriving would
    // remake it with each).
    if (!(below && below.keys.length <= same && holds(below, f))) below = null;
    const settled = prev && prev.missing === 0;
    const stable = settled && same < n ? Math.min(same, prev.same) : 0;
    let fresh = false;
    if (stable > (below ? below.keys.length : 0)) { below = makeLayer(f, stable); fresh = true; }
    const low = below ? below.keys.length : 0;
    // The layer's pictures are drawn on every frame, though from the layer: the cache keeps them as drawn (the
    // layer is made again from them after a flash between them).
    for (let i = 0; i < low; i++) {
      const item = f.items[i];
      if (!item.shape && item.text === null && art.defs[item.id])
        queue.lookup(item.id, art.bucketOf(f.lb.scale * item.rasterScale));
    }
    // The rest of the canvas shows the frame before, drawn from the same bitmaps, unless the layer was made anew
    // or a bitmap came since. Repainting a part costs about what drawing that part of every item does: worth it
    // where what changed covers a small part of the canvas.
    let rects = !fresh && prev && prev.arrivals === f.arrivals ? changedRects(f, prev, low) : null;
    if (rects && rects.reduce((a, r) => a + r.w * r.h, 0) > 0.4 * f.w * f.h) rects = null;
    if (rects && rects.length === 0) return prev.missing;
    if (rects) counts.clipped++; else counts.whole++;
    if (!below) return comp.compose(ctx, f.items, f.w, f.h, f.lb, f.visible, queue.lookup, { clip: rects });
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    if (rects) {
      ctx.beginPath();
      for (const r of rects) ctx.rect(r.x, r.y, r.w, r.h);
      ctx.clip();
    }
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(below.canvas, 0, 0);
    const missing = comp.compose(ctx, f.items, f.w, f.h, f.lb, f.visible, queue.lookup,
      { from: low, clear: false, clip: rects });
    ctx.restore();
    return missing + below.missing;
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
    stats() { return { layers: below ? 1 : 0, draws: { ...counts } }; },
  };
})();
