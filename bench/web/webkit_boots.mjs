// How often the game boots in a WebKit engine: N fresh browsers, each opening the site and waiting for
// window.sunkenTemple.ready, over W3C WebDriver (Node's own fetch; no npm package). Prints one line a boot and the
// tally with each failure's message. Prints; asserts nothing.
//   node bench/web/webkit_boots.mjs wpe [N]              WPE WebKit (Debian's wpewebkit-driver and cog, headless)
//   xvfb-run -a node bench/web/webkit_boots.mjs gtk [N]  WebKitGTK (webkit2gtk-driver and its MiniBrowser)
// JavaScriptCore reads its options from the environment, so one run can try one setting of them, e.g.
//   JSC_useBBQJIT=0 node bench/web/webkit_boots.mjs wpe 24
// Needs sh ./web.sh --build first (ST_SITE names another site folder).
import { spawn } from 'node:child_process';
import net from 'node:net';
import { SITE, startServer } from '../../tests/web/lib/server.mjs';

const ENGINES = {
  wpe: {
    driver: 'WPEWebDriver',
    caps: { 'wpe:browserOptions': { binary: '/usr/bin/cog', args: ['--platform=headless', '--automation'] } },
  },
  gtk: {
    driver: 'WebKitWebDriver',
    caps: { 'webkitgtk:browserOptions': {
      binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', args: ['--automation'] } },
  },
};
const kind = process.argv[2] || 'wpe';
const N = Number(process.argv[3] || 24);
const engine = ENGINES[kind];
if (!engine || !(N > 0)) {
  console.error('usage: node bench/web/webkit_boots.mjs wpe|gtk [N]');
  process.exit(2);
}

const freePort = () => new Promise((resolve, reject) => {
  const s = net.createServer().listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  s.on('error', reject);
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const server = await startServer(SITE);
const port = await freePort();
const driver = spawn(engine.driver, [`--port=${port}`], { stdio: 'ignore' });
const base = `http://127.0.0.1:${port}`;
async function wd(method, path, body) {
  const r = await fetch(base + path, {
    method, headers: { 'content-type': 'application/json' }, body: body ? JSON.stringify(body) : undefined });
  const j = await r.json();
  if (j.value && j.value.error) throw new Error(`${j.value.error}: ${j.value.message}`);
  return j.value;
}

// The page's own answer: ready resolves once the first screen is drawn, or rejects with the boot error it shows.
const BOOT = `const done = arguments[arguments.length - 1];
  const timer = setTimeout(() => done({ ok: false, message: 'no answer in 40 s' }), 40000);
  window.sunkenTemple.ready.then(
    () => { clearTimeout(timer); done({ ok: true, screen: window.sunkenTemple.status().screen }); },
    (e) => { clearTimeout(timer); done({ ok: false, message: String(e && e.message || e) }); });`;

let ok = 0;
const failures = new Map();
let version = '';
try {
  for (let i = 0; i < 100; i++) {
    try { await fetch(base + '/status'); break; } catch { await sleep(100); }
  }
  for (let i = 0; i < N; i++) {
    let sid = null;
    const t0 = Date.now();
    let outcome;
    try {
      const session = await wd('POST', '/session', { capabilities: { alwaysMatch: engine.caps } });
      sid = session.sessionId;
      version = `${session.capabilities.browserName} ${session.capabilities.browserVersion}`;
      await wd('POST', `/session/${sid}/timeouts`, { script: 60000, pageLoad: 60000 });
      await wd('POST', `/session/${sid}/url`, { url: server.url });
      outcome = await wd('POST', `/session/${sid}/execute/async`, { script: BOOT, args: [] });
    } catch (e) {
      outcome = { ok: false, message: `driver: ${e.message}` };
    } finally {
      if (sid) await wd('DELETE', `/session/${sid}`).catch(() => {});
    }
    const ms = Date.now() - t0;
    if (outcome.ok && outcome.screen !== null) {
      ok++;
      console.log(`  boot ${String(i + 1).padStart(3)}  ok (screen ${outcome.screen}, ${ms} ms)`);
    } else {
      failures.set(outcome.message, (failures.get(outcome.message) || 0) + 1);
      console.log(`  boot ${String(i + 1).padStart(3)}  FAILED: ${outcome.message}`);
    }
  }
} finally {
  driver.kill();
  await server.stop();
}
const jsc = Object.keys(process.env).filter((k) => k.startsWith('JSC_')).map((k) => `${k}=${process.env[k]}`);
console.log(`${version || kind}${jsc.length ? ` (${jsc.join(' ')})` : ''}: ${ok} of ${N} boots reached the game`);
for (const [message, n] of failures) console.log(`  ${n} x ${message}`);
