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
  await cache.addAll(['./', 'asset-manifest.json', ...manifest.first].map((p) => new Request(p, { cache: 'no-cache' })));
  // Past the browser's HTTP cache: it may hold only the part of a track the page has streamed so far.
  await cache.addAll(manifest.rest.map((p) => new Request(p, { cache: 'no-store' })));
  // The first build takes over at once; a newer one waits until no page runs the older (whose files it deletes).
  if (!self.registration.active) await self.skipWaiting();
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
    return fetch(req);
  })());
});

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
