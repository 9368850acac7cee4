// `npm test`: every test file here once per engine (ST_ENGINES, default all three), the engines side by side, each
// in a `node --test` of its own; one X display and one audio device started for all of them and stopped after.
// Each engine's report is printed whole when it ends, then one line per engine:
//   web tests in chromium: pass (57 tests, 1 skipped)
// Arguments, if any, are the test files to run (default every *.test.mjs).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ensureAudio, ensureDisplay } from './lib/desktop.mjs';
import { ENGINES } from './lib/engines.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const files = process.argv.slice(2).length ? process.argv.slice(2)
  : fs.readdirSync(HERE).filter((f) => f.endsWith('.test.mjs')).sort();
// Test files of one engine at a time: with the three engines at once, about six browsers run side by side.
const CONCURRENCY = process.env.ST_WEB_CONCURRENCY || '2';

const started = Date.now();
const env = { ...process.env };
if (ENGINES.includes('webkit')) env.ST_DISPLAY = await ensureDisplay();
if (ENGINES.includes('firefox') || ENGINES.includes('webkit')) env.ST_PULSE_SERVER = await ensureAudio();

function runEngine(engine) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, ['--test', `--test-concurrency=${CONCURRENCY}`, '--test-timeout=240000',
      '--test-reporter=spec', ...files], { cwd: HERE, env: { ...env, ST_ENGINES: engine }, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { out += d; });
    child.once('exit', (code, signal) => {
      const count = (what) => Number((new RegExp(`^ℹ ${what} (\\d+)$`, 'm').exec(out) || [])[1] || 0);
      resolve({ engine, code, signal, out, seconds: (Date.now() - started) / 1000,
        tests: count('tests'), pass: count('pass'), fail: count('fail'), cancelled: count('cancelled'),
        skipped: count('skipped'), todo: count('todo') });
    });
  });
}

const results = await Promise.all(ENGINES.map((engine) => runEngine(engine).then((r) => {
  process.stdout.write(`\n===== ${engine} (${r.seconds.toFixed(0)} s) =====\n${r.out}`);
  return r;
})));

console.log('');
let failed = false;
for (const r of results) {
  const ok = r.code === 0 && r.fail === 0 && r.cancelled === 0 && r.tests > 0;
  failed ||= !ok;
  const extra = [r.skipped && `${r.skipped} skipped`, r.todo && `${r.todo} to do`, r.fail && `${r.fail} failed`,
    r.cancelled && `${r.cancelled} cancelled`].filter(Boolean);
  console.log(`web tests in ${r.engine}: ${ok ? 'pass' : 'FAIL'} (${r.tests} tests${extra.map((e) => ', ' + e).join('')}; ` +
    `${r.seconds.toFixed(0)} s)${r.signal ? ` killed by ${r.signal}` : ''}`);
}
console.log(`web tests: ${((Date.now() - started) / 1000).toFixed(0)} s in all`);
process.exit(failed ? 1 : 0);
