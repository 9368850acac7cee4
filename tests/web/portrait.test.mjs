// A phone held upright: a card over the game asks for it sideways; "Play upright" puts the card away (a phone whose
// rotation is locked) and the game takes touches behind it; turned sideways and upright again, the card is back.
import test from 'node:test';
import assert from 'node:assert/strict';
import { launch, PHONE } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
import { chromiumOnly } from './lib/engines.mjs';
import { openGame, pressUntil, waitStatus } from './lib/game.mjs';

const UPRIGHT = { width: 390, height: 844 };
const cardShown = (page) => page.evaluate(() => {
  const r = document.getElementById('turn-card').getBoundingClientRect();
  return r.width >= window.innerWidth && r.height >= window.innerHeight;
});

test('the portrait card', chromiumOnly('the phone is turned with playwright\'s setViewportSize'), async (t) => {
  const server = await startServer();
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.stop(); });
  const page = await browser.newPage({ ...PHONE, viewport: UPRIGHT });
  await openGame(page, server.url);
  await waitStatus(page, (s) => s.screen === 'menuz', 'the menu', 30000);
  assert.equal(await cardShown(page), true, 'upright: the card covers the screen');
  assert.equal(await page.textContent('#turn-hint'), 'Turn your phone sideways for a bigger picture.');
  await page.tap('#turn-dismiss');
  assert.equal(await cardShown(page), false, 'put away');
  await page.waitForTimeout(700);  // the menu's buttons are revealed one by one
  await pressUntil(page, [640, 340], 'intro', { touch: true });
  // Sideways there is no card; upright again, it is back.
  await page.setViewportSize(PHONE.viewport);
  await page.waitForFunction(() => !document.body.classList.contains('portrait'));
  assert.equal(await cardShown(page), false, 'sideways: no card');
  await page.setViewportSize(UPRIGHT);
  await page.waitForFunction(() => document.body.classList.contains('portrait'));
  assert.equal(await cardShown(page), true, 'upright again: the card is back');
});
