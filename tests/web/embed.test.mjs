// The game inside another site's page, as game portals show it: a cross-site iframe (the host page on localhost,
// the game on 127.0.0.1, each served on a port of its own). There the browser may partition the game's storage or
// refuse it, and full screen needs the frame's `allow`. The game must play in every case, say when it cannot
// save, and show its full-screen control only where it works.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { freshProfile, launchPersistent, watchContext } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
import { chromiumOnly } from './lib/engines.mjs';

// A host page on a port of its own that frames the game; `allow` is the frame's allow attribute.
async function hostPage(gameUrl, allow) {
  const server = http.createServer((req, res) => {
    res.setHeader('content-type', 'text/html; charset=utf-8');
    res.end(`<!doctype html><title>A game portal</title><body style="margin:0;background:#234">
<iframe src="${gameUrl}" width="844" height="390" style="border:0" ${allow ? `allow="${allow}"` : ''}></iframe>`);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  // localhost and 127.0.0.1 are different sites: the game is a third party there.
  return { url: `http://localhost:${server.address().port}/`, stop: () => new Promise((r) => server.close(r)) };
}

// The browser's choice on third parties' cookies, which also decides whether a framed site gets storage: allowed
// (Chrome's default; the storage is then partitioned, the game's own under this host), or blocked (refused).
function profile({ blockThirdParties }) {
  const dir = freshProfile();
  fs.mkdirSync(path.join(dir, 'Default'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'Default/Preferences'), JSON.stringify(
    { profile: { block_third_party_cookies: blockThirdParties, cookie_controls_mode: blockThirdParties ? 1 : 0 } }));
  return dir;
}

async function framedGame(t, { allow = '', blockThirdParties = false } = {}) {
  const game = await startServer();
  const host = await hostPage(game.url, allow);
  const context = await launchPersistent(profile({ blockThirdParties }));
  t.after(async () => { await context.close(); await host.stop(); await game.stop(); });
  const errors = watchContext(context);
  const page = context.pages()[0] || await context.newPage();
  await page.goto(host.url);
  const frame = await (await page.waitForSelector('iframe')).contentFrame();
  await frame.waitForFunction(() => window.sunkenTemple && window.sunkenTemple.ready, null, { timeout: 30000 });
  await frame.evaluate(() => window.sunkenTemple.ready);
  return { page, frame, errors };
}

const status = (frame) => frame.evaluate(() => window.sunkenTemple.status());

async function waitFor(frame, test, what, timeout = 15000) {
  const until = Date.now() + timeout;
  for (;;) {
    const s = await status(frame);
    if (test(s)) return s;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}; status ${JSON.stringify(s)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A click on a stage point (1280x720 units), through the frame's place in the page and the game's letterbox.
async function clickStage(page, frame, [sx, sy]) {
  const f = await (await frame.frameElement()).boundingBox();
  const c = await frame.evaluate(() => {
    const r = document.getElementById('stage').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const s = Math.min(c.w / 1280, c.h / 720);
  await page.mouse.click(f.x + c.x + (c.w - 1280 * s) / 2 + sx * s, f.y + c.y + (c.h - 720 * s) / 2 + sy * s);
}

// The menu's Play leads to the intro: the game takes input in the frame. Play is revealed after the menu's
// opening, so it is pressed again while the menu stays.
async function playsInTheFrame(page, frame) {
  await waitFor(frame, (s) => s.screen === 'menuz', 'the menu', 30000);
  for (let i = 0; ; i++) {
    await clickStage(page, frame, [640, 340]);
    try { return await waitFor(frame, (s) => s.screen === 'intro', 'the intro', 2000); } catch (e) {
      if (i >= 5) throw e;
    }
  }
}

async function savesPanel(frame) {
  await frame.click('#gear');
  return frame.evaluate(() => ({
    fullscreen: !document.getElementById('fullscreen').hidden,
    ownTab: !document.getElementById('own-tab').hidden,
    message: document.getElementById('menu-message').textContent,
  }));
}

test('the game in a cross-site frame of another site',
  chromiumOnly('frames of another site and the choice to block third parties are set up through playwright'),
  async (t) => {
  await t.test('with its storage partitioned: it plays and saves, and hides full screen the frame may not have',
    async (t) => {
      const { page, frame, errors } = await framedGame(t);
      await playsInTheFrame(page, frame);
      assert.equal((await status(frame)).saving, true, await frame.textContent('#save-banner'));
      assert.deepEqual(await savesPanel(frame), { fullscreen: false, ownTab: false, message: '' });
      assert.deepEqual(errors, []);
    });

  await t.test('allowed full screen: the saves panel offers it, and it works', async (t) => {
    const { page, frame, errors } = await framedGame(t, { allow: 'fullscreen' });
    await waitFor(frame, (s) => s.screen === 'menuz', 'the menu', 30000);
    assert.equal((await savesPanel(frame)).fullscreen, true);
    await frame.click('#fullscreen');
    await frame.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
    // The label follows once the browser has said so (its fullscreenchange event comes with the next frame).
    await frame.waitForFunction(() => document.getElementById('fullscreen').textContent === 'Leave full screen',
      null, { timeout: 5000 });
    assert.deepEqual(errors, []);
  });

  await t.test('refused storage (third parties blocked): it plays and says it is not saving', async (t) => {
    const { page, frame, errors } = await framedGame(t, { blockThirdParties: true });
    await playsInTheFrame(page, frame);
    assert.equal((await status(frame)).saving, false);
    const notice = 'Your progress is not being saved: this browser keeps no storage for the game';
    assert.ok((await frame.textContent('#save-banner')).startsWith(notice));
    const panel = await savesPanel(frame);
    assert.ok(panel.message.startsWith(notice));
    // The way out: the game in a tab of its own, where it is no third party and saves.
    assert.equal(panel.ownTab, true);
    const [tab] = await Promise.all([page.context().waitForEvent('page'), frame.click('#own-tab')]);
    await tab.waitForFunction(() => window.sunkenTemple && window.sunkenTemple.ready, null, { timeout: 30000 });
    assert.equal(new URL(tab.url()).origin, new URL(frame.url()).origin);
    assert.equal((await tab.evaluate(() => window.sunkenTemple.status())).saving, true);
    assert.deepEqual(errors, []);
  });
});
