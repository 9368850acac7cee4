// Sound: music streams through one <audio> element per channel (never decoded whole), effects play from
// WebAudio buffers decoded once. Browsers let nothing sound before the player's first touch, so what the game
// started before it (the menu track) starts at that touch; the game's own music flag is never touched here.
'use strict';
StWeb.sound = (() => {
  const channels = new Map();  // id -> {audio} for music, {source, stopped} for effects
  const buffers = new Map();   // url -> Promise of an AudioBuffer
  const blocked = new Set();   // music channels the browser has not let play yet
  let ctx = null;
  let unlocked = false;
  const MUSIC_LOOPS = 9999;

  function context() {
    if (!ctx) {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (AC) ctx = new AC();
    }
    return ctx;
  }
  const ended = (id) => StWeb.module && StWeb.module._st_sound_ended(id);

  function startMusic(id, ch) {
    ch.audio.play().then(() => blocked.delete(id), (e) => {
      if (!channels.has(id)) return;
      if (e && e.name === 'NotAllowedError') blocked.add(id);
      else console.warn('sunken-temple: cannot play music: ' + e);
    });
  }

  function playMusic(id, url, startMs, loops) {
    const audio = new Audio();
    // Nothing is fetched yet: before the first touch nothing may sound, and after it the screen that asked for the
    // track comes first (a streaming track holds one of the few connections a browser opens to the site, and
    // WebKit let the room's own pictures wait a second behind it).
    audio.preload = 'none';
    const ch = { audio, left: loops };
    // A start position as a media fragment: honoured from the first byte, before the length is known.
    audio.src = startMs > 0 ? url + '#t=' + (startMs / 1000) : url;
    audio.loop = loops >= MUSIC_LOOPS;
    audio.addEventListener('ended', () => {
      if (channels.get(id) !== ch) return;
      if (--ch.left > 0) { audio.currentTime = 0; startMusic(id, ch); return; }
      channels.delete(id);
      ended(id);
    });
    channels.set(id, ch);
    // Asking to play before the first touch would be refused, yet would still fetch the whole track.
    if (!unlocked) { blocked.add(id); return; }
    afterScreen().then(() => {
      if (channels.get(id) !== ch || !unlocked) return;
      audio.preload = 'auto';
      startMusic(id, ch);
    });
  }

  // Once the screen shown now has every picture (or after SCREEN_WAIT_MS, if some picture never comes).
  const SCREEN_WAIT_MS = 2500;
  function afterScreen() {
    const drawn = StWeb.pictures && StWeb.pictures.whenComplete ? StWeb.pictures.whenComplete(true) : Promise.resolve();
    return Promise.race([drawn, new Promise((r) => setTimeout(r, SCREEN_WAIT_MS))]);
  }

  function buffer(url) {
    let p = buffers.get(url);
    if (!p) {
      p = fetch(url).then((r) => {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      }).then((data) => new Promise((res, rej) => context().decodeAudioData(data, res, rej)));
      p.catch(() => buffers.delete(url));
      buffers.set(url, p);
    }
    return p;
  }

  function playEffect(id, url, startMs, loops) {
    const ch = { stopped: false, source: null };
    channels.set(id, ch);
    const asked = performance.now();
    if (!context()) return;
    buffer(url).then((buf) => {
      if (ch.stopped) return;
      // Late by however long the decoding took: start that much further in, as if it had sounded from the ask.
      const late = (performance.now() - asked) / 1000;
      const offset = startMs / 1000 + late;
      const total = buf.duration * loops;
      if (offset >= total) { channels.delete(id); ended(id); return; }
      const src = ctx.createBufferSource();
      src.buffer = buf;
      src.loop = loops > 1;
      src.connect(ctx.destination);
      src.onended = () => {
        if (ch.stopped) return;
        channels.delete(id);
        ended(id);
      };
      src.start(0, offset % buf.duration, total - offset);
      ch.source = src;
    }, (e) => console.warn('sunken-temple: cannot play ' + url + ': ' + e));
  }

  // The player's first touch (or key): the one moment browsers let sound start. Tried again at each such moment
  // until the browser has let everything start.
  function unlock() {
    unlocked = true;
    const c = context();
    if (c && c.state !== 'running') c.resume().catch(() => {});
    for (const id of [...blocked]) {
      const ch = channels.get(id);
      if (!ch) continue;
      ch.audio.preload = 'auto';
      startMusic(id, ch);
    }
  }

  // Only the HTML standard's activation-triggering input events let sound start: a key, a mouse button pressed, a
  // touch or pen lifted. A touch's pointerdown (or touchstart) is none of them, and WebKit refuses sound started
  // there. Seen on the way down (capture), before the page's own handlers.
  const activation = { keydown: null, mousedown: null, pointerdown: 'mouse', pointerup: null, touchend: null, click: null };
  for (const [type, only] of Object.entries(activation)) {
    window.addEventListener(type, (e) => {
      if (e.isTrusted && (!only || e.pointerType === only)) unlock();
    }, { capture: true, passive: true });
  }

  return {
    play(id, url, startMs, loops) {
      if (loops >= MUSIC_LOOPS) playMusic(id, url, startMs, loops);
      else playEffect(id, url, startMs, loops);
    },
    stop(id) {
      const ch = channels.get(id);
      if (!ch) return;
      channels.delete(id);
      blocked.delete(id);
      if (ch.audio) {
        ch.audio.pause();
        ch.audio.removeAttribute('src');
        ch.audio.load();
      } else {
        ch.stopped = true;
        if (ch.source) try { ch.source.stop(); } catch (e) { /* never started */ }
      }
    },
    unlock,
    state() { return ctx ? ctx.state : 'suspended'; },
    // What the page is actually sounding (for tests): music elements not paused.
    audible() {
      let n = 0;
      for (const ch of channels.values()) if (ch.audio ? !ch.audio.paused : ch.source) n++;
      return n;
    },
  };
})();
