// The page's service worker: it keeps every file the page needs, so that the game starts and
// plays with the network off. web/build writes the list of files and the version, a digest of
// their contents (web/tools/offline.cmake); a new build is a new worker with a cache of its own.
const VERSION = '@OFFLINE_VERSION@';
const FILES = @OFFLINE_FILES@;
const CACHE = `vantrel2-${VERSION}`;
const PREFIX = 'vantrel2-';

// Everything is fetched afresh from the server, past the browser's own cache, into the new cache;
// a file missing fails the install, and the worker before goes on serving its own.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    // The new files are whole: the next start of the page is the new build. The page open now
    // has all it needs in hand already (the game, its pictures and fonts load at the start).
    await self.skipWaiting();
  })());
});

// The caches of the builds before go.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The site's own files come from the cache, the page itself whatever follows its address (a
// share link's stage is in the part after "#", which no request carries). Anything else goes to
// the network as it would without the worker.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const page = request.mode === 'navigate' &&
    (url.pathname === scope.pathname || url.pathname === `${scope.pathname}index.html`);
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(page ? './' : request, { ignoreSearch: true, ignoreVary: true });
    return kept || fetch(request);
  })());
});
