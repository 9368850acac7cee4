// Every scenario script, unchanged, through the page's script runner in each engine: the same exit status (0) and
// the same standard output as the desktop build's headless game prints for it.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { ENGINES } from './lib/engines.mjs';
import { REPO } from './lib/server.mjs';
import { gameInEngine, pool, runHeadless, runScriptInPage } from './lib/game.mjs';

const DIR = path.join(REPO, 'tests/scenarios');
const scripts = fs.readdirSync(DIR).filter((f) => f.endsWith('.st')).sort();
let expected = null;  // the desktop's answers, made once for every engine
const desktopAnswers = () => (expected ||= pool(scripts, 6, (f) => runHeadless(path.join(DIR, f))));

for (const engine of ENGINES) {
  test(`scenario scripts in ${engine}`, async (t) => {
    assert.ok(scripts.length > 0);
    const answers = desktopAnswers();
    const { page } = await gameInEngine(t, engine);
    const want = await answers;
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
    assert.deepEqual(page.errors, [], 'no console error or uncaught exception');
  });
}
