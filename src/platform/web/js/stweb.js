// The page's half of the browser backend, one namespace the wasm calls into (see the EM_JS calls in ../*.cpp).
'use strict';
var StWeb = {
  module: null,   // the running wasm instance
  canvas: null,
  // A JS string copied into the wasm heap (of the player's module unless another is named); C++ frees it.
  toC(s, m = StWeb.module) {
    s = s == null ? '' : String(s);
    const n = m.lengthBytesUTF8(s) + 1;
    const p = m._malloc(n);
    m.stringToUTF8(s, p, n);
    return p;
  },
  // Takes a string the C++ side returned (malloc'd) and frees it.
  fromC(p, m = StWeb.module) {
    const s = m.UTF8ToString(p);
    m._free(p);
    return s;
  },
  // Display-list rows: id, world a b c d tx ty, alpha, raster scale, text address (0 for a picture). A shape's
  // row (an effect drawn by the page itself): minus its kind, box x y w h, width, 0, alpha, colour, 0.
  readRows(heap, ptr, count, text) {
    const items = new Array(count);
    const base = ptr >> 3;
    for (let i = 0; i < count; i++) {
      const r = base + i * 10;
      if (heap[r] < 0) {
        items[i] = {
          id: -1, shape: -heap[r], box: [heap[r + 1], heap[r + 2], heap[r + 3], heap[r + 4]], width: heap[r + 5],
          alpha: heap[r + 7], rgb: heap[r + 8], text: null,
        };
        continue;
      }
      items[i] = {
        id: heap[r], m: [heap[r + 1], heap[r + 2], heap[r + 3], heap[r + 4], heap[r + 5], heap[r + 6]],
        alpha: heap[r + 7], rasterScale: heap[r + 8],
        text: heap[r + 9] ? text(heap[r + 9]) : null,
      };
    }
    return items;
  },
  canvasWidth() { return StWeb.canvas ? StWeb.canvas.width : 1280; },
  canvasHeight() { return StWeb.canvas ? StWeb.canvas.height : 720; },
  booted(ok, message) { StWeb.onBooted && StWeb.onBooted(ok, message); },
};
