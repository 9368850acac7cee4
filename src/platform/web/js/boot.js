// Boot: the content the C++ loader reads, fetched in one bundle and written into the wasm's file system (the
// loader reads it there unchanged) and the stored record read, then the game's main; the fonts load beside. Also
// the service worker registered once the game is up, and the test hooks, window.sunkenTemple. The boot's steps
// leave performance marks (st-files, st-wasm, st-main, st-ready) for benchmarks.
'use strict';
(() => {
  const FONT_WEIGHTS = { 'Lato-Regular': '400', 'Lato-Bold': '700', 'Lato-Black': '900' };
  let booted, bootFailed;
  let fillContent = null;  // writes the content into a module's file system (set once the files are fetched)
  const ready = new Promise((resolve, reject) => { booted = resolve; bootFailed = reject; });
  ready.catch(() => {});  // the page shows the failure; a test awaiting it sees the rejection

  function fail(message) {
    const e = document.getElementById('boot-error');
    if (e) { e.textContent = 'Sunken Temple could not start: ' + message; e.hidden = false; }
    bootFailed(new Error(message));
  }

  async function fetchBytes(path) {
    const r = await fetch(path);
    if (!r.ok) throw new Error(path + ': ' + r.status + ' ' + r.statusText);
    return new Uint8Array(await r.arrayBuffer());
  }

  function loadFonts(paths) {
    return Promise.all(paths.map((path) => {
      const name = path.replace(/^.*\/|\.woff2$/g, '');
      const face = new FontFace('Lato', 'url(' + path + ')', { weight: FONT_WEIGHTS[name] || '400' });
      document.fonts.add(face);
      return face.load();
    }));
  }

  // [[path, bytes], ...] into a module's file system, each folder made once (a failed mkdir costs an exception).
  function writeFiles(FS, files) {
    const made = new Set();
    for (const [path, bytes] of files) {
      const parts = path.split('/');
      let dir = '';
      for (const p of parts.slice(0, -1)) {
        dir += '/' + p;
        if (made.has(dir)) continue;
        made.add(dir);
        try { FS.mkdir(dir); } catch (e) { /* there already */ }
      }
      FS.writeFile('/' + path, bytes);
    }
  }

  // content/boot.bin (written by tools/web/build_site.py): a line "ST-BOOT 1", a line of JSON [[path, size], ...],
  // then the files' bytes in that order. Gives [[path, bytes], ...].
  const BUNDLE = 'content/boot.bin';
  function unbundle(bytes) {
    const magic = 'ST-BOOT 1\n';
    const head = new TextDecoder().decode(bytes.subarray(0, magic.length));
    const end = bytes.indexOf(10, magic.length);
    if (head !== magic || end < 0) throw new Error(BUNDLE + ' is not a boot bundle');
    let at = end + 1;
    const files = JSON.parse(new TextDecoder().decode(bytes.subarray(magic.length, end))).map(([path, size]) => {
      const file = [path, bytes.subarray(at, at + size)];
      at += size;
      return file;
    });
    if (at !== bytes.length) throw new Error(BUNDLE + ' is damaged (its sizes do not add up)');
    return files;
  }

  async function boot() {
    const canvas = document.getElementById('stage');
    StWeb.canvas = canvas;
    // The wasm downloads and compiles while the content arrives.
    const instance = SunkenTemple({ print: (line) => console.log(line), printErr: (line) => console.warn(line) });
    // Pictures and sounds the browser fetches itself, by address, when drawn or played; the fonts among them.
    const others = fetchBytes('asset-manifest.json').then((bytes) => {
      const manifest = JSON.parse(new TextDecoder().decode(bytes));
      StWeb.pictures.setParts(manifest.parts);
      StWeb.pictures.preload(manifest.preload || []);
      // A picture served cut into parts is still a file of the game's (the parts are the page's own concern).
      return manifest.first.concat(manifest.rest, Object.keys(manifest.parts || {}))
        .filter((p) => p.startsWith('content/') && p !== BUNDLE);
    });
    // The fonts hold up only the text fields, not the start.
    StWeb.pictures.lettering(others.then((all) => loadFonts(all.filter((p) => p.endsWith('.woff2')))));
    const record = StWeb.storage.open();
    record.catch(() => {});  // awaited below
    const files = unbundle(await fetchBytes(BUNDLE));
    const libraryFile = files.find(([p]) => p === 'content/library.json');
    if (!libraryFile) throw new Error(BUNDLE + ' holds no content/library.json');
    const library = JSON.parse(new TextDecoder().decode(libraryFile[1]));
    StWeb.page.start(canvas, library.stage);
    const all = await others;
    await record;
    performance.mark('st-files');
    const module = await instance;
    // The loader checks that every file it names exists; those the browser fetches by address stand there empty.
    const empty = all.concat((library.fonts || []).map((f) => 'content/' + f));
    fillContent = (FS) => {
      const none = new Uint8Array(0);
      writeFiles(FS, files.concat(empty.map((p) => [p, none])));
    };
    fillContent(module.FS);
    StWeb.module = module;
    performance.mark('st-wasm');
    StWeb.onBooted = (ok, message) => {
      if (!ok) { fail(message); return; }
      performance.mark('st-main');
      StWeb.page.resize();
      StWeb.pictures.whenComplete().then(() => {
        performance.mark('st-ready');
        document.body.classList.add('running');
        booted();
      });
    };
    module.callMain([]);
  }

  function status() {
    const s = StWeb.module ? JSON.parse(StWeb.fromC(StWeb.module._st_status())) : {};
    return {
      screen: s.screen === undefined ? null : s.screen,
      audio: StWeb.sound.state(),
      sounds: s.sounds || [],
      saving: !!s.saving && StWeb.storage.saving(),
      keep: StWeb.storage.keepState(),
      presented: StWeb.pictures.presented,
      bitmaps: StWeb.pictures.stats(),
    };
  }

  // The script runner's module (the automation interface), fetched the first time a script is run.
  let scripts = null;
  function scriptRunner() {
    if (!scripts) {
      scripts = (async () => {
        await new Promise((resolve, reject) => {
          const s = document.createElement('script');
          s.src = 'sunken-temple-scripts.js';
          s.onload = resolve;
          s.onerror = () => reject(new Error('the script runner did not load'));
          document.head.appendChild(s);
        });
        const m = await SunkenTempleScripts({ print: (line) => console.log(line), printErr: (line) => console.warn(line) });
        fillContent(m.FS);
        m.callMain([]);
        return m;
      })();
      scripts.catch(() => { scripts = null; });
    }
    return scripts;
  }

  // The automation interface on a game of its own: the player's game and record are not touched. The script
  // plays in slices of SLICE_MS with a turn of the page's event loop between them, so that the tab answers input
  // and draws while it runs; after `seconds` of wall-clock time (default SCRIPT_SECONDS) it ends with a script
  // error, as it does past its total tick budget. Scripts run one after another, never interleaved.
  const SLICE_MS = 16;
  const SCRIPT_SECONDS = 120;
  const turn = () => new Promise((resolve) => {
    // A message, not a timer: timers are clamped and throttled in background tabs, messages are not.
    const c = new MessageChannel();
    c.port1.onmessage = () => resolve();
    c.port2.postMessage(0);
  });
  let scriptQueue = Promise.resolve();
  async function playScript(text, seconds) {
    await ready;
    const m = await scriptRunner();
    const s = text == null ? '' : String(text);
    const p = StWeb.toC(s, m);
    m._st_script_begin(p, m.lengthBytesUTF8(s));  // the length: a NUL in the script is read, not an end
    m._free(p);
    const until = performance.now() + seconds * 1000;
    while (m._st_script_slice(SLICE_MS) < 0) {
      if (performance.now() >= until) { m._st_script_stop(seconds); break; }
      await turn();
    }
    const result = JSON.parse(StWeb.fromC(m._st_script_result(), m));
    result.screenshots = await StWeb.pictures.renderShots();
    return result;
  }
  function runScript(text, { seconds = SCRIPT_SECONDS } = {}) {
    const run = scriptQueue.then(() => playScript(text, Math.max(0, Number(seconds) || 0)));
    scriptQueue = run.catch(() => {});
    return run;
  }

  // The offline copy (every room and the music) is made once the player has started playing (the first touch) or
  // a while after the first screens are up, so that its downloads never hold up the splash and the menu.
  let offline = false;
  function makeOfflineCopy() {
    if (offline) return;
    offline = true;
    if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('sunken-temple: no offline copy: ' + e));
    }
  }
  ready.then(() => {
    window.addEventListener('pointerdown', makeOfflineCopy, { once: true, capture: true });
    setTimeout(makeOfflineCopy, 8000);
  }, () => {});

  window.sunkenTemple = { ready, runScript, status };
  window.addEventListener('DOMContentLoaded', () => boot().catch((e) => fail(e && e.message || String(e))));
})();
