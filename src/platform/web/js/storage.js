// The record's bytes in the browser: localStorage (synchronous, there at the next boot, but lost when the browser
// is killed soon after the write) and IndexedDB (kept once its transaction completes). Every commit goes to both,
// tagged with a generation; at boot both are read before the game starts and the copies are offered newest first
// (the game's store takes the first that parses). A copy that does not parse is moved aside under a damaged: key.
// localStorage holds the record's own bytes (what the desktop's file holds) under sunken-temple:record:NAME and
// its generation beside it under sunken-temple:generation:record:NAME.
'use strict';
StWeb.storage = (() => {
  const PREFIX = 'sunken-temple:';
  const DB = 'sunken-temple', STORE = 'records';
  let ls = null;          // window.localStorage when it works
  let db = null;          // the open IndexedDB database
  let lsWhy = '', dbWhy = '';
  const found = new Map();   // name -> copies found at boot and since, newest first: {gen, bytes, where, key, in}
  const generation = new Map();
  const latest = new Map();  // name -> {gen, bytes} last committed, for the flush when the page goes away
  const unsettled = new Set();  // names whose latest IndexedDB put has not completed
  let banner = null;
  let notSaving = false;     // said once on the banner; stays true until the store says it saves again
  let otherWriter = false;   // another tab or window of the game holds the writer's lock

  // The banner says it once, long enough to be read, and takes no touch (app.css: pointer-events none): a tap
  // meant for the game that the notice appeared under goes to the game. Then a small mark on the gear stays while
  // progress is not being saved, and the save menu goes on saying why.
  const BANNER_MS = 6000;
  let bannerTimer = 0;
  // The banner says what the player must know in one short line; the save menu says the whole of it, with the
  // browser's own reason, for whoever wants to put it right.
  let detail = '';
  function show(summary, why) {
    notSaving = true;
    detail = why ? summary.replace(/\.$/, '') + ' (' + why + ').' : summary;
    banner = banner || document.getElementById('save-banner');
    const gear = document.getElementById('gear');
    if (gear) gear.classList.add('not-saving');
    if (!banner) return;
    banner.textContent = summary;
    banner.hidden = false;
    clearTimeout(bannerTimer);
    bannerTimer = setTimeout(() => { banner.hidden = true; }, BANNER_MS);
  }
  function hide() {
    notSaving = false;
    clearTimeout(bannerTimer);
    if (banner) banner.hidden = true;
    const gear = document.getElementById('gear');
    if (gear) gear.classList.remove('not-saving');
  }
  // What the browser said: its error's name and message (a DOMException's name alone rarely says enough).
  function reason(e) {
    if (!e) return 'no reason given';
    const name = e.name || '', message = e.message || '';
    return name && message && message !== name ? name + ': ' + message : name || message || String(e);
  }
  let localFailed = false;  // the latest commit's localStorage write failed

  function openLocal() {
    try {
      const s = window.localStorage;
      s.setItem(PREFIX + 'probe', '1');
      s.removeItem(PREFIX + 'probe');
      ls = s;
    } catch (e) {
      lsWhy = 'localStorage: ' + reason(e);
    }
  }

  function openDb() {
    return new Promise((resolve) => {
      let req;
      try {
        req = indexedDB.open(DB, 1);
      } catch (e) {
        dbWhy = 'IndexedDB: ' + reason(e);
        resolve();
        return;
      }
      req.onupgradeneeded = () => req.result.createObjectStore(STORE);
      req.onsuccess = () => { db = req.result; resolve(); };
      req.onerror = () => { dbWhy = 'IndexedDB: ' + reason(req.error); resolve(); };
      req.onblocked = () => { dbWhy = 'IndexedDB: blocked'; resolve(); };
    });
  }

  // A copy's generation; one whose tag is lost or garbled counts as older than any tagged one.
  function generationOf(key) {
    const g = Number(ls.getItem(PREFIX + 'generation:' + key));
    return Number.isFinite(g) && ls.getItem(PREFIX + 'generation:' + key) !== null ? g : -1;
  }
  function writeLocal(key, gen, bytes) {
    ls.setItem(PREFIX + key, bytes);
    ls.setItem(PREFIX + 'generation:' + key, String(gen));
  }

  function note(name, copy) {
    if (!found.has(name)) found.set(name, []);
    found.get(name).push(copy);
    generation.set(name, Math.max(generation.get(name) || 0, copy.gen));
  }

  function readLocal() {
    if (!ls) return;
    for (let i = 0; i < ls.length; i++) {
      const key = ls.key(i);
      const m = /^sunken-temple:(record|backup):(.+)$/.exec(key || '');
      if (!m) continue;
      const k = m[1] + ':' + m[2];
      note(m[2], { gen: generationOf(k), bytes: String(ls.getItem(key)), key: k, in: 'localStorage',
        where: 'localStorage ' + k });
    }
  }

  function readDb() {
    if (!db) return Promise.resolve();
    return new Promise((resolve) => {
      const tx = db.transaction(STORE, 'readonly');
      const req = tx.objectStore(STORE).openCursor();
      req.onsuccess = () => {
        const c = req.result;
        if (!c) return;
        const m = /^(record|backup):(.+)$/.exec(String(c.key));
        if (m) {
          const v = c.value && typeof c.value === 'object' ? c.value : { bytes: String(c.value) };
          const bytes = typeof v.bytes === 'string' ? v.bytes : String(v.bytes);
          note(m[2], { gen: Number.isFinite(v.gen) ? v.gen : -1, bytes, key: String(c.key), in: 'IndexedDB',
            where: 'IndexedDB ' + c.key });
        }
        c.continue();
      };
      tx.oncomplete = resolve;
      tx.onerror = tx.onabort = () => { dbWhy = 'IndexedDB: ' + reason(tx.error); resolve(); };
    });
  }

  function sortCopies() {
    for (const [name, list] of found) {
      // Newest first; of equal generations the durable copy first; the same bytes only once.
      list.sort((a, b) => b.gen - a.gen || (a.in === 'IndexedDB' ? -1 : 1) - (b.in === 'IndexedDB' ? -1 : 1));
      const seen = new Set();
      found.set(name, list.filter((c) => !seen.has(c.bytes) && seen.add(c.bytes)));
    }
  }

  // After the first progress the browser is asked to keep the saves (navigator.storage.persist): without it a
  // browser may clear a site's storage when it runs short of room, or (Safari) after weeks unvisited.
  let keep = 'unasked';  // 'unasked', 'asking', 'granted', 'refused', 'not offered'
  function askToKeep() {
    if (keep !== 'unasked') return;
    const s = navigator.storage;
    if (!s || typeof s.persist !== 'function') { keep = 'not offered'; return; }
    keep = 'asking';
    Promise.resolve(typeof s.persisted === 'function' ? s.persisted() : false)
      .then((already) => already || s.persist())
      .then((yes) => { keep = yes ? 'granted' : 'refused'; }, () => { keep = 'refused'; });
  }

  function put(name, entries) {
    if (!db) return false;
    try {
      // The browser's default durability: a completed put outlives a killed browser, and completes soonest.
      const tx = db.transaction(STORE, 'readwrite');
      const os = tx.objectStore(STORE);
      for (const [key, value] of entries) os.put(value, key);
      // Sent now, not when the page's current task ends (a picture being drawn can hold that up for a while):
      // the sooner the browser has it, the smaller the window in which a killed browser loses the move.
      if (tx.commit) tx.commit();
      const mine = latest.get(name);
      tx.oncomplete = () => { if (latest.get(name) === mine) unsettled.delete(name); };
      tx.onerror = tx.onabort = () => {
        dbWhy = 'IndexedDB: ' + reason(tx.error);
        if (!ls || localFailed) {
          show('Your progress is not being saved: this browser refused to store it.', failures());
        }
      };
      return true;
    } catch (e) {
      dbWhy = 'IndexedDB: ' + reason(e);
      return false;
    }
  }

  // Why the stores refused the latest writes, each store's own reason.
  function failures() {
    return [localFailed || !ls ? lsWhy : '', dbWhy].filter(Boolean).join('; ') || 'no reason given';
  }

  return {
    // Reads both stores; the game starts after this.
    async open() {
      // One page writes the record at a time (as one copy of the desktop game): a second tab would interleave its
      // writes with the first's and lose one of the two games.
      if (navigator.locks) {
        await new Promise((resolve) => {
          navigator.locks.request('sunken-temple:writer', { ifAvailable: true }, (lock) => {
            otherWriter = !lock;
            resolve();
            return lock ? new Promise(() => {}) : undefined;  // held for the page's life
          }).catch(() => resolve());
        });
      }
      openLocal();
      let idb;
      try { idb = window.indexedDB; } catch (e) { dbWhy = 'IndexedDB: ' + reason(e); }  // sandboxed pages throw
      if (idb) await openDb();
      else dbWhy = dbWhy || 'IndexedDB: not offered';
      readLocal();
      await readDb();
      sortCopies();
      const why = this.unavailable();
      if (why) show('Your progress is not being saved: this browser keeps no storage for the game.', why);
    },
    copies(name) { return found.get(name) || []; },
    unavailable() { return ls || db ? '' : [lsWhy, dbWhy].filter(Boolean).join('; ') || 'no storage'; },
    usable() { return !!(ls || db); },
    otherWriter() { return otherWriter; },
    commit(name, bytes) {
      const gen = (generation.get(name) || 0) + 1;
      generation.set(name, gen);
      const prev = latest.get(name) || (found.get(name) || [])[0];
      const entries = [['record:' + name, { gen, bytes }]];
      if (prev && prev.bytes !== bytes) entries.push(['backup:' + name, { gen: prev.gen, bytes: prev.bytes }]);
      latest.set(name, { gen, bytes, entries });
      let local = false;
      if (ls) {
        try {
          if (entries.length > 1) writeLocal('backup:' + name, prev.gen, prev.bytes);
          writeLocal('record:' + name, gen, bytes);
          local = true;
        } catch (e) {
          lsWhy = 'localStorage: ' + reason(e);
        }
      }
      localFailed = !local;
      unsettled.add(name);
      const durable = put(name, entries);
      if (local || durable) { askToKeep(); return ''; }
      return 'the browser refused to store it (' + failures() + ')';
    },
    setAside(name, where, bytes, problem) {
      const stamp = new Date().toISOString();
      const key = 'damaged:' + name + ':' + stamp;
      let kept = '';
      if (ls) {
        try { ls.setItem(PREFIX + key, JSON.stringify({ bytes, problem, from: where })); kept = 'localStorage ' + key; }
        catch (e) { /* IndexedDB may still take it */ }
      }
      if (put(name, [[key, { bytes, problem, from: where }]])) kept = kept ? kept + ' and IndexedDB' : 'IndexedDB ' + key;
      if (!kept) return '';
      // Moved, not copied: the damaged copy leaves its place (only if it is still the one read).
      const list = found.get(name) || [];
      const copy = list.find((c) => c.where === where && c.bytes === bytes);
      if (copy) {
        list.splice(list.indexOf(copy), 1);
        if (copy.in === 'localStorage' && ls) {
          try {
            if (ls.getItem(PREFIX + copy.key) === bytes) {
              ls.removeItem(PREFIX + copy.key);
              ls.removeItem(PREFIX + 'generation:' + copy.key);
            }
          }
          catch (e) { /* left in place; never overwritten by it */ }
        } else if (copy.in === 'IndexedDB' && db) {
          const tx = db.transaction(STORE, 'readwrite');
          const os = tx.objectStore(STORE);
          const req = os.get(copy.key);
          req.onsuccess = () => { if (req.result && req.result.bytes === bytes) os.delete(copy.key); };
        }
      }
      return kept;
    },
    // The page is going away (hidden or unloaded): the latest record again, in case its put had not completed.
    flush() {
      for (const name of unsettled) {
        const l = latest.get(name);
        if (l) put(name, l.entries);
      }
    },
    // A line from the game's store (already said in the console): the banner says what the player must know.
    said(line) {
      console.warn(line);
      const text = line.replace(/^sunken-temple: /, '');
      if (/saved again/.test(text)) hide();
      else if (/without saving|cannot save/.test(text) && !notSaving) {
        const elsewhere = /another tab|another copy/.test(text);
        show('Your progress is not being saved: ' +
             (elsewhere ? 'the game is open in another tab, which saves it.' : 'this browser refused to store it.'), text);
      }
    },
    // Names whose latest durable write has not completed yet.
    pending() { return unsettled.size; },
    saving() { return !!(ls || db) && !notSaving; },
    // What the save menu says while progress is not being saved ('' while it is).
    notice() { return notSaving ? detail : ''; },
    // Whether the browser promised to keep the saves: the state, and the save menu's line about it.
    keepState() { return keep; },
    keeping() {
      if (!this.saving()) return '';
      if (keep === 'granted') return 'This browser keeps your saves until you delete them.';
      if (keep === 'refused' || keep === 'not offered') {
        return 'This browser may clear your saves when it needs room or after weeks away: Export keeps a copy.';
      }
      return '';
    },
  };
})();
