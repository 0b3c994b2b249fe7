// The page's service worker: it keeps one release of the game for an offline start. scripts/web-build
// writes RELEASE above this line: the release's version, the files kept at once (page, script, wasm,
// data, packages, manifest, icons) and the files kept once the game has fetched them (music, full
// fonts), each with the first 32 hex digits of its SHA-256.
//
// A new release installs in the background while the game plays, copying the files it shares with
// the old one; it is taken at the next start (the navigation that starts the page), never under a
// running game. Old releases' caches go when the new one activates.
/* global RELEASE */
'use strict';

const PREFIX = 'orvo-';
const CACHE = PREFIX + RELEASE.version;

const scope = new URL(self.registration.scope);
const urlOf = (name) => new URL(name, scope).href;
const hashOf = (name) => RELEASE.kept[name] || RELEASE.later[name];

// The release file a request names (its query left out), or null for anything else.
function fileOf(url) {
  const u = new URL(url);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return null;
  let name;
  try {
    name = decodeURIComponent(u.pathname.slice(scope.pathname.length));
  } catch (e) {
    return null;
  }
  return Object.prototype.hasOwnProperty.call(RELEASE.kept, name) ||
         Object.prototype.hasOwnProperty.call(RELEASE.later, name) ? name : null;
}

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest.subarray(0, 16), (b) => b.toString(16).padStart(2, '0')).join('');
}

// A response holding `body`, with only the headers that describe it (the body is no longer
// compressed as it came over the network).
function stored(body, from) {
  const headers = new Headers();
  for (const name of ['Content-Type', 'Last-Modified', 'ETag']) {
    const value = from.headers.get(name);
    if (value) headers.set(name, value);
  }
  headers.set('Content-Length', String(body.byteLength));
  return new Response(body, { status: 200, statusText: 'OK', headers });
}

// The bytes of `name` as this release has them: a copy from an older release's cache when its
// hash is the same, else from the network. Refused when the hash differs (a server changed
// mid-release, or a damaged answer): nothing unchecked is kept.
async function fetchChecked(name, fromNetwork) {
  for (const older of await caches.keys()) {
    if (!older.startsWith(PREFIX) || older === CACHE) continue;
    const hit = await (await caches.open(older)).match(urlOf(name));
    if (!hit) continue;
    const body = await hit.arrayBuffer();
    if (await sha256(body) === hashOf(name)) return stored(body, hit);
  }
  if (!fromNetwork) return null;
  const response = await fetch(urlOf(name), { cache: 'no-cache' });
  if (response.status !== 200) throw new Error(name + ': HTTP ' + response.status);
  const body = await response.arrayBuffer();
  const hash = await sha256(body);
  if (hash !== hashOf(name)) throw new Error(name + ': its hash is ' + hash + ', not ' + hashOf(name));
  return stored(body, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(Object.keys(RELEASE.kept).map(async (name) => {
      await cache.put(urlOf(name), await fetchChecked(name, true));
    }));
    // The music and fonts an older release had fetched come along where they did not change.
    await Promise.all(Object.keys(RELEASE.later).map(async (name) => {
      const copy = await fetchChecked(name, false);
      if (copy) await cache.put(urlOf(name), copy);
    }));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  })());
});

// A release waiting to be taken is asked to at the next start (see cacheForStart).
self.addEventListener('message', (event) => {
  if (event.data === 'take') self.skipWaiting();
});

// The cache each page's start was served from, by client: its later requests come from the same
// release even while a newer one takes over.
const startedWith = new Map();

// The cache a start is served from: a release that finished installing is taken (it activates
// once this worker has no request left in hand), else this one's.
async function cacheForStart() {
  const waiting = self.registration.waiting;
  if (waiting && waiting.state === 'installed') {
    waiting.postMessage('take');
    const next = await newestWholeCacheBut(CACHE);
    if (next) return next;
  }
  return (await caches.has(CACHE)) ? CACHE : newestWholeCacheBut(CACHE);
}

// After a hand-over this worker may still answer for a page whose start came from the next release.
async function cacheFor(clientId) {
  if (startedWith.has(clientId)) return startedWith.get(clientId);
  return (await caches.has(CACHE)) ? CACHE : newestWholeCacheBut(CACHE);
}

async function newestWholeCacheBut(name) {
  const names = (await caches.keys()).filter((n) => n.startsWith(PREFIX) && n !== name).reverse();
  for (const n of names)
    if (await whole(await caches.open(n))) return n;
  return null;
}

async function whole(cache) {
  const held = new Set((await cache.keys()).map((request) => request.url));
  return Object.keys(RELEASE.kept).every((name) => held.has(urlOf(name)));
}

async function serveKept(event, name) {
  const request = event.request;
  const start = request.mode === 'navigate';
  const cacheName = start ? await cacheForStart() : await cacheFor(event.clientId);
  if (start && cacheName) startedWith.set(event.resultingClientId, cacheName);
  // A start is served from a cache only when its whole release is there, so that a page never
  // runs with another release's script.
  const cache = cacheName && await caches.open(cacheName);
  if (cache && (!start || await whole(cache))) {
    const hit = await cache.match(urlOf(name));
    if (hit) return hit;
  }
  return fetch(request);
}

async function serveLater(event, name) {
  const request = event.request;
  const cacheName = await cacheFor(event.clientId);
  const cache = cacheName && await caches.open(cacheName);
  let file = cache && await cache.match(urlOf(name));
  if (!file) {
    // Fetched whole, whatever part was asked, so that the cache keeps the complete file.
    const response = await fetch(urlOf(name));
    if (response.status !== 200) return response;
    const body = await response.arrayBuffer();
    file = stored(body, response);
    if (cache && await sha256(body) === hashOf(name)) await cache.put(urlOf(name), file.clone());
  }
  return answerRange(request, file);
}

// A request for part of a file ("Range: bytes=first-last") gets that part of the kept whole.
async function answerRange(request, file) {
  const range = /^bytes=(\d*)-(\d*)$/.exec(request.headers.get('Range') || '');
  if (!range || (range[1] === '' && range[2] === '')) return file;
  const body = await file.arrayBuffer();
  const size = body.byteLength;
  let first, last;
  if (range[1] === '') {
    first = Math.max(0, size - Number(range[2]));
    last = size - 1;
  } else {
    first = Number(range[1]);
    last = range[2] === '' ? size - 1 : Math.min(Number(range[2]), size - 1);
  }
  if (first > last || first >= size) {
    return new Response(null, { status: 416, headers: { 'Content-Range': 'bytes */' + size } });
  }
  const headers = new Headers(file.headers);
  headers.set('Content-Range', 'bytes ' + first + '-' + last + '/' + size);
  headers.set('Content-Length', String(last - first + 1));
  return new Response(body.slice(first, last + 1), { status: 206, statusText: 'Partial Content', headers });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const name = fileOf(request.url);
  if (name === null) return;
  // Whatever goes wrong with the cache, the network may still answer.
  const answer = Object.prototype.hasOwnProperty.call(RELEASE.kept, name) ? serveKept(event, name)
                                                                          : serveLater(event, name);
  event.respondWith(answer.catch((error) => {
    console.error('sw: ' + name + ': ' + error);
    return fetch(request);
  }));
});
