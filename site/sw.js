// Keeps what the game fetched, so that after one visit it loads and plays with no network.
// Each build names its own store of files: a new build's worker replaces the old one and
// drops what the old build kept.
var VERSION = '@VERSION@';
var STORE = 'roomescape-' + VERSION;
var SHELL = @SHELL@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(STORE).then(function (store) {
    return store.addAll(SHELL);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('roomescape-') === 0 && name !== STORE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// The page and its list are asked of the network first (a new build shows at once) and come
// from the store when there is no network; everything else comes from the store first.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var path = url.pathname.slice(self.registration.scope.length - self.location.origin.length);
  var fresh = path === '' || path === 'index.html' || path === 'site.json';
  event.respondWith(caches.open(STORE).then(function (store) {
    function fetchAndKeep() {
      return fetch(request).then(function (response) {
        if (response.ok) store.put(request, response.clone());
        return response;
      });
    }
    if (fresh) {
      return fetchAndKeep().catch(function () {
        // The page itself is kept as index.html, whatever address opened it.
        var page = request.mode === 'navigate' || path === '' ? 'index.html' : request;
        return store.match(page, { ignoreSearch: true }).then(function (kept) {
          return kept || Response.error();
        });
      });
    }
    return store.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || fetchAndKeep();
    });
  }));
});
