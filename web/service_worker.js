// The offline copy of the site. Every file the page uses is fetched into the
// cache when the worker is installed; after that a request goes to the
// network first, so a visitor online always gets the current site (and the
// copy is brought up to date), and only a request that fails is answered
// from the copy: a reload without a network still plays.
'use strict';

const kCache = 'zentilo-site';
const kSiteFiles = [
  './', 'index.html', 'zentilo_page.css', 'xterm.css', 'xterm.js', 'fflate.js',
  'save_store.js', 'game_lock.js', 'save_set_files.js', 'share_link.js', 'blink_layer.js', 'screen_fit.js',
  'save_set_controls.js', 'rle_pattern.js', 'rle_controls.js',
  'zentilo_page.js', 'zentilo.js', 'zentilo.wasm', 'zentilo.data',
  'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kSiteFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kCache).then((cache) => cache.put(request, copy));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true }).then((kept) => {
    if (kept) return kept;
    if (request.mode === 'navigate') return caches.match('index.html');
    return Response.error();
  })));
});
