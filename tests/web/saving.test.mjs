// The page when saving goes wrong or the player looks at the saves: the "not being saved" notice is read, not
// tapped (it lasts a few seconds, takes no touch, and a mark on the gear stays while saving is off) and says the
// browser's own reason; an imported record too big to be saved again is refused with the reason; and the game
// waits while the saves panel covers it. Chromium only: what is tested is the page's own script and style, the
// same in every engine, and the failing storage is made by replacing the Storage and IndexedDB methods before the
// page's scripts run, which playwright's init scripts do.
import test from 'node:test';
import assert from 'node:assert/strict';
import { launch } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
import { chromiumOnly } from './lib/engines.mjs';
import { openGame, pressStage, pressUntil, status, waitStatus } from './lib/game.mjs';

async function pageFor(t, init) {
  const server = await startServer();
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.stop(); });
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  if (init) await page.addInitScript(init);
  await openGame(page, server.url);
  await waitStatus(page, (s) => s.screen === 'menuz', 'the menu', 30000);
  await page.waitForTimeout(700);  // the menu's buttons come in
  return page;
}

// A record file as the game writes it, by hand: FNV-1a 64 of the compact entries (keys sorted) in its header.
function recordFile(entriesJson) {
  let h = 0xcbf29ce484222325n;
  for (const byte of Buffer.from(entriesJson, 'utf8')) h = BigInt.asUintN(64, (h ^ BigInt(byte)) * 0x100000001b3n);
  return `{"checksum":"${h.toString(16).padStart(16, '0')}","entries":${entriesJson},"format":"sunken-temple-save","version":1}`;
}

async function importFile(page, bytes) {
  if (await page.isHidden('#menu')) await page.click('#gear');
  await page.$eval('#menu-message', (m) => { m.textContent = ''; });
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#import')]);
  await chooser.setFiles({ name: 'save.json', mimeType: 'application/json', buffer: Buffer.from(bytes) });
  await page.waitForFunction(() => document.getElementById('menu-message').textContent !== '');
  return page.textContent('#menu-message');
}

test('with both stores open but every write refused, the notice says why, stays, and lets the taps through',
  chromiumOnly('the failing storage is made by an init script'), async (t) => {
  const page = await pageFor(t, () => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (/^sunken-temple:(record|backup|generation)/.test(key)) {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      }
      return setItem.call(this, key, value);
    };
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode) {
      if (mode === 'readwrite') throw new DOMException('The disk is full.', 'UnknownError');
      return transaction.call(this, stores, mode);
    };
  });
  const banner = '#save-banner';
  assert.equal(await page.isVisible(banner), false, 'nothing to say before the first save');
  await pressUntil(page, [640, 340], 'intro');
  assert.equal(await page.isVisible(banner), false, 'the menu\'s Play saves nothing');
  await pressUntil(page, [850, 660], 'f');  // Begin: the first save
  await page.waitForSelector(banner, { state: 'visible', timeout: 5000 });
  // The banner says it in one line a player reads at a glance; the saves panel says why, in the browser's words.
  const text = await page.textContent(banner);
  assert.equal(text, 'Your progress is not being saved: this browser refused to store it.');
  assert.equal(await page.$eval(banner, (b) => getComputedStyle(b).pointerEvents), 'none');
  // A tap where the notice stands reaches the game, not the notice.
  const under = await page.$eval(banner, (b) => {
    const r = b.getBoundingClientRect();
    return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2).id;
  });
  assert.equal(under, 'stage');
  // Still there a second and a half after the tap that caused it, and after the next tap meant for the game.
  await page.waitForTimeout(1500);
  assert.equal(await page.isVisible(banner), true, 'the notice went before it could be read');
  await pressUntil(page, [54, 672], 'menuz');  // the HUD's menu button
  assert.equal(await page.isVisible(banner), true, 'a tap for the game took the notice away');
  assert.equal((await status(page)).saving, false);
  // Then it goes by itself, and the mark on the gear stays.
  await page.waitForSelector(banner, { state: 'hidden', timeout: 8000 });
  assert.equal(await page.$eval('#gear', (g) => g.classList.contains('not-saving') &&
    getComputedStyle(g, '::after').content !== 'none'), true, 'no mark while saving is off');
  await page.click('#gear');
  const why = await page.textContent('#menu-message');
  assert.match(why, /QuotaExceededError: The quota has been exceeded/, why);
  assert.match(why, /UnknownError: The disk is full/, why);
  assert.doesNotMatch(why, /\(\)/, why);
});

test('an imported record under 1 MiB that is over it once saved is refused with the reason',
  chromiumOnly('the file is given through playwright\'s file chooser'), async (t) => {
  const page = await pageFor(t);
  // 75,000 small numbers: 900 KB written compactly, over 1 MiB as the game writes a record.
  const keys = Array.from({ length: 75000 }, (_, i) => `"k${String(i).padStart(6, '0')}":1`);
  const bytes = recordFile('{' + keys.join(',') + ',"po":"f"}');
  assert.ok(bytes.length < 1 << 20, 'the file itself is under 1 MiB');
  const said = await importFile(page, bytes);
  assert.match(said, /not a Sunken Temple save we can use \(larger than 1 MiB once saved\)/, said);
  assert.equal((await status(page)).screen, 'menuz', 'the game goes on as it was');
  // One that fits is taken.
  const fits = await importFile(page, recordFile('{"po":"f"}'));
  assert.match(fits, /Save imported/, fits);
});

test('under water, the air waits while the saves panel is open', chromiumOnly('one engine shows the page\'s timing'),
  async (t) => {
  const page = await pageFor(t);
  // In the lever gallery with the meter near its end: about four seconds of air left.
  const said = await importFile(page, recordFile('{"air":true,"hand":"empty","o2":1150,"po":"k"}'));
  assert.match(said, /Save imported/, said);
  await waitStatus(page, (s) => s.screen === 'menuz', 'the menu again', 30000);
  await page.waitForTimeout(700);
  await pressUntil(page, [640, 340], 'k');
  await page.click('#gear');
  await page.waitForTimeout(7000);
  assert.equal((await status(page)).screen, 'k', 'the air ran out behind the panel');
  await page.click('#menu-close');
  // Closed, the air runs again and runs out.
  await waitStatus(page, (s) => s.screen === 'f', 'the courtyard, out of air', 15000);
});
