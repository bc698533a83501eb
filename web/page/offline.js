// The page kept for playing offline: its service worker (service-worker.js, at the site's root)
// holds every file the page needs once it has been opened. When a new build's worker takes
// over from the one that kept the page at its start, the player is told once that the next start
// is the new version.
export function keepOffline(tell) {
  if (!('serviceWorker' in navigator)) return Promise.resolve(null);
  const container = navigator.serviceWorker;
  // A page opened without a worker (the first visit) gets one, which is no new version.
  const hadWorker = !!container.controller;
  let told = false;
  container.addEventListener('controllerchange', () => {
    if (!hadWorker || told) return;
    told = true;
    tell();
  });
  return container.register('service-worker.js', { scope: './' }).catch((e) => {
    // The page plays on without it, only not offline.
    console.warn(`the page cannot be kept for offline play: ${e && e.message ? e.message : e}`);
    return null;
  });
}
