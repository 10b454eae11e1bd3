'use strict';
// Keeps the calculator usable offline once it has been opened over HTTPS or from this machine. Each of
// the page's own files is asked of the server first, so an update is seen at once, and the copy kept
// from the last answer serves when the server cannot be reached.
const cacheName = 'tavro-calculator';
const files = ['./', 'index.html', 'calculator.js', 'calculator.css', 'tavro.js', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(cacheName).then((cache) => cache.put(request, copy)));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true }).then((kept) => kept ?? Response.error())));
});
