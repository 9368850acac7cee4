// The page around the stage: one finger's pointer events into the game through the letterbox, the canvas kept
// at the screen's device pixels, the lost-foreground notice, the browser's own gestures and menus held off, the
// portrait card, and the small saves panel (export / import, whether the browser keeps the saves, full screen,
// vibration) behind a gear in a corner outside the stage.
'use strict';
StWeb.page = (() => {
  let stage = { width: 1280, height: 720 };
  let active = null;  // the one pointer the game follows

  function send(kind, e) {
    if (!StWeb.module) return;
    const c = StWeb.canvas, r = c.getBoundingClientRect();
    const x = (e.clientX - r.left) * c.width / Math.max(r.width, 1);
    const y = (e.clientY - r.top) * c.height / Math.max(r.height, 1);
    StWeb.module._st_pointer(kind, x, y);
  }

  function wireInput(c) {
    c.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      // The save menu is open: a touch beside it closes it and does nothing in the game.
      if (!document.getElementById('menu').hidden) { setMenu(false); return; }
      if (active !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
      active = e.pointerId;
      try { c.setPointerCapture(e.pointerId); } catch (err) { /* released already */ }
      send(0, e);
    });
    c.addEventListener('pointermove', (e) => {
      if (e.pointerId === active || (active === null && e.pointerType === 'mouse')) send(1, e);
    });
    c.addEventListener('pointerup', (e) => {
      if (e.pointerId !== active) return;
      active = null;
      send(2, e);
    });
    // The system took the touch (a gesture, a call): let go far off the stage, so it counts as no click.
    c.addEventListener('pointercancel', (e) => {
      if (e.pointerId !== active) return;
      active = null;
      if (StWeb.module) StWeb.module._st_pointer(2, -1e6, -1e6);
    });
    for (const type of ['contextmenu', 'selectstart', 'dragstart', 'dblclick', 'gesturestart']) {
      document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
    }
    // A second finger must not pinch-zoom the page either.
    document.addEventListener('touchmove', (e) => { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });
  }

  // Where the stage sits in the canvas, in CSS pixels (as the game's letterbox places it).
  function stageBox() {
    const r = StWeb.canvas.getBoundingClientRect();
    const s = Math.min(r.width / stage.width, r.height / stage.height);
    return { x: r.left + (r.width - stage.width * s) / 2, y: r.top + (r.height - stage.height * s) / 2,
      w: stage.width * s, h: stage.height * s, r };
  }

  const GEAR_SIZE = 48;  // CSS pixels, as app.css draws it: a fingertip's width and more
  let turnCardPutAway = false;  // "Play upright" pressed while the phone stands upright

  // The gear sits in a bar beside or above the stage when there is room, never over the game's controls.
  function placeGear() {
    const gear = document.getElementById('gear');
    if (!gear) return;
    const b = stageBox(), size = GEAR_SIZE;
    let left, top;
    if (b.x - b.r.left >= size + 8) { left = b.r.left + (b.x - b.r.left - size) / 2; top = b.r.top + 8; }
    else if (b.y - b.r.top >= size + 8) { left = b.r.left + 8; top = b.r.top + (b.y - b.r.top - size) / 2; }
    else if (b.r.bottom - (b.y + b.h) >= size + 8) { left = b.r.left + 8; top = b.y + b.h + 4; }
    else { left = b.r.left + 2; top = b.r.top + 2; }  // the stage's top-left corner, where no control stands
    gear.style.left = left + 'px';
    gear.style.top = top + 'px';
    gear.classList.toggle('over-stage', !(b.x - b.r.left >= size + 8 || b.y - b.r.top >= size + 8 ||
      b.r.bottom - (b.y + b.h) >= size + 8));
    const portrait = window.innerHeight > window.innerWidth;
    document.body.classList.toggle('portrait', portrait);
    // Back in landscape, the card comes again the next time the phone stands upright.
    if (!portrait) turnCardPutAway = false;
    const card = document.getElementById('turn-card');
    if (card) card.hidden = turnCardPutAway;
  }

  const MAX_PIXEL_RATIO = 2;

  function resize(entry) {
    const c = StWeb.canvas;
    let w, h;
    // At most two canvas pixels to a CSS pixel: a phone of three (most of them now) would give the game 2.25
    // times the pixels to draw, hold and copy every frame for a sharpness nobody sees at arm's length; a slow
    // phone's frame time and memory go with the pixel count.
    const r = c.getBoundingClientRect(), dpr = Math.min(MAX_PIXEL_RATIO, window.devicePixelRatio || 1);
    w = Math.round(r.width * dpr); h = Math.round(r.height * dpr);
    // The exact device pixels where the browser reports them; some report CSS pixels there under emulated
    // pixel ratios, which would leave the game blurred after a rotation: trust them only when they agree.
    const box = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (box && Math.abs(box.inlineSize - w) <= 2 && Math.abs(box.blockSize - h) <= 2) { w = box.inlineSize; h = box.blockSize; }
    w = Math.max(1, w); h = Math.max(1, h);
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
    // About ten screens of bitmaps at this size (the screen shown and those reachable next), within what a
    // phone can spare.
    StWeb.pictures.setBudget(Math.min(120 << 20, Math.max(48 << 20, 10 * w * h * 4)));
    if (StWeb.module) StWeb.module._st_resize(w, h);
    placeGear();
  }

  function wireResize(c) {
    if (typeof ResizeObserver !== 'undefined') {
      const ro = new ResizeObserver((entries) => resize(entries[0]));
      try { ro.observe(c, { box: 'device-pixel-content-box' }); } catch (e) { ro.observe(c); }
    }
    window.addEventListener('resize', () => resize());
    window.addEventListener('orientationchange', () => resize());
    resize();
  }

  // Hidden (another app, the tab switcher, a locked screen) or being left: the game's deactivation, and the
  // record's last write made once more while the page still may.
  function wireVisibility() {
    const away = () => {
      if (StWeb.module) StWeb.module._st_deactivate();
      StWeb.storage.flush();
    };
    document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') away(); });
    window.addEventListener('pagehide', away);
  }

  function say(text) {
    const m = document.getElementById('menu-message');
    if (m) m.textContent = text;
  }

  function exportSave() {
    const bytes = StWeb.fromC(StWeb.module._st_export());
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/json' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = 'sunken-temple-save.json';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    say('Your save is being downloaded as the file sunken-temple-save.json.');
  }

  async function importSave(file) {
    if (!file) return;
    if (file.size > (1 << 20)) { say('That file is too big to be a Sunken Temple save.'); return; }
    const text = await file.text();
    const p = StWeb.toC(text);
    const why = StWeb.fromC(StWeb.module._st_import(p));
    StWeb.module._free(p);
    if (why) say('That file is not a Sunken Temple save we can use (' + why + '). Your progress is unchanged.');
    else { say('Save imported: the game starts again from it.'); setMenu(false); }
  }

  // While the page's own panel covers it, the game waits, as it does while the page is hidden.
  function setMenu(open) {
    document.getElementById('menu').hidden = !open;
    if (StWeb.module) StWeb.module._st_hold(open ? 1 : 0);
  }

  // Full screen where the page may have it: not on an iPhone (no element goes full screen there), nor in a frame
  // of another site that did not allow it; there the button is not shown at all.
  const fullscreenEnabled = () => !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
  const fullscreenElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
  function toggleFullscreen() {
    const el = document.documentElement;
    const done = (p) => Promise.resolve(p)
      .catch((e) => say('The browser kept the page as it was (' + (e && e.name || e) + ').'));
    if (fullscreenElement()) done((document.exitFullscreen || document.webkitExitFullscreen).call(document));
    else done((el.requestFullscreen || el.webkitRequestFullscreen).call(el));
  }

  // Vibration is the player's choice, kept in the page's storage ('st-haptics' = 'off'); on where it is offered.
  const hapticsOffered = () => typeof navigator.vibrate === 'function';
  function hapticsOn() {
    try { return window.localStorage.getItem('st-haptics') !== 'off'; } catch (e) { return StWeb.hapticsOff !== true; }
  }
  StWeb.hapticsOn = hapticsOn;  // asked by the game's vibration (web_haptics.cpp)
  function setHaptics(on) {
    StWeb.hapticsOff = !on;
    try { window.localStorage.setItem('st-haptics', on ? 'on' : 'off'); } catch (e) { /* this page's life only */ }
  }

  function refreshMenu() {
    const fs = document.getElementById('fullscreen'), hx = document.getElementById('haptics');
    fs.hidden = !fullscreenEnabled();
    fs.textContent = fullscreenElement() ? 'Leave full screen' : 'Full screen';
    hx.hidden = !hapticsOffered();
    hx.textContent = hapticsOn() ? 'Vibration: on' : 'Vibration: off';
    hx.setAttribute('aria-pressed', String(hapticsOn()));
    document.getElementById('menu-keeping').textContent = StWeb.storage.keeping();
    // In another site's frame whose browser refuses the game storage, the game's own tab can save.
    document.getElementById('own-tab').hidden = StWeb.storage.saving() || !framed();
  }
  const framed = () => { try { return window.top !== window; } catch (e) { return true; } };

  function wireMenu() {
    const gear = document.getElementById('gear'), menu = document.getElementById('menu');
    const file = document.getElementById('import-file');
    gear.addEventListener('click', () => { say(StWeb.storage.notice()); refreshMenu(); setMenu(menu.hidden); });
    document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
    document.addEventListener('fullscreenchange', refreshMenu);
    document.addEventListener('webkitfullscreenchange', refreshMenu);
    document.getElementById('haptics').addEventListener('click', () => { setHaptics(!hapticsOn()); refreshMenu(); });
    document.getElementById('own-tab').addEventListener('click', () => {
      window.open(location.href.split('#')[0], '_blank', 'noopener');
    });
    document.getElementById('turn-dismiss').addEventListener('click', () => {
      turnCardPutAway = true;
      document.getElementById('turn-card').hidden = true;
    });
    document.getElementById('export').addEventListener('click', exportSave);
    document.getElementById('import').addEventListener('click', () => file.click());
    document.getElementById('menu-close').addEventListener('click', () => setMenu(false));
    file.addEventListener('change', () => { importSave(file.files[0]); file.value = ''; });
  }

  return {
    start(canvas, stageSize) {
      stage = stageSize || stage;
      wireInput(canvas);
      wireResize(canvas);
      wireVisibility();
      wireMenu();
    },
    resize,
  };
})();
