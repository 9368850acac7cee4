// Debian's Chromium driven by playwright-core (no browser of its own is downloaded), always from a fresh profile.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium (sh tools/setup.sh --test) or set $CHROMIUM');
}

// Quiet, reproducible runs: no background traffic, no updates, no QUIC, software drawing.
export const CHROMIUM_ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

export const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function options(extra = {}) {
  const { args = [], ...rest } = extra;
  // Playwright turns the sandbox off itself; it cannot work as root anyway.
  const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return { executablePath: chromiumPath(), headless: true, args: [...CHROMIUM_ARGS, ...sandbox, ...args], ...rest };
}

export function launch(extra) {
  return chromium.launch(options(extra));
}

export function freshProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'st-chromium-'));
}

// A profile kept on disk (IndexedDB, localStorage, the service worker), for runs that relaunch the browser on it.
export function launchPersistent(profile, extra) {
  return chromium.launchPersistentContext(profile, options(extra));
}

// The browser processes this test process started (their ids), found among its children.
export function browserPids() {
  const mine = [];
  const children = (pid) => {
    let out = [];
    try {
      for (const t of fs.readdirSync(`/proc/${pid}/task`))
        out.push(...fs.readFileSync(`/proc/${pid}/task/${t}/children`, 'utf8').split(/\s+/).filter(Boolean));
    } catch { /* gone */ }
    return out.map(Number);
  };
  for (const pid of children(process.pid)) {
    let exe = '';
    try { exe = fs.readlinkSync(`/proc/${pid}/exe`); } catch { continue; }
    if (/chrom/.test(path.basename(exe))) mine.push(pid);
  }
  return mine;
}

// Every console error and uncaught exception or unhandled rejection of a page, for the test to fail on.
export function collectErrors(page, sink = []) {
  page.on('console', (msg) => {
    // A document without icons of its own (a test looking at a JSON file) makes the browser ask for /favicon.ico.
    if (msg.type() === 'error' && !/\/favicon\.ico$/.test(msg.location().url || ''))
      sink.push(`console error on ${page.url()}: ${msg.text()} (${msg.location().url || 'no location'})`);
  });
  page.on('pageerror', (err) => sink.push(`uncaught on ${page.url()}: ${err.stack || err}`));
  return sink;
}

export function watchContext(context, sink = []) {
  for (const p of context.pages()) collectErrors(p, sink);
  context.on('page', (p) => collectErrors(p, sink));
  // Service worker failures reach no page console.
  context.on('serviceworker', (w) => w.on('console', (m) => {
    if (m.type() === 'error') sink.push(`service worker console error: ${m.text()}`);
  }));
  return sink;
}

export { execFileSync };
