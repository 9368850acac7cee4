// The phone buzzes through navigator.vibrate: a short pulse when an item is taken, and nothing at all once the
// player has turned haptics off (localStorage "st-haptics" = "off"). The page's vibrate is replaced by a recorder.
import test from 'node:test';
import assert from 'node:assert/strict';
import { launch, collectErrors, PHONE } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
import { chromiumOnly } from './lib/engines.mjs';
import { openGame, status, waitStatus } from './lib/game.mjs';

// Stage points of what is touched (touch.test.mjs checks the same points in the desktop game).
const AT = { play: [640, 340], begin: [850, 660], downArrowF: [640, 510], stickC: [700, 520] };

function recordBuzzes() {
  window.__stBuzzes = [];
  navigator.vibrate = (pattern) => { window.__stBuzzes.push(Array.from(pattern)); return true; };
}

async function touch(page, [sx, sy]) {
  const box = await page.evaluate(() => {
    const c = [...document.querySelectorAll('canvas')].sort((a, b) => b.clientWidth * b.clientHeight - a.clientWidth * a.clientHeight)[0];
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const scale = Math.min(box.w / 1280, box.h / 720);
  await page.touchscreen.tap(box.x + (box.w - 1280 * scale) / 2 + sx * scale, box.y + (box.h - 720 * scale) / 2 + sy * scale);
}

// From the menu to the stick taken in room c; resolves to the patterns asked for meanwhile.
async function takeTheStick(page) {
  await waitStatus(page, (s) => s.screen === 'menuz', 'the menu');
  for (let i = 0; ; i++) {
    await page.waitForTimeout(700);  // the menu's buttons are revealed one by one
    await touch(page, AT.play);
    try {
      await waitStatus(page, (s) => s.screen === 'intro', 'the intro', 2000);
      break;
    } catch (e) {
      if (i >= 4 || (await status(page)).screen !== 'menuz') throw e;
    }
  }
  await touch(page, AT.begin);
  await waitStatus(page, (s) => s.screen === 'f', 'the courtyard');
  await touch(page, AT.downArrowF);
  await waitStatus(page, (s) => s.screen === 'c', 'room c');
  await touch(page, AT.stickC);
  await page.waitForTimeout(300);
  return page.evaluate(() => window.__stBuzzes);
}

test('haptics', chromiumOnly('the page\'s vibrate is replaced by a recorder before the page\'s own scripts'), async (t) => {
  const server = await startServer();
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.stop(); });

  for (const off of [false, true]) {
    await t.test(off ? 'turned off in the saves panel, a pickup buzzes nothing' : 'a pickup buzzes once, briefly',
      async () => {
      const context = await browser.newContext(PHONE);
      await context.addInitScript(recordBuzzes);
      const page = await context.newPage();
      const errors = collectErrors(page);
      await openGame(page, server.url);
      if (off) {
        // The player's way: the gear, then the vibration button; the choice is kept for the next visit.
        await page.click('#gear');
        assert.equal(await page.textContent('#haptics'), 'Vibration: on');
        await page.click('#haptics');
        assert.equal(await page.textContent('#haptics'), 'Vibration: off');
        assert.equal(await page.evaluate(() => localStorage.getItem('st-haptics')), 'off');
        await page.click('#menu-close');
      }
      const buzzes = await takeTheStick(page);
      const taken = await page.evaluate(() =>
        Object.keys(localStorage).some((k) => String(localStorage.getItem(k)).includes('itm10')));
      assert.ok(taken, 'the stick was taken (the record holds itm10)');
      assert.deepEqual(buzzes, off ? [] : [[18]]);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
