// The offline copy: every file of one build in a cache named by that build's version. A new build installs
// whole beside the old one and takes over only when complete and no page of the old one is open; pages are
// answered from the current build's cache only, so files of two builds never mix.
'use strict';
const VERSION = '__ST_BUILD_VERSION__';
const CACHE = 'sunken-temple-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(install().catch((e) => {
    console.warn('sunken-temple: the offline copy of this build could not be made: ' + e);
    throw e;
  }));
});

async function install() {
  const r = await fetch('asset-manifest.json', { cache: 'no-store' });
  const manifest = await r.json();
  if (manifest.version !== VERSION) throw new Error('the site changed while this build installed');
  const cache = await caches.open(CACHE);
  // What the first screens need first, then the rooms and the music; all of it, or the install fails.
  await cacheWhole(cache, ['./', 'asset-manifest.json', ...manifest.first]);
  await cacheWhole(cache, manifest.rest);
  // The first build takes over at once; a newer one waits until no page runs the older (whose files it deletes).
  if (!self.registration.active) await self.skipWaiting();
}

// Each file fetched past the browser's HTTP cache, which may hold only the part of a track the page has streamed
// so far: revalidating (`no-cache`) lets Firefox answer with that stored 206, `reload` always asks the server for
// the whole file. Only whole answers are kept (200, no range); one that is not fails the install, and the next
// page load tries again.
async function cacheWhole(cache, paths) {
  const responses = await Promise.all(paths.map(async (p) => {
    const req = new Request(p, { cache: 'reload' });
    const res = await fetch(req);
    if (!isWhole(res)) throw new Error(p + ': ' + res.status + (res.headers.has('Content-Range') ? ' (a part)' : ''));
    return [req, res];
  }));
  await Promise.all(responses.map(([req, res]) => cache.put(req, res)));
}

function isWhole(res) {
  return res.status === 200 && res.type === 'basic' && !res.headers.has('Content-Range');
}

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (key !== CACHE && key.startsWith('sunken-temple-')) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Browsers ask for /favicon.ico on pages that name no icon (a file of the site opened by itself): the game's.
    if (new URL(req.url).pathname.endsWith('/favicon.ico')) {
      const icon = await cache.match('icons/icon-192.png');
      if (icon) return icon;
    }
    // Music is streamed with range requests; the cached whole file answers them.
    const hit = await cache.match(req, { ignoreSearch: true, ignoreVary: true });
    if (hit) return req.headers.has('range') ? ranged(hit, req.headers.get('range')) : hit;
    if (/\/sunken-temple-scripts\.[a-z]+$/.test(new URL(req.url).pathname)) return onDemand(cache, req);
    return fetch(req);
  })().catch((e) => {
    console.warn('sunken-temple: cannot answer ' + req.url + ': ' + e);
    throw e;
  }));
});

// The script runner's module is kept only once asked for, and only while the site still serves this build: a
// module of another build would not fit this build's page.
async function onDemand(cache, req) {
  const r = await fetch('asset-manifest.json', { cache: 'no-store' });
  const manifest = await r.json();
  if (manifest.version !== VERSION) return new Response('this build is no longer served: reload the page', { status: 409 });
  const response = await fetch(req, { cache: 'reload' });
  if (isWhole(response)) await cache.put(req, response.clone());
  return response;
}

async function ranged(response, range) {
  const m = /^bytes=(\d*)-(\d*)$/.exec(range);
  const body = await response.arrayBuffer();
  if (!m) return new Response(body, { status: 200, headers: response.headers });
  let start = m[1] === '' ? body.byteLength - Number(m[2]) : Number(m[1]);
  let end = m[1] !== '' && m[2] !== '' ? Number(m[2]) : body.byteLength - 1;
  start = Math.max(0, start);
  end = Math.min(end, body.byteLength - 1);
  if (start > end) return new Response(null, { status: 416, headers: { 'Content-Range': 'bytes */' + body.byteLength } });
  const headers = new Headers(response.headers);
  headers.set('Content-Range', 'bytes ' + start + '-' + end + '/' + body.byteLength);
  headers.set('Content-Length', String(end - start + 1));
  return new Response(body.slice(start, end + 1), { status: 206, headers });
}
