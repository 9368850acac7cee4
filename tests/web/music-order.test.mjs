// The screen's own pictures never wait behind music: a track the game starts with a new screen (the game track,
// with the courtyard after Begin) is fetched only once that screen has been drawn whole. (A streaming track holds
// one of the few connections a browser opens to a site; WebKit let the courtyard's strip, slots and bones wait a
// second behind it.)
import test from 'node:test';
import assert from 'node:assert/strict';
import { launch, PHONE } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
import { chromiumOnly } from './lib/engines.mjs';
import { openGame, pressUntil, waitStatus } from './lib/game.mjs';

test('the game track is fetched after the courtyard is drawn whole',
  chromiumOnly('the media elements are watched by a script playwright puts before the page\'s own'), async (t) => {
  const server = await startServer(undefined, { log: true });
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.stop(); });
  const context = await browser.newContext(PHONE);
  // Each time a track is asked to play: when (this machine's clock) and on which screen.
  await context.addInitScript(() => {
    window.__stPlays = [];
    const play = HTMLMediaElement.prototype.play;
    HTMLMediaElement.prototype.play = function (...args) {
      const s = window.sunkenTemple && window.sunkenTemple.status ? window.sunkenTemple.status() : {};
      window.__stPlays.push({ src: this.currentSrc || this.src, t: Date.now(), screen: s.screen });
      return play.apply(this, args);
    };
  });
  const page = await context.newPage();
  await openGame(page, server.url);
  await waitStatus(page, (s) => s.screen === 'menuz', 'the menu', 30000);
  await page.waitForTimeout(700);
  await pressUntil(page, [640, 340], 'intro', { touch: true });
  const begun = Date.now();
  await pressUntil(page, [850, 660], 'f', { touch: true });
  await page.waitForFunction(() => window.__stPlays.some((p) => /game\.mp3/.test(p.src)), null, { timeout: 10000 });
  const plays = await page.evaluate(() => window.__stPlays);
  const game = plays.find((p) => /game\.mp3/.test(p.src));
  assert.equal(game.screen, 'f');
  // And nothing of the track was asked for before then: the picture requests had the connections to themselves.
  await new Promise((r) => setTimeout(r, 300));
  const first = server.requests.find((r) => /game\.mp3/.test(r.path));
  assert.ok(first, 'the track was fetched');
  const pictures = server.requests.filter((r) => r.t >= begun && r.t < game.t && /\.svg$/.test(r.path));
  assert.ok(pictures.length > 0, 'the courtyard\'s pictures came between Begin and the track');
  assert.ok(server.requests.filter((r) => /game\.mp3/.test(r.path)).every((r) => r.t >= game.t - 50));
});
