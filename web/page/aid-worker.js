// The play aid's worker: the analysis of the stage loaded and the answers for the positions the
// page asks about, in the aid's own module (web/src/AidWorker.cpp), away from the page's thread.
// Messages in: { stage: text, load } analyses, { ask: text, load } answers; out, each with the
// load it is for: { analysed: status } and { answers: text, ask: text }, or { failed: why } once
// the module could not be had or stopped, after which it answers nothing. Stages are taken in
// order; of the questions that wait, only the last is answered, and only while its stage is the
// one analysed: on a large stage an answer takes a search of its own, and the positions played
// past meanwhile are of no more use. Between questions, while the player thinks, the positions
// one move (or スタート) on from the one answered last are made ready, one a task, so that the
// next question is most likely answered at once.
import createAid from './vantrel2-aid.js';

let aid = null;
let stopped = false;
let load = 0;          // the stage analysed
const stages = [];     // stages not analysed yet, in order
let question = null;   // the last question not answered yet
let scheduled = false;
let ahead = false;     // positions after the one answered last may be made ready

function fail(error) {
  stopped = true;
  self.postMessage({ load, failed: String(error && error.message ? error.message : error) });
}

// One piece of work a task, so that the messages that came meanwhile are read in between.
function schedule() {
  if (scheduled || stopped || !aid || (!stages.length && !question && !ahead)) return;
  scheduled = true;
  setTimeout(work, 0);
}

function work() {
  scheduled = false;
  try {
    if (stages.length) {
      const m = stages.shift();
      load = m.load;
      ahead = false;
      self.postMessage({ load, analysed: aid.ccall('vt_aid_stage', 'number', ['string'], [m.stage]) });
    } else if (question) {
      const m = question;
      question = null;
      if (m.load === load) {
        self.postMessage({ load, answers: aid.ccall('vt_aid_ask', 'string', ['string'], [m.ask]), ask: m.ask });
        ahead = true;
      }
    } else {
      ahead = aid.ccall('vt_aid_ahead', 'number', [], []) === 1;
    }
  } catch (error) {
    fail(error);
    return;
  }
  schedule();
}

self.onmessage = (e) => {
  const m = e.data;
  if (m.stage !== undefined) stages.push(m);
  else if (m.ask !== undefined) question = m;
  schedule();
};
createAid().then((module) => {
  aid = module;
  schedule();
}, fail);
