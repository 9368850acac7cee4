// Every scenario script, unchanged, through the page's script runner: the same exit status (0) and the same
// standard output as the desktop build's headless game prints for it.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { REPO } from './lib/server.mjs';
import { gameForTest, pool, runHeadless, runScriptInPage } from './lib/game.mjs';

const DIR = path.join(REPO, 'tests/scenarios');
const scripts = fs.readdirSync(DIR).filter((f) => f.endsWith('.st')).sort();

test('scenario scripts in the browser', async (t) => {
  assert.ok(scripts.length > 0);
  const expected = pool(scripts, 6, (f) => runHeadless(path.join(DIR, f)));
  const { page, errors } = await gameForTest(t);
  const want = await expected;
  for (const [i, name] of scripts.entries()) {
    await t.test(name, async () => {
      assert.equal(want[i].status, 0, `the desktop build fails ${name}: ${want[i].errors}`);
      const got = await runScriptInPage(page, fs.readFileSync(path.join(DIR, name), 'utf8'));
      assert.equal(got.errors, want[i].errors, 'standard error');
      assert.equal(got.output, want[i].output, 'standard output');
      assert.equal(got.status, 0, 'exit status');
      // A screenshot the desktop writes is one the browser hands back.
      assert.deepEqual(Object.keys(got.screenshots || {}).sort(), Object.keys(want[i].shots).sort());
    });
  }
  assert.deepEqual(errors, [], 'no console error or uncaught exception');
});
