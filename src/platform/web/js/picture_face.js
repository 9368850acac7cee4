// The one face of the page's pictures that the game (web_canvas.cpp) and the page's other scripts call: each
// call handed to the file whose job it is.
'use strict';
StWeb.pictures = (() => {
  const art = StWeb.art, queue = StWeb.pictureQueue, comp = StWeb.compositing, main = StWeb.mainCanvas;
  return {
    rules: art.setRules,
    registerPicture: art.registerPicture,
    registerText: art.registerText,
    setBudget: queue.setBudget,
    // Decodes SVGs ahead of any raster (the first screen's, while the game loads): the page is idle meanwhile,
    // and a decode is the slow part of a picture's first raster.
    preload: art.preload,
    setParts: art.setParts,
    lettering(fonts) { comp.lettering(fonts, queue.askRedraw); },
    takeRedraw: queue.takeRedraw,
    drawMain: main.draw,
    whenComplete: main.whenComplete,
    prefetch: queue.prefetch,
    capture: StWeb.screenshots.capture,
    renderShots: StWeb.screenshots.renderAll,
    stats() { return { ...queue.stats(), ...main.stats(), presented: main.presented }; },
    get presented() { return main.presented; },
  };
})();
