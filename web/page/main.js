// Starts the game in the page and hands it the page's events, one at a time, as the desktop's
// event loop does: a press, a menu command or a timer tick is one call into the game, after
// which the page draws the state. While a call waits for the player (a message box, the file
// picker) nothing else reaches the game, timer ticks included.
import createVantrel2 from './vantrel2.js';
import { Aids } from './aids.js';
import { Host, MOST_BYTES, TEXTS, plainName, refusal, takeTexts } from './host.js';
import { keepOffline } from './offline.js';
import { Storage, chosenLanguage, keepLanguage } from './storage.js';
import { View, loadPictures } from './view.js';
import { el } from './widgets.js';

class App {
  constructor() {
    this.busy = false;
    this.ended = false;
    this.state = null;
    this.moveTimer = null;
    this.moveInterval = 0;
    this.endingTimer = null;
    this.blinkTimer = null;
    this.keptBackground = undefined;
    this.waiting = [];  // what came while the game was waiting for the player, in order
    this.ready = this.boot().catch((e) => this.fail(e));
    // Kept for offline play; a new version is told of once the game has started.
    this.offline = keepOffline(() => this.ready.then(() => this.whenFree(() => this.say(TEXTS.newVersion))));
  }

  async boot() {
    // Marks for the benchmark: where the time to the first frame goes.
    const mark = (name) => performance.mark(`vantrel2-${name}`);
    const fonts = document.fonts.load('16px "IPAPGothic web"').catch(() => {});
    const module = await createVantrel2({ host: new Host(this), printErr: (t) => console.warn(t) });
    mark('module');
    this.module = module;
    this.host = module.host;
    // The language first: the game's windows and texts are made in it.
    module.ccall('vt_set_language', null, ['string'], [chosenLanguage()]);
    this.config = JSON.parse(module.UTF8ToString(module._vt_config()));
    takeTexts(this.config.pageTexts);
    document.documentElement.lang = this.config.language;
    document.title = this.config.mainCaption;
    this.storage = new Storage(this.config.settingsFile);
    this.settingsPath = `${this.config.homeDir}/${this.config.settingsFile}`;
    const [pictures, setAside] = await Promise.all([
      loadPictures(this.config.pictures, this.config.arrowPictures),
      this.storage.restore(module.FS, this.settingsPath, this.config.pickedDir),
      fonts,
    ]);
    mark('pictures');
    this.view = new View(this, pictures);
    this.wirePage();
    await this.call('vt_start', []);
    mark('started');
    this.keptBackground = this.state.form1.BackgroundPath;
    // The frame that shows the board has been painted once the next frame begins.
    requestAnimationFrame(() => requestAnimationFrame(() => {
      mark('first-frame');
      this.firstFrame = performance.now();
    }));
    if (setAside.length) await this.say(TEXTS.setAside(setAside));
    if (location.hash.length > 1) await this.openLink(location.hash);
  }

  // One call into the game, unless one is already waiting for the player. A string goes to
  // the game in its memory (never on its stack, which a long one would overrun), freed after.
  async call(name, args) {
    if (this.busy || this.ended || !this.module) return false;
    this.busy = true;
    const m = this.module, held = [];
    let failed = null;
    try {
      const values = args.map((a) => {
        if (typeof a !== 'string') return a;
        const size = m.lengthBytesUTF8(a) + 1;
        const p = m._malloc(size);
        if (!p) throw new Error(`${size} bytes of memory for the game could not be had`);
        held.push(p);
        m.stringToUTF8(a, p, size);
        return p;
      });
      await m.ccall(name, null, values.map(() => 'number'), values, { async: true });
    } catch (e) {
      failed = e;
    }
    this.busy = false;
    if (failed) {
      this.fail(failed);
      return false;
    }
    for (const p of held) m._free(p);
    this.refresh();
    this.runWaiting();
    return true;
  }

  // Does the action now, or once the game no longer waits for the player (a box closed).
  whenFree(action) {
    if (this.ended) return;
    this.waiting.push(action);
    this.runWaiting();
  }

  runWaiting() {
    while (!this.busy && !this.ended && this.waiting.length) this.waiting.shift()();
  }

  // A share link's stage. A fragment longer than any share link's is not handed over whole: the
  // game gets just enough of it to see that it is too long, and refuses it in its own words.
  openLink(link) {
    const most = this.config.mostLinkFragment;
    return this.call('vt_open_link', [link.length > most ? link.slice(0, most + 1) : link]);
  }

  // The address share links point to: where the page was opened (without its query and
  // fragment), unless the page was built for a site it is served from elsewhere.
  linkAddress() {
    return this.config.pageAddress || `${location.origin}${location.pathname}`;
  }

  // A box of the page's own, with the game's caption. Nothing reaches the game while it is
  // open, as while the game's own boxes are.
  async say(text) {
    const was = this.busy;
    this.busy = true;
    try {
      await this.host.box(text, this.config.mainCaption);
    } finally {
      this.busy = was;
    }
    this.runWaiting();
  }

  event(name, a = 0, b = 0, c = 0) {
    return this.call('vt_event', [this.config.events[name], a, b, c]);
  }

  // Draws a state the game handed over before it waits for the player.
  show(stateJson) {
    this.state = JSON.parse(stateJson);
    this.view.render(this.state);
    this.aids.sync(this.state);
  }

  refresh() {
    const s = JSON.parse(this.module.UTF8ToString(this.module._vt_state()));
    this.state = s;
    this.view.render(s);
    this.syncTimers(s);
    this.aids.sync(s);
    if (s.settingsWritten) this.storage.saveSettings(this.module.FS, this.settingsPath);
    if (s.form1.BackgroundPath !== this.keptBackground && this.keptBackground !== undefined) {
      this.keptBackground = s.form1.BackgroundPath;
      this.storage.savePicture(this.module.FS, s.form1.BackgroundPath);
    }
  }

  // The move timer runs while the game has it on, at its interval; a new interval starts it
  // afresh, as the desktop's timer does. The ending window's timer runs likewise.
  syncTimers(s) {
    const move = s.form1.open && s.form1.timer;
    if (move && (!this.moveTimer || this.moveInterval !== s.form1.interval)) {
      clearInterval(this.moveTimer);
      this.moveInterval = s.form1.interval;
      this.moveTimer = setInterval(() => this.event('MoveTimer'), this.moveInterval);
    } else if (!move && this.moveTimer) {
      clearInterval(this.moveTimer);
      this.moveTimer = null;
    }
    // The hinted arrow's blink steps at its own tick while the game has it blink.
    const blink = s.form1.open && s.aids.blinking;
    if (blink && !this.blinkTimer) {
      this.blinkTimer = setInterval(() => this.event('BlinkTimer'), this.config.blinkTick);
    } else if (!blink && this.blinkTimer) {
      clearInterval(this.blinkTimer);
      this.blinkTimer = null;
    }
    const ending = this.view.endingOpen && s.form3 && s.form3.timer;
    if (ending && !this.endingTimer) {
      this.endingTimer = setInterval(() => this.event('EndingTimer'), this.config.endingTick);
    } else if (!ending && this.endingTimer) {
      clearInterval(this.endingTimer);
      this.endingTimer = null;
    }
  }

  // Files the player gave the page go into the folder of picked files, under their own names
  // without any folders. A name that is no plain file name is refused, and so is every file
  // past MOST_BYTES in all, in the order given; the player is told which, and why.
  async takeFiles(files) {
    const FS = this.module.FS, dir = this.config.pickedDir;
    const paths = [], refused = { badName: [], tooMuch: [], unreadable: [] };
    let total = 0;
    for (const f of files) {
      const name = plainName(f.name);
      if (name === null) {
        refused.badName.push(f.name);
        continue;
      }
      if (total + f.size > MOST_BYTES) {
        refused.tooMuch.push(name);
        continue;
      }
      total += f.size;
      const path = `${dir}/${name}`;
      try {
        FS.writeFile(path, new Uint8Array(await f.arrayBuffer()));
      } catch {
        refused.unreadable.push(name);  // a folder, or a file gone meanwhile
        continue;
      }
      paths.push(path);
    }
    for (const [reason, names] of Object.entries(refused))
      if (names.length) await this.say(refusal(names, TEXTS[reason]));
    return paths;
  }

  wirePage() {
    // The keyboard goes to the window that has it, as the window system gives it: the window
    // pressed last, or the one that opened last. A press on a window gives it the keyboard and
    // leaves it with the control in it that had it (a button of the options dialog, say); the
    // main window's controls never take it, and its menus belong to it.
    document.addEventListener('pointerdown', (e) => {
      const t = e.target instanceof Element ? e.target : null;
      if (!t) return;
      if (t.classList.contains('modal')) {
        e.preventDefault();  // beside a modal box: the box keeps the keyboard
        return;
      }
      const w = t.closest('.window') || (t.closest('.menupopup') && this.view.form1.window);
      if (!w || t.closest('.modal')) return;
      const control = w !== this.view.form1.window && t.closest('button, input, textarea, iframe');
      if (control) return;
      e.preventDefault();
      if (!w.contains(document.activeElement)) this.view.focusWindow(w);
    }, true);
    // Keys for the main window: the menus' access keys with Alt, the Game menu's shortcuts, and
    // keyboard play; the game decides what a key does.
    document.addEventListener('keydown', (e) => {
      const f = this.state && this.state.form1;
      if (this.busy || !f || !f.open || !this.view.mainHasFocus()) return;
      if (this.view.menuBar.key(e)) {
        e.preventDefault();
        return;
      }
      if (this.view.menuBar.open) return;
      if (e.ctrlKey && !e.altKey && !e.shiftKey && !e.metaKey) {
        const command = this.view.menuBar.shortcutCommand(`Ctrl+${e.key.toUpperCase()}`);
        if (!command || !f.enabled) return;
        e.preventDefault();
        this.event(...command);
        return;
      }
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      if (!Object.hasOwn(this.config.keys, e.key)) return;
      const key = this.config.keys[e.key];
      e.preventDefault();
      this.event('KeyDown', key);
    });
    // A screen that changes its size, or a phone turned, lays everything out again at once.
    const relayout = () => {
      this.view.menuBar.close();
      this.view.placeWindows();
      this.host.placeBoxes();
    };
    window.addEventListener('resize', relayout);
    window.addEventListener('orientationchange', relayout);
    // User stage files dropped anywhere on the page are opened as the load command opens them.
    document.addEventListener('dragover', (e) => {
      if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) e.preventDefault();
    });
    // Files dropped or a link that arrives while a box is open wait for it to close.
    document.addEventListener('drop', (e) => {
      if (!e.dataTransfer || !e.dataTransfer.files.length) return;
      e.preventDefault();
      const files = [...e.dataTransfer.files];
      this.whenFree(async () => {
        const paths = await this.takeFiles(files);
        if (paths.length) this.whenFree(() => this.call('vt_open_files', [paths.join('\n')]));
      });
    });
    window.addEventListener('hashchange', () => {
      const link = location.hash;
      if (link.length > 1) this.whenFree(() => this.openLink(link));
    });
    // The page's own tool: a share link for a user stage file.
    const bar = el('div', 'toolbar');
    document.getElementById('screen').prepend(bar);
    const share = el('button', 'push', bar, TEXTS.shareLink);
    share.type = 'button';
    share.title = TEXTS.shareTip;
    share.addEventListener('click', () => this.call('vt_share', [this.linkAddress()]));
    this.aids = new Aids(this, bar);
    el('span', 'hint', bar, TEXTS.dropHint);
    // The language of the page and the game: each by its own name. A choice is kept in the
    // browser and the page starts again in it, at the same address without a ?lang= of its own.
    const languages = el('span', 'languages', bar);
    languages.setAttribute('role', 'group');
    languages.setAttribute('aria-label', TEXTS.languageName);
    for (const { code, name } of this.config.languages) {
      const b = el('button', 'push', languages, name);
      b.type = 'button';
      b.lang = code;
      b.setAttribute('aria-pressed', String(code === this.config.language));
      b.addEventListener('click', () => {
        if (code === this.config.language) return;
        keepLanguage(code);
        const address = new URL(location.href);
        address.searchParams.delete('lang');
        history.replaceState(null, '', address);
        location.reload();
      });
    }
    this.toolbar = bar;
    this.view.placeWindows();
  }

  endingClosed() {
    this.view.endingOpen = false;
    this.view.render(this.state);
    this.syncTimers(this.state);
    this.programEnded();
  }

  stopTimers() {
    clearInterval(this.moveTimer);
    clearInterval(this.endingTimer);
    clearInterval(this.blinkTimer);
    this.moveTimer = this.endingTimer = this.blinkTimer = null;
    if (this.aids) this.aids.end();
  }

  // The program ends when its last window has closed.
  programEnded() {
    if (this.view.mainOpen || this.view.endingOpen) return;
    this.ended = true;
    this.stopTimers();
    this.toolbar.hidden = true;
    const note = el('div', 'ended', document.getElementById('screen'));
    el('p', null, note, TEXTS.ended);
    const again = el('button', 'push', note, TEXTS.playAgain);
    again.type = 'button';
    again.addEventListener('click', () => location.reload());
  }

  // The game stopped on a fault of its own: the page says so and offers a new start, without the
  // link it may have been opening. The progress kept in the browser stays.
  fail(e) {
    if (this.failed) return;
    console.error(e);
    this.failed = this.ended = true;
    this.stopTimers();
    if (this.toolbar) this.toolbar.hidden = true;
    const note = el('div', 'ended', document.getElementById('screen'));
    // Before the module has given the page its texts there are none but the fault's own words.
    const why = e && e.message ? e.message : String(e);
    el('p', null, note, TEXTS.stopped ? TEXTS.stopped(why) : why);
    const again = el('button', 'push', note, location.hash.length > 1 ? TEXTS.againWithoutLink : TEXTS.again);
    if (!TEXTS.again) again.textContent = '↻';
    again.type = 'button';
    again.addEventListener('click', () => {
      history.replaceState(null, '', location.pathname + location.search);
      location.reload();
    });
  }
}

window.vantrel2 = new App();
