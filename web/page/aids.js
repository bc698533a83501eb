// The play aids in the page's tools: ヒント, 危ない手を示す and the record of moves and par. The
// game decides what they do and says it in its state; the analysis it answers from runs in a
// worker (aid-worker.js) that this keeps in step with the game: a new one for each stage loaded,
// the one before ended if it is still at work, and a question for each position on view.
import { el } from './widgets.js';

export class Aids {
  constructor(app, bar) {
    this.app = app;
    this.worker = null;
    this.load = 0;           // the game's count of stages loaded, as last handed to the worker
    this.analysing = false;  // the worker's analysis has not ended yet
    this.asked = null;       // the position last asked about
    this.answered = null;    // the position the game has the answers for
    const texts = app.config.texts;
    const band = el('span', 'aids', bar);
    this.hint = el('button', 'push', band, texts.hintButton);
    this.hint.type = 'button';
    this.hint.addEventListener('click', () => app.event('HintClick'));
    this.warning = el('button', 'push toggle', band, texts.warningToggle);
    this.warning.type = 'button';
    this.warning.setAttribute('aria-pressed', 'false');
    this.warning.addEventListener('click', () => app.event('WarningClick'));
    // A press on the aids leaves the keyboard with the window that had it, for keyboard play.
    for (const b of [this.hint, this.warning]) b.addEventListener('pointerdown', (e) => e.preventDefault());
    this.record = el('span', 'record', band);
    this.note = el('span', 'note', band);
    this.note.setAttribute('role', 'status');
  }

  // After every call into the game: the tools show its state, and the worker hears of a new
  // stage and of the position on view once no move is running.
  sync(s) {
    const a = s.aids;
    this.warning.setAttribute('aria-pressed', String(a.warning));
    if (this.record.textContent !== a.record || this.note.textContent !== a.note) {
      this.record.textContent = a.record;
      this.note.textContent = a.note;
      // The tools' band may have grown or shrunk with its texts: the windows make room for it.
      this.app.view.placeWindows();
    }
    if (a.load !== this.load) this.analyse(a.load, a.stage);
    if (this.worker && !s.form1.timer && a.position !== this.asked) {
      this.asked = a.position;
      this.worker.postMessage({ ask: a.position, load: this.load });
    }
  }

  analyse(load, stage) {
    if (this.analysing || !this.worker) this.startWorker();
    this.load = load;
    this.analysing = true;
    this.asked = this.answered = null;
    this.worker.postMessage({ stage, load });
  }

  // A new worker, in place of one still at work on a stage gone.
  startWorker() {
    if (this.worker) this.worker.terminate();
    const w = new Worker(new URL('./aid-worker.js', import.meta.url), { type: 'module' });
    w.onmessage = (e) => this.heard(e.data);
    // A worker whose module cannot be had leaves the game without answers, and playing.
    w.onerror = (e) => {
      e.preventDefault();
      if (this.worker === w) this.failed(this.load, e.message);
    };
    this.worker = w;
  }

  // The worker stopped (its module not to be had, its memory refused): nothing is known of the
  // stage, and the next stage starts another.
  failed(load, why) {
    console.warn(`the play aid stopped: ${why}`);
    if (this.worker) this.worker.terminate();
    this.worker = null;
    this.analysing = false;
    this.app.whenFree(() => this.app.call('vt_aid_failed', [load]));
  }

  // What the worker says, of the stage it names: the game drops what is of a stage gone.
  heard(m) {
    if (m.failed !== undefined) {
      this.failed(this.load, m.failed);  // the worker serves the stage on view, if any
      return;
    }
    if (m.analysed !== undefined) {
      if (m.load === this.load) this.analysing = false;
      return;
    }
    if (!m.answers) return;
    this.app.whenFree(async () => {
      if (await this.app.call('vt_aid_answer', [m.load, m.answers]) && m.load === this.load) this.answered = m.ask;
    });
  }

  end() {
    if (this.worker) this.worker.terminate();
    this.worker = null;
  }
}
