// The offline copy of the site, one build at a time. The build stamps this
// file with its own hash and each file's SHA-256; the worker keeps the files
// in a cache named by that hash, fetched whole and checked when it is
// installed, so a cache never holds files of two builds. Requests are
// answered from the cache first: a visit starts at once on any network, or
// none, or one that never answers. A changed build arrives as a changed
// worker, fetched in the background; it waits until the page asks it to take
// over ("a new version is ready") or until no tab uses the old one.
'use strict';

const kBuild = '@ZENTILO_BUILD@';
const kCache = 'zentilo-' + kBuild;
// [name, SHA-256 in hex]
const kSiteFiles = @ZENTILO_SITE_FILES@;
// What a file not in the copy waits for from the network.
const kNetworkWaitMs = 10000;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// One site file from the network, refused unless it is this build's.
async function fetchChecked(name, digest) {
  const response = await fetch(new Request(name, { cache: 'reload' }));
  if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
  const body = await response.clone().arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== digest) {
    throw new Error(name + ' is not of build ' + kBuild + ' (the site changed while it was fetched)');
  }
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(kSiteFiles.map(([name, digest]) => fetchChecked(name, digest)));
    const cache = await caches.open(kCache);
    await Promise.all(responses.map((response, i) => cache.put(kSiteFiles[i][0], response)));
    // The first worker of a visitor takes over at once; a later one waits.
    if (!self.registration.active) await self.skipWaiting();
  })().catch(async (error) => {
    await caches.delete(kCache);
    throw error;
  }));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith('zentilo-') && name !== kCache)
      .map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

// The site file a URL names ("./" is the page), or null.
function siteFileOf(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return kSiteFiles.some(([file]) => file === name) ? name : null;
}

function fetchWithin(request, milliseconds) {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), milliseconds);
  return fetch(request, { signal: controller.signal }).finally(() => clearTimeout(timer));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const name = siteFileOf(url) || (request.mode === 'navigate' && url.origin === self.location.origin ? 'index.html' : null);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const kept = await cache.match(name);
    if (kept) return kept;
    // Only when the copy is gone (the browser cleared it): the network, for
    // a limited time.
    return fetchWithin(request, kNetworkWaitMs);
  })());
});
