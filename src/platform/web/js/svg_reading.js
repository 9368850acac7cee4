// When the page may read an SVG. A browser reads one (parses, styles and lays out every element) in one go on the
// page's own thread as its image loads; a few large ones in a row hold the page past a frame. So each reading
// waits for its turn: one at a time, and no more in a frame than about READ_MS of the page's time, as the time
// SVGs took to read so far foretells (a part of a cut picture, 40 KB, takes a slow phone about 25 ms, a desktop
// 5). A reading a frame lacks goes before one made ahead.
'use strict';
StWeb.svgReading = (() => {
  const READ_MS = 30;
  let msPerByte = 25 / (40 << 10);  // until readings measure it
  let spent = 0;                    // foretold ms of the readings let in since the latest frame
  let frameAsked = false;
  const waiting = [];               // {bytes, urgent(), resolve}, in the order asked

  const nextFrame = (then) => {
    // Hidden pages get no animation frames: a while then does instead.
    let done = false;
    const once = () => { if (!done) { done = true; then(); } };
    const t = setTimeout(once, 100);
    requestAnimationFrame(() => setTimeout(() => { clearTimeout(t); once(); }, 0));
  };

  function letIn() {
    while (waiting.length) {
      let i = waiting.findIndex((w) => w.urgent());
      if (i < 0) i = 0;
      const cost = waiting[i].bytes * msPerByte;
      if (spent > 0 && spent + cost > READ_MS) {
        if (!frameAsked) {
          frameAsked = true;
          nextFrame(() => { frameAsked = false; spent = 0; letIn(); });
        }
        return;
      }
      spent += cost;
      waiting.splice(i, 1)[0].resolve();
    }
  }

  return {
    // Resolves when an SVG of `bytes` may be read; `urgent()` tells whether a frame lacks it.
    turn(bytes, urgent) {
      return new Promise((resolve) => { waiting.push({ bytes, urgent, resolve }); letIn(); });
    },
    // A reading done: `ms` from its start to its image decoded (an upper bound of its own time, which includes
    // whatever else ran meanwhile). Small ones are mostly fixed costs and tell little of the rate.
    read(bytes, ms) {
      if (bytes >= 8 << 10 && ms > 0) msPerByte = 0.7 * msPerByte + 0.3 * (ms / bytes);
    },
    stats() { return { msPerKB: msPerByte * 1024, waiting: waiting.length }; },
  };
})();
