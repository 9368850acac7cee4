// The project's own server (tools/web/serve.py) on a free port, serving the built site.
import { spawn } from 'node:child_process';
import path from 'node:path';
import fs from 'node:fs';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

export const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const SITE = process.env.ST_SITE ? path.resolve(process.env.ST_SITE) : path.join(REPO, 'build-web/site');

export function assertSite(site = SITE) {
  if (!fs.existsSync(path.join(site, "index.html")))
    throw new Error(`no web build at ${site}: run sh ./web.sh --build first (or set ST_SITE)`);
}

// With `log`, every response the server sends is kept: {t (Date.now() when logged), path, status, bytes, coding}.
export async function startServer(site = SITE, { log = false } = {}) {
  assertSite(site);
  const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
  const child = spawn(python, [path.join(REPO, 'tools/web/serve.py'), site, '--port', '0', ...(log ? [] : ['--quiet'])],
    { stdio: ['ignore', 'pipe', log ? 'pipe' : 'inherit'] });
  const requests = [];
  if (log) {
    readline.createInterface({ input: child.stderr }).on('line', (line) => {
      const m = /"(\S+) (\S+) [^"]*" (\d+) (\d+) (\S+)$/.exec(line);
      if (m) requests.push({ t: Date.now(), method: m[1], path: m[2], status: +m[3], bytes: +m[4], coding: m[5] });
      else if (!/code 404/.test(line)) process.stderr.write(line + '\n');  // a 404 is in the figures already
    });
  }
  const lines = readline.createInterface({ input: child.stdout });
  const url = await new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error(`serve.py exited with ${code}`)));
    lines.once('line', (line) => {
      const m = /at (http:\/\/[^ ]+\/)/.exec(line);
      if (m) resolve(m[1]); else reject(new Error(`serve.py said: ${line}`));
    });
  });
  return {
    url,
    requests,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null || child.signalCode !== null) return resolve();  // stopped already
      child.once('exit', resolve);
      child.kill('SIGTERM');
    }),
  };
}
