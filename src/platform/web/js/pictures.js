// Drawing a display list on a 2D canvas context, as the desktop composites it: transforms, alpha, Lato text,
// shapes, letterbox. The bitmaps come from whoever draws (the page's cache, or a screenshot's own).
'use strict';
StWeb.compositing = (() => {
  const art = StWeb.art;
  // The page's Lato faces load beside the first screens; text fields are drawn once they are there, never in a
  // stand-in font.
  let letters = Promise.resolve();
  let lettersReady = true;

  const mul = (p, q) => [p[0] * q[0] + p[2] * q[1], p[1] * q[0] + p[3] * q[1], p[0] * q[2] + p[2] * q[3],
    p[1] * q[2] + p[3] * q[3], p[0] * q[4] + p[2] * q[5] + p[4], p[1] * q[4] + p[3] * q[5] + p[5]];
  const WEIGHTS = { normal: 400, bold: 700, black: 900 };
  const rules = art.rules, lround = art.lround;
  const unturned = (m) => Math.abs(m[1]) < 1e-9 && Math.abs(m[2]) < 1e-9 && m[0] > 0 && m[3] > 0;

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
  // pictures were left out for want of any bitmap (or texts for want of the font). `part` draws items [from, to)
  // only, over what the context holds (`clear: false`) or on black, within `clip` (canvas pixels: rectangles
  // {x, y, w, h}) if given; an item wholly outside them is not drawn at all (nor counted as missing).
  function compose(ctx, items, w, h, lb, visible, get, part = {}) {
    const { from = 0, to = items.length, clear = true, clip = null } = part;
    let missing = 0;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.save();
    if (clip) {
      ctx.beginPath();
      for (const r of clip) ctx.rect(r.x, r.y, r.w, r.h);
      ctx.clip();
    }
    if (clear) {
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, w, h);
    }
    ctx.beginPath();
    ctx.rect(visible.x, visible.y, visible.w, visible.h);
    ctx.clip();
    const base = [lb.scale, 0, 0, lb.scale, lb.ox, lb.oy];
    for (let i = from; i < to; i++) {
      const item = items[i];
      // Outside the clip an item is not drawn, but still asked for and counted as a drawing of it would be: what
      // it lacks stays wanted, and the frame is whole only once it has it.
      const away = clip && outside(bounds(item, lb), clip);
      if (item.shape) { if (!away) drawShape(ctx, item, base, visible); continue; }
      const def = art.defs[item.id];
      if (!def) continue;
      const m = mul(base, item.m);
      if (item.text !== null) {
        if (!def.text) continue;
        if (!lettersReady) missing++; else if (!away) drawText(ctx, def.text, item, m);
        continue;
      }
      const bucket = art.bucketOf(lb.scale * item.rasterScale);
      const e = get(item.id, bucket);
      if (!e) { missing++; continue; }
      if (away) continue;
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

  // The canvas pixels an item may touch, [x0, y0, x1, y1], or null where that is the whole canvas (a screen edge)
  // or unknown. A text is given its line's height around its box (it may run past it) and its shadow.
  function bounds(item, lb) {
    const base = [lb.scale, 0, 0, lb.scale, lb.ox, lb.oy];
    let m, r, pad = 2;
    if (item.shape) {
      if (item.shape === 4) return null;
      m = base;
      r = item.box;
      pad += item.width * lb.scale;
    } else {
      const def = art.defs[item.id];
      if (!def) return [0, 0, 0, 0];
      m = mul(base, item.m);
      const d = def.text || def;
      r = [d.x, d.y, d.w, d.h];
      if (def.text) r = [d.x - d.size, d.y - d.size, d.w + 2 * d.size + 2, d.h + 2 * d.size + 2];
    }
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (const [x, y] of [[r[0], r[1]], [r[0] + r[2], r[1]], [r[0], r[1] + r[3]], [r[0] + r[2], r[1] + r[3]]]) {
      const px = m[0] * x + m[2] * y + m[4], py = m[1] * x + m[3] * y + m[5];
      x0 = Math.min(x0, px); y0 = Math.min(y0, py); x1 = Math.max(x1, px); y1 = Math.max(y1, py);
    }
    if (!(x1 >= x0 && y1 >= y0)) return null;
    return [x0 - pad, y0 - pad, x1 + pad, y1 + pad];
  }

  // Whether canvas pixels [x0, y0, x1, y1] (null: all) miss every rectangle.
  function outside(r, rects) {
    if (!r) return false;
    for (const c of rects) if (r[0] < c.x + c.w && c.x < r[2] && r[1] < c.y + c.h && c.y < r[3]) return false;
    return true;
  }

  return {
    compose,
    bounds,
    // Text fields wait for `fonts` (a promise); if they cannot be had, the browser's own font is better than none.
    // `then` runs once they are there (or given up).
    lettering(fonts, then) {
      lettersReady = false;
      letters = fonts
        .catch((e) => console.warn('sunken-temple: the game\'s font did not load, texts use another: ' + e))
        .then(() => { lettersReady = true; then(); });
    },
    get lettersReady() { return lettersReady; },
    get letters() { return letters; },
  };
})();
