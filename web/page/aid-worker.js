// The play aid's worker: the analysis of the stage loaded and the answers for the positions the
// page asks about, in the aid's own module (web/src/AidWorker.cpp), away from the page's thread.
// One stage a worker at a time: the page ends a worker whose analysis it no longer needs and
// starts another. Messages in: { stage: text } analyses, { ask: text } answers; out:
// { analysed: status } and { answers: text, ask: text }, in the order asked, or { failed: why }
// once the module could not be had or stopped, after which the worker answers nothing.
import createAid from './vantrel2-aid.js';

const ready = createAid();
let queue = Promise.resolve();
let stopped = false;
self.onmessage = (e) => {
  const m = e.data;
  queue = queue.then(async () => {
    if (stopped) return;
    const aid = await ready;
    if (m.stage !== undefined) {
      self.postMessage({ analysed: aid.ccall('vt_aid_stage', 'number', ['string'], [m.stage]) });
    } else if (m.ask !== undefined) {
      self.postMessage({ answers: aid.ccall('vt_aid_ask', 'string', ['string'], [m.ask]), ask: m.ask });
    }
  }).catch((error) => {
    stopped = true;
    self.postMessage({ failed: String(error && error.message ? error.message : error) });
  });
};
