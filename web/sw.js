// The page's service worker: the page's own files from the network while
// there is one, and from the copies it kept when there is none, so that the
// page reloads offline. It asks for nothing outside the page's origin.

// PAGE_FILES, the list the build writes.
importScripts('precache.js');

const CACHE = 'pictor-page';

/**
 * The answer to `request`: the network's, kept for later, or the kept copy
 * when the network fails.
 * @param {Request} request
 * @returns {Promise<Response>}
 */
async function answer(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw error;
  }
}

// Every file of the page kept at once: those the first visit loaded came
// before the worker, and it never saw them. Installed, it takes that visit's
// page at once too, so that one visit is enough to reload offline.
self.addEventListener('install', (event) => {
  self.skipWaiting();
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(self.PAGE_FILES)));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
