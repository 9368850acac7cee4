// The browser's own compositor against the desktop's: the screenshots a script takes in the page and in the
// headless desktop game, for the same states, must look the same within a tolerance.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ENGINES } from './lib/engines.mjs';
import { gameInEngine, runHeadless, runScriptInPage } from './lib/game.mjs';
import { decodePng, fromDataUrl, compare } from './lib/png.mjs';

const SCRIPTS = path.join(path.dirname(fileURLToPath(import.meta.url)), 'scripts');
// Per picture: the mean absolute difference per channel (0..255), the share of pixels where a channel differs by
// more than 32, and the worst 32x32 block's mean difference. Measured here: means 0.8-1.2, shares 0.06-0.45 %,
// worst blocks 14-31 (the text fields sit about a pixel apart from pango's, and the title's gradient lettering
// shades a little differently); a missing, misplaced or wrongly scaled picture goes far beyond.
const TOLERANCE = { meanAbs: 2.5, farShare: 0.01, worstBlock: 40 };

// The desktop's pictures of each script, made once for every engine.
const references = new Map();
function reference(script) {
  if (!references.has(script)) references.set(script, runHeadless(script));
  return references.get(script);
}

// Where an engine is known to draw unlike the desktop and the page does not make up for it yet: the test runs and
// prints its figures, and counts as to do (not failed) there.
const KNOWN = {
  webkit: 'WebKitGTK rounds glyph advances up to whole pixels, so the end screen\'s long spaced lines run wider ' +
    '(the menu and its title agree)',
};

async function drawsAsTheDesktop(t, engine, SCRIPT) {
  const want = reference(SCRIPT);
  const { page } = await gameInEngine(t, engine);
  const got = await runScriptInPage(page, fs.readFileSync(SCRIPT, 'utf8'));
  const desktop = await want;
  assert.equal(desktop.status, 0, desktop.errors);
  assert.equal(got.status, 0, got.errors);
  assert.equal(got.output, desktop.output);
  const names = Object.keys(desktop.shots).sort();
  assert.deepEqual(Object.keys(got.screenshots).sort(), names);
  const out = process.env.ST_PIXELS_OUT;  // where to keep the browser's pictures for a look, if wanted
  const rows = [];
  for (const name of names) {
    const ref = decodePng(desktop.shots[name]);
    const mine = fromDataUrl(got.screenshots[name]);
    if (out) {
      fs.mkdirSync(out, { recursive: true });
      fs.writeFileSync(path.join(out, `${engine}-` + name), Buffer.from(got.screenshots[name].split(',')[1], 'base64'));
      fs.writeFileSync(path.join(out, 'desktop-' + name), desktop.shots[name]);
    }
    rows.push({ name, size: `${ref.width}x${ref.height}`, ...compare(mine, ref) });
  }
  for (const r of rows)
    console.log(`${r.name.padEnd(18)} ${r.size.padEnd(10)} mean |d| ${r.meanAbs.toFixed(2).padStart(5)}  ` +
      `>32: ${(100 * r.farShare).toFixed(2).padStart(5)} %  worst 32x32 block mean |d| ${r.worstBlock.toFixed(1)}`);
  for (const r of rows) {
    assert.ok(r.meanAbs <= TOLERANCE.meanAbs, `${r.name}: mean difference ${r.meanAbs.toFixed(2)}`);
    assert.ok(r.farShare <= TOLERANCE.farShare, `${r.name}: ${(100 * r.farShare).toFixed(2)} % of pixels far off`);
    assert.ok(r.worstBlock <= TOLERANCE.worstBlock, `${r.name}: a block differs by ${r.worstBlock.toFixed(1)} on average`);
  }
  assert.deepEqual(page.errors, [], 'no console error or uncaught exception');
}

for (const engine of ENGINES) {
  test(`${engine} draws what the desktop draws`, { todo: KNOWN[engine] },
    (t) => drawsAsTheDesktop(t, engine, path.join(SCRIPTS, 'pixels.st')));
  // The effects' shapes (ripple, shadow, red edge, black) and faded copies of a past frame, drawn by the page itself.
  test(`${engine} draws the effects as the desktop does`,
    (t) => drawsAsTheDesktop(t, engine, path.join(SCRIPTS, 'effects.st')));
}
