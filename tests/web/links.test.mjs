// The menu's links on a phone: "?" opens the walkthrough and More Games and the logo the page about the game, each
// from the game's own site (its own origin) in a new tab without a way back to the game (noopener), offline too,
// with the game left on the menu; the pages are in the offline copy and link to each other.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, PHONE, watchContext } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
import { chromiumOnly } from './lib/engines.mjs';
import { openGame, runHeadless, status, waitOfflineCopy, waitStatus } from './lib/game.mjs';

// Stage points (1280x720 units) on the menu, and the address the game asks for there; the first subtest checks them
// in the desktop game.
const HOME = 'https://sunkentemple.example.org/';
const LINKS = [
  { name: 'the "?"', at: [1205, 650], url: HOME + 'walkthrough.html', window: '_blank', page: 'walkthrough.html',
    title: 'Sunken Temple: walkthrough' },
  { name: 'More Games', at: [640, 525], url: HOME, window: '_blank', page: 'about.html',
    title: 'Sunken Temple: about the game' },
  { name: 'the logo', at: [130, 655], url: HOME, window: '', page: 'about.html', title: 'Sunken Temple: about the game' },
];
const MENU = 'tick 78\ntick 28\ntick 40\nexpect screen menuz\n';

// Where a stage point is on the page, through the letterbox of the canvas the game draws on (the stage fitted into
// it, centred).
async function stageToPage(page) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('stage').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const scale = Math.min(box.w / 1280, box.h / 720);
  return ([sx, sy]) => [box.x + (box.w - 1280 * scale) / 2 + sx * scale, box.y + (box.h - 720 * scale) / 2 + sy * scale];
}

// A touch as a player's: Playwright's page.evaluate counts as a user gesture, which lets the page open windows for
// a few seconds (Chromium's transient activation lasts 5 s), so the tap comes 6 s after the last one.
async function playerTap(page, [x, y]) {
  await page.waitForTimeout(6000);
  await page.touchscreen.tap(x, y);
}

// What an opened page shows: its title, its first heading, whether its own Lato is drawn, and what it links to.
function looks(p) {
  return p.evaluate(async () => {
    await document.fonts.ready;
    return {
      title: document.title, h1: document.querySelector('h1')?.textContent,
      lato: [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'Lato' && f.status === 'loaded').length,
      opener: window.opener === null ? 'none' : 'a way back',
      links: [...document.querySelectorAll('a[href]')].map((a) => a.getAttribute('href')),
      ids: [...document.querySelectorAll('[id]')].map((e) => e.id),
    };
  });
}

test('the menu\'s links open the game\'s own pages from its site, offline too',
  chromiumOnly('the popup blocker is turned back on and new tabs are followed through playwright'), async (t) => {
  await t.test('the points touched open in the desktop game what this test expects', async () => {
    const script = MENU + LINKS.map((l) => `down ${l.at.join(' ')}\nup ${l.at.join(' ')}\n`).join('') + 'print links\n' +
      'expect screen menuz\n';
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'st-links-')), 'links.st');
    fs.writeFileSync(file, script);
    const r = await runHeadless(file);
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
    assert.equal(r.status, 0, r.errors);
    assert.deepEqual(JSON.parse(r.output), LINKS.map((l) => ({ url: l.url, window: l.window })));
  });

  const server = await startServer();
  // With the browser's popup blocker on, as a player's browser has it: a link must open within a gesture that lets
  // a page open a window (for a touch, the finger lifting; its press does not).
  const browser = await launch({ ignoreDefaultArgs: ['--disable-popup-blocking'] });
  t.after(async () => { await browser.close(); await server.stop(); });
  const context = await browser.newContext(PHONE);
  const errors = watchContext(context);
  const page = await context.newPage();
  await openGame(page, server.url);

  await t.test('the pages are kept by the offline copy, after the first screens', async () => {
    const manifest = await (await fetch(server.url + 'asset-manifest.json')).json();
    for (const p of ['walkthrough.html', 'about.html']) {
      assert.ok(manifest.rest.includes(p), `${p} in the manifest's rest`);
      assert.ok(!manifest.first.includes(p), `${p} not among the first screens' files`);
    }
  });

  await waitOfflineCopy(page);
  await context.setOffline(true);
  await waitStatus(page, (s) => s.screen === 'menuz', 'the menu');
  await page.waitForTimeout(700);  // the buttons are revealed one by one
  const at = await stageToPage(page);

  for (const link of LINKS) {
    await t.test(`${link.name} opens ${link.page} of the game's own site in a new tab, offline`, async () => {
      const [opened] = await Promise.all([context.waitForEvent('page', { timeout: 20000 }), playerTap(page, at(link.at))]);
      await opened.waitForLoadState('load');
      assert.equal(opened.url(), server.url + link.page);
      const seen = await looks(opened);
      assert.equal(seen.title, link.title);
      assert.ok(seen.h1 && seen.h1.startsWith('Sunken Temple'), `a heading: ${seen.h1}`);
      assert.equal(seen.lato, await opened.evaluate(() => [...document.fonts].length), 'every Lato face of the page is drawn');
      assert.ok(seen.lato >= 2, `the page carries its Lato faces (${seen.lato})`);
      assert.equal(seen.opener, 'none');
      // Every link stays within the two pages: a step of this page, or the other page, which loads offline too.
      for (const href of seen.links) {
        if (href.startsWith('#')) assert.ok(seen.ids.includes(href.slice(1)), `${href} is on the page`);
        else assert.ok(['walkthrough.html', 'about.html'].includes(href), `${href} is one of the game's pages`);
      }
      const other = link.page === 'about.html' ? 'walkthrough.html' : 'about.html';
      await Promise.all([opened.waitForNavigation(), opened.click(`nav a[href="${other}"]`)]);
      assert.equal(opened.url(), server.url + other);
      assert.ok((await looks(opened)).h1.startsWith('Sunken Temple'));
      await opened.close();
      assert.equal((await status(page)).screen, 'menuz', 'the game stays on the menu');
    });
  }
  await context.setOffline(false);
  assert.deepEqual(errors, [], 'no console error or uncaught exception anywhere');
});
