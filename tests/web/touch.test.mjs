// A player on a phone, in each engine: touch events in a phone's viewport (844x390 at DPR 3; mobile emulation in
// Chromium), from boot to a room with an item in hand; the first touch starts the menu track; a reload resumes
// there; a browser killed right after a move keeps the move; the music stops when the page goes away; a reload
// with the server gone still starts the game (the offline copy, made while the music streamed); and no console
// error or unhandled rejection anywhere. Where an engine cannot do a part here, that part is skipped with the reason
// (lib/engines.mjs `cannot`); no engine here has iOS's address bar or its storage eviction.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { cannot, ENGINES, openPage } from './lib/engines.mjs';
import { SITE, startServer } from './lib/server.mjs';
import { gameReady, openGame, runHeadless, status, waitOfflineCopy, waitStatus } from './lib/game.mjs';

const PHONE = { viewport: { width: 844, height: 390 }, dpr: 3, touch: true };

// Stage points (1280x720 units) of what the player touches; the first subtest checks them in the desktop game.
const AT = {
  play: [640, 340], begin: [850, 660], downArrowF: [640, 510], stickC: [700, 520], leftArrowC: [70, 300],
  rightArrowB: [1210, 300], slot1: [155, 670],
};

// Remembers every media element the page plays, to tell whether the music really sounds.
function trackMedia() {
  const seen = new Set();
  const play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function (...args) { seen.add(this); return play.apply(this, args); };
  // And the kinds of pointer the page was given, to tell a touch run from a mouse one.
  window.__stPointers = new Set();
  window.addEventListener('pointerdown', (e) => window.__stPointers.add(e.pointerType), { capture: true });
  window.__stMusic = () => [...seen].map((m) => ({ src: m.currentSrc || m.src, paused: m.paused, time: m.currentTime }));
}

// A stage point in the page's CSS pixels, through the letterbox of the canvas the game draws on (the stage fitted
// into it, centred).
async function onPage(page, [sx, sy]) {
  const box = await page.evaluate(() => {
    const canvases = [...document.querySelectorAll('canvas')];
    const c = canvases.sort((a, b) => b.clientWidth * b.clientHeight - a.clientWidth * a.clientHeight)[0];
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const scale = Math.min(box.w / 1280, box.h / 720);
  return [box.x + (box.w - 1280 * scale) / 2 + sx * scale, box.y + (box.h - 720 * scale) / 2 + sy * scale];
}

async function touch(page, point) {
  await page.tap(...await onPage(page, point));
}

const screenIs = (name) => (s) => String(s.screen) === name;

// Play, once the menu has revealed it: the buttons appear one by one over half a second of game time, which a
// loaded machine may stretch, and a hidden button takes no press; so Play is touched again while the menu stays.
async function touchPlay(page, then) {
  for (let i = 0; ; i++) {
    await touch(page, AT.play);
    try {
      return await waitStatus(page, screenIs(then), then, 2000);
    } catch (e) {
      if (i >= 4 || (await status(page)).screen !== 'menuz') throw e;
    }
  }
}

async function toMenu(page) {
  const seen = [];
  await waitStatus(page, (s) => {
    if (seen[seen.length - 1] !== String(s.screen)) seen.push(String(s.screen));
    return s.screen === 'menuz';
  }, 'the menu');
  await page.sleep(700);  // the buttons are revealed one by one
  return seen;
}

// The newest save record the page keeps in localStorage: the desktop's record bytes (JSON with a checksum),
// found as they are or inside the page's own wrapper (a "bytes" field, a generation "gen").
function storedRecord(page) {
  return page.evaluate(() => {
    let best = null;
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      try {
        let v = JSON.parse(localStorage.getItem(key));
        const gen = v && Number.isFinite(v.gen) ? v.gen : -1;
        if (v && typeof v.bytes === 'string') v = JSON.parse(v.bytes);
        if (v && v.entries && v.checksum && !/damaged|backup/.test(key) && (!best || gen > best.gen))
          best = { gen, key, entries: v.entries };
      } catch { /* not a record */ }
    }
    return best && best.entries;
  });
}

// The newest record the page's IndexedDB holds (any database, any store: records are found by their shape).
function durableRecord(page) {
  return page.evaluate(async () => {
    let best = null;
    for (const { name, version } of await indexedDB.databases()) {
      const db = await new Promise((ok, fail) => {
        const r = indexedDB.open(name, version);
        r.onsuccess = () => ok(r.result);
        r.onerror = () => fail(r.error);
      });
      for (const store of db.objectStoreNames) {
        const all = await new Promise((ok) => {
          const tx = db.transaction(store, 'readonly');
          const keys = tx.objectStore(store).getAllKeys(), values = tx.objectStore(store).getAll();
          tx.oncomplete = () => ok(keys.result.map((k, i) => [String(k), values.result[i]]));
        });
        for (const [key, value] of all) {
          try {
            let v = typeof value === 'string' ? JSON.parse(value) : value;
            const gen = v && Number.isFinite(v.gen) ? v.gen : -1;
            if (v && typeof v.bytes === 'string') v = JSON.parse(v.bytes);
            if (v && v.entries && v.checksum && !/damaged|backup/.test(key) && (!best || gen > best.gen))
              best = { gen, entries: v.entries };
          } catch { /* not a record */ }
        }
      }
      db.close();
    }
    return best && best.entries;
  });
}

// Whether a music element of `file` plays (not paused, its time going on), within a few seconds: a track just
// asked for may still be loading on a busy machine.
async function musicPlaying(page, file, timeout = 5000) {
  const until = Date.now() + timeout;
  let before = await page.evaluate(() => window.__stMusic());
  while (Date.now() < until) {
    await page.sleep(300);
    const after = await page.evaluate(() => window.__stMusic());
    if (after.some((m, i) => m.src.endsWith(file) && !m.paused && before[i] && m.time > before[i].time)) return true;
    before = after;
  }
  return false;
}

// The points touched do in the desktop game what this test expects (once, for every engine).
test('the points touched, in the desktop game', async () => {
  const at = (name) => `down ${AT[name].join(' ')}\nup ${AT[name].join(' ')}\n`;
  const script = 'tick 78\ntick 28\ntick 40\n' + at('play') + 'expect screen intro\n' + at('begin') +
    'expect screen f\n' + at('downArrowF') + 'tick\nexpect screen c\n' + at('stickC') + 'expect record itm10 1\n' +
    at('leftArrowC') + 'tick\nexpect screen b\n' + at('slot1') + 'expect record hand "itm10"\n' + at('rightArrowB') +
    'tick\nexpect screen c\n';
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'st-touch-')), 'coordinates.st');
  fs.writeFileSync(file, script);
  const r = await runHeadless(file);
  fs.rmSync(path.dirname(file), { recursive: true, force: true });
  assert.equal(r.status, 0, r.errors);
});

for (const engine of ENGINES) test(`a phone player by touch in ${engine}`, async (t) => {
  const server = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `st-${engine}-profile-`));
  const pages = [];  // every launch's page, whose errors count
  let page = null;
  const open = async () => {
    page = await openPage(null, engine, { ...PHONE, profile });
    pages.push(page);
    await page.addInitScript(trackMedia);
    return page;
  };
  t.after(async () => {
    await page?.close().catch(() => {});
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  });
  // Which step an error came in, for the report at the end.
  let errorsSeen = 0;
  t.afterEach((st) => {
    const now = pages.flatMap((p) => p.errors).length;
    if (now > errorsSeen) console.log(`${engine}: errors by the end of "${st.name}": ${now}`);
    errorsSeen = now;
  });
  if (cannot(engine, 'touch')) t.diagnostic(`${engine}: ${cannot(engine, 'touch')}`);
  if (cannot(engine, 'earlyErrors')) t.diagnostic(`${engine}: ${cannot(engine, 'earlyErrors')}`);

  await open();
  await t.test('boot, splash, menu; the first touch starts the menu track', async () => {
    await openGame(page, server.url);
    const seen = await toMenu(page);
    assert.ok(seen.indexOf('menuz') > 0, `the splash comes before the menu: ${seen}`);
    // One touch, and the sound runs: the browser let the page start it at that touch. A finger held a moment
    // first, as players' often are: browsers let sound start only once it is lifted (pointerup, touchend).
    if (page.can.touch) {
      await page.touchDown(...await onPage(page, AT.play));
      await page.sleep(500);
      await page.touchUp();
    } else {
      t.diagnostic(`${engine}: the first touch is a mouse click (${cannot(engine, 'touch')})`);
      await touch(page, AT.play);
    }
    const s = await waitStatus(page, (st) => st.audio === 'running', 'the sound to run after the first touch', 3000);
    assert.deepEqual(s.sounds, ['SoundIdM']);
    assert.ok(await musicPlaying(page, 'menu.mp3'), `the menu track plays: ${JSON.stringify(await page.evaluate(() => window.__stMusic()))}`);
    if ((await status(page)).screen === 'menuz') await touchPlay(page, 'intro');
    else await waitStatus(page, screenIs('intro'), 'intro');
  });

  await t.test('the game is given touches, not a mouse', { skip: cannot(engine, 'touch') || false }, async () => {
    assert.deepEqual(await page.evaluate(() => [...window.__stPointers]), ['touch']);
  });

  await t.test('Begin, two rooms, an item taken and selected', async () => {
    await touch(page, AT.begin);
    await waitStatus(page, screenIs('f'), 'the courtyard');
    await touch(page, AT.downArrowF);
    await waitStatus(page, screenIs('c'), 'room c');
    await touch(page, AT.stickC);
    await page.sleep(300);
    await touch(page, AT.leftArrowC);
    await waitStatus(page, screenIs('b'), 'room b');
    await touch(page, AT.slot1);
    await page.sleep(300);
    const s = await status(page);
    assert.equal(s.saving, true, 'progress is being saved');
    const r = await storedRecord(page);
    assert.deepEqual(r && [r.po, r.slot1, r.hand], ['b', 'itm10', 'itm10'], 'the record: room b, the stick in hand');
  });

  await t.test('a reload resumes in the same room with the same inventory', async () => {
    await page.reload();
    await gameReady(page);
    await toMenu(page);
    await touchPlay(page, 'b');
    const r = await storedRecord(page);
    assert.deepEqual(r && [r.po, r.slot1], ['b', 'itm10'], 'the record: room b, the stick in slot 1');
  });

  await t.test('the browser killed right after a move keeps the move', { skip: cannot(engine, 'relaunch') || false }, async () => {
    const tapped = Date.now();
    await touch(page, AT.rightArrowB);
    await waitStatus(page, screenIs('c'), 'room c');
    const shown = Date.now();
    // Killed as soon as the move is in the durable store (the page's synchronous copy may die with the browser).
    for (let r; !(r = await durableRecord(page)) || r.po !== 'c';) {
      if (Date.now() - tapped > 5000) assert.fail(`the move never reached IndexedDB: ${JSON.stringify(r && r.po)}`);
    }
    console.log(`${engine}: the move was in IndexedDB ${Date.now() - tapped} ms after the touch, ${Date.now() - shown} ms ` +
      'after the new room was seen');
    await page.kill();
    await open();
    await openGame(page, server.url);
    await toMenu(page);
    await touchPlay(page, 'c');
  });
  if (cannot(engine, 'relaunch')) {
    // Played on without the relaunch: the same move, so that the rest finds the game where it expects it.
    await touch(page, AT.rightArrowB);
    await waitStatus(page, screenIs('c'), 'room c');
  }

  await t.test('losing the page stops the music', async () => {
    // Headless browsers make no page hidden by switching tabs or minimizing; leaving the page does fire
    // visibilitychange and pagehide for real. A listener added after the page's own reads the state they left.
    await waitStatus(page, (s) => s.sounds.includes('SoundId'), 'the game track');
    assert.ok(await musicPlaying(page, 'game.mp3'), `the game track plays: ${JSON.stringify(await page.evaluate(() => window.__stMusic()))}`);
    await page.evaluate(() => {
      const log = (type) => {
        const entry = { type, visibility: document.visibilityState, sounds: window.sunkenTemple.status().sounds,
          playing: window.__stMusic().filter((m) => !m.paused).map((m) => m.src) };
        sessionStorage.setItem('st-test-leaving', JSON.stringify([
          ...JSON.parse(sessionStorage.getItem('st-test-leaving') || '[]'), entry]));
      };
      document.addEventListener('visibilitychange', () => log('visibilitychange'));
      window.addEventListener('pagehide', () => log('pagehide'));
    });
    // To another document of the same site, where the log can be read back.
    await page.goto(server.url + 'asset-manifest.json');
    const entries = JSON.parse(await page.evaluate(() => sessionStorage.getItem('st-test-leaving')) || '[]');
    console.log(`${engine}: leaving the page fired:`, entries.map((e) => `${e.type} (${e.visibility})`).join(', '));
    assert.ok(entries.length > 0, 'leaving the page fired visibilitychange or pagehide');
    for (const e of entries) {
      assert.deepEqual(e.sounds, [], `no sound after ${e.type}`);
      assert.deepEqual(e.playing, [], `no music element playing after ${e.type}`);
    }
  });

  await t.test('with the server gone, a reload still starts the game', async () => {
    // The music has streamed by now (both tracks, by range requests), as it has for every player at this point.
    await openGame(page, server.url);
    await waitOfflineCopy(page);
    // Each track kept whole, as the server has it: never the part the media element streamed (a 206).
    const kept = await page.evaluate(async () => {
      const manifest = await (await fetch('asset-manifest.json', { cache: 'no-store' })).json();
      const cache = await caches.open((await caches.keys()).find((k) => k.includes(manifest.version)));
      const out = [];
      for (const f of manifest.rest.filter((p) => p.endsWith('.mp3'))) {
        const r = await cache.match(f);
        out.push({ f, status: r.status, range: r.headers.get('Content-Range'), bytes: (await r.arrayBuffer()).byteLength });
      }
      return out;
    });
    assert.ok(kept.length >= 2, `the tracks are in the offline copy: ${JSON.stringify(kept)}`);
    for (const k of kept) {
      const file = path.join(SITE, k.f);
      assert.deepEqual([k.status, k.range, k.bytes], [200, null, fs.statSync(file).size], `${k.f} kept whole`);
    }
    await server.stop();
    await page.reload();
    await gameReady(page);
    await toMenu(page);
    await touchPlay(page, 'c');
  });

  await t.test('iOS Safari\'s own ways', { skip: 'no engine here has iOS\'s address bar (which resizes the viewport ' +
    'as it shows and hides) or its storage eviction (a week unvisited): try those on an iPhone' }, () => {});

  assert.deepEqual(pages.flatMap((p) => p.errors), [], 'no console error or uncaught exception anywhere');
});
