// Storage that lasts: once the player has made progress (the first save), the page asks the browser to keep the
// game's storage (navigator.storage.persist) where it offers that, never before; the saves panel says whether it
// was granted. A browser without the call plays and saves all the same, and the panel says the saves may go.
import test from 'node:test';
import assert from 'node:assert/strict';
import { launch } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
import { chromiumOnly } from './lib/engines.mjs';
import { openGame, pressUntil, status, waitStatus } from './lib/game.mjs';

const KEPT = 'This browser keeps your saves until you delete them.';
const MAY_GO = 'This browser may clear your saves when it needs room or after weeks away: Export keeps a copy.';

async function panelLine(page) {
  await page.click('#gear');
  const line = await page.textContent('#menu-keeping');
  await page.click('#menu-close');
  return line;
}

for (const [name, persist, expect] of [
  ['granted', 'true', { keep: 'granted', line: KEPT }],
  ['refused', 'false', { keep: 'refused', line: MAY_GO }],
  ['not offered by the browser', null, { keep: 'not offered', line: MAY_GO }],
]) {
  test(`the browser asked to keep the saves after the first progress: ${name}`,
    chromiumOnly('the answer is given by a script playwright puts before the page\'s own'), async (t) => {
    const server = await startServer();
    const browser = await launch();
    t.after(async () => { await browser.close(); await server.stop(); });
    const page = await browser.newPage();
    // The browser's answer, counted: asked once, and only after the first save.
    await page.addInitScript((answer) => {
      window.__stAsked = 0;
      if (answer === null) { delete StorageManager.prototype.persist; return; }
      StorageManager.prototype.persisted = async () => false;
      StorageManager.prototype.persist = async () => { window.__stAsked++; return answer === 'true'; };
    }, persist);
    await openGame(page, server.url);
    await waitStatus(page, (s) => s.screen === 'menuz', 'the menu', 30000);
    await page.waitForTimeout(700);
    assert.equal((await status(page)).keep, 'unasked', 'nothing asked before any progress');
    assert.equal(await panelLine(page), '');
    await pressUntil(page, [640, 340], 'intro');
    await pressUntil(page, [850, 660], 'f');
    const s = await waitStatus(page, (st) => !['unasked', 'asking'].includes(st.keep), 'the answer');
    assert.equal(s.keep, expect.keep);
    assert.equal(s.saving, true);
    assert.equal(await page.evaluate(() => window.__stAsked), persist === null ? 0 : 1);
    assert.equal(await panelLine(page), expect.line);
  });
}
