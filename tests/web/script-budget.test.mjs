// The page's script runner cannot freeze the tab: a script plays in slices with the page's own tasks running
// between them, ends with a script error (status 2) past its wall-clock budget, and gives the desktop's answer for
// a script over the tick budget or holding a NUL byte. Bounded: the slow script has half a second.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ENGINES } from './lib/engines.mjs';
import { gameInEngine, runHeadless, runScriptInPage } from './lib/game.mjs';

const HUGE = 'tick 10000000\n'.repeat(20);  // 200 million ticks asked for: the tick budget stops it at line 1
const NUL = 'tick 2\n\0tick\nprint screen\n';

async function desktop(text) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'st-budget-'));
  try {
    fs.writeFileSync(path.join(dir, 'script.st'), text);
    return await runHeadless(path.join(dir, 'script.st'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

for (const engine of ENGINES) {
  test(`script budgets in ${engine}`, async (t) => {
    const { page } = await gameInEngine(t, engine);
    for (const [name, text, error] of [
      ['over the tick budget', HUGE, 'line 1: the script asks for more than 1000000 ticks in all\n'],
      ['a NUL byte', NUL, 'line 2: a NUL byte in the script\n'],
    ]) {
      await t.test(name, async () => {
        const want = await desktop(text);
        assert.deepEqual([want.status, want.errors], [2, error], 'the desktop');
        const got = await runScriptInPage(page, text);
        assert.deepEqual([got.status, got.output, got.errors], [2, want.output, want.errors]);
      });
    }
    await t.test('past the wall-clock budget, the page answering meanwhile', async (st) => {
      const got = await page.evaluate(async () => {
        const started = performance.now();
        let last = started, worst = 0, turns = 0, done = false;
        const run = window.sunkenTemple.runScript('tick 999999\nprint screen\n', { seconds: 0.5 });
        (async () => {
          while (!done) {
            await new Promise((r) => setTimeout(r, 0));
            const now = performance.now();
            worst = Math.max(worst, now - last);
            last = now;
            turns++;
          }
        })();
        const result = await run;
        done = true;
        return { status: result.status, output: result.output, errors: result.errors, worst, turns,
          seconds: (performance.now() - started) / 1000 };
      });
      st.diagnostic(`${got.turns} turns of the page in ${got.seconds.toFixed(2)} s, the longest wait ${got.worst.toFixed(0)} ms`);
      assert.equal(got.status, 2);
      assert.equal(got.output, '');
      assert.equal(got.errors, 'line 1: the script ran longer than its 0.5 s\n');
      assert.ok(got.seconds < 5, `the script ended ${got.seconds.toFixed(2)} s after it began`);
      assert.ok(got.turns >= 3, `the page had ${got.turns} turns while the script ran`);
      assert.ok(got.worst < 500, `the page waited up to ${got.worst.toFixed(0)} ms for its turn`);
    });
    // The runner still plays a script to its end after one was stopped.
    const after = await runScriptInPage(page, 'tick 3\nprint screen\n');
    assert.deepEqual([after.status, after.errors], [0, '']);
  });
}
