// Starts the game in the page and hands it the page's events, one at a time, as the desktop's
// event loop does: a press, a menu command or a timer tick is one call into the game, after
// which the page draws the state. While a call waits for the player (a message box, the file
// picker) nothing else reaches the game, timer ticks included.
import createVantrel2 from './vantrel2.js';
import { Host, MOST_BYTES } from './host.js';
import { Storage } from './storage.js';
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
    this.keptBackground = undefined;
    this.ready = this.boot();
  }

  async boot() {
    // Marks for the benchmark: where the time to the first frame goes.
    const mark = (name) => performance.mark(`vantrel2-${name}`);
    const fonts = document.fonts.load('16px "IPAPGothic web"').catch(() => {});
    const module = await createVantrel2({ host: new Host(this), printErr: (t) => console.warn(t) });
    mark('module');
    this.module = module;
    this.host = module.host;
    this.config = JSON.parse(module.UTF8ToString(module._vt_config()));
    this.storage = new Storage(this.config.settingsFile);
    this.settingsPath = `${this.config.homeDir}/${this.config.settingsFile}`;
    const [pictures] = await Promise.all([
      loadPictures(this.config.pictures, this.config.arrowPictures),
      this.storage.restore(module.FS, this.settingsPath),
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
    if (location.hash.length > 1) await this.call('vt_open_link', [location.hash], ['string']);
  }

  // One call into the game, unless one is already waiting for the player.
  async call(name, args, types = args.map(() => 'number')) {
    if (this.busy || this.ended || !this.module) return false;
    this.busy = true;
    try {
      await this.module.ccall(name, null, types, args, { async: true });
    } catch (e) {
      this.fail(e);
      return false;
    } finally {
      this.busy = false;
    }
    this.refresh();
    return true;
  }

  event(name, a = 0, b = 0, c = 0) {
    return this.call('vt_event', [this.config.events[name], a, b, c]);
  }

  // Draws a state the game handed over before it waits for the player.
  show(stateJson) {
    this.state = JSON.parse(stateJson);
    this.view.render(this.state);
  }

  refresh() {
    const s = JSON.parse(this.module.UTF8ToString(this.module._vt_state()));
    this.state = s;
    this.view.render(s);
    this.syncTimers(s);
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
    const ending = this.view.endingOpen && s.form3 && s.form3.timer;
    if (ending && !this.endingTimer) {
      this.endingTimer = setInterval(() => this.event('EndingTimer'), this.config.endingTick);
    } else if (!ending && this.endingTimer) {
      clearInterval(this.endingTimer);
      this.endingTimer = null;
    }
  }

  // Files the player gave the page go into the folder of picked files, under their own names.
  async takeFiles(files) {
    const FS = this.module.FS, dir = this.config.pickedDir;
    const paths = [];
    for (const f of files) {
      if (f.size > MOST_BYTES) {
        console.warn(`vantrel2: ${f.name} is too large to open`);
        continue;
      }
      const path = `${dir}/${f.name}`;
      FS.writeFile(path, new Uint8Array(await f.arrayBuffer()));
      paths.push(path);
    }
    return paths;
  }

  wirePage() {
    // The keyboard goes to the window that has it, as the window system gives it: the window
    // pressed last, or the one that opened last. A press on a window gives it the keyboard and
    // leaves it with the control in it that had it (a button of the options dialog, say); the
    // main window's controls never take it, and its menus belong to it.
    document.addEventListener('mousedown', (e) => {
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
    window.addEventListener('resize', () => {
      this.view.placeWindows();
      this.host.placeBoxes();
    });
    // User stage files dropped anywhere on the page are opened as the load command opens them.
    document.addEventListener('dragover', (e) => {
      if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) e.preventDefault();
    });
    document.addEventListener('drop', async (e) => {
      if (!e.dataTransfer || !e.dataTransfer.files.length) return;
      e.preventDefault();
      if (this.busy) return;
      const paths = await this.takeFiles([...e.dataTransfer.files]);
      if (paths.length) await this.call('vt_open_files', [paths.join('\n')], ['string']);
    });
    window.addEventListener('hashchange', () => {
      if (location.hash.length > 1) this.call('vt_open_link', [location.hash], ['string']);
    });
    // The page's own tool: a share link for a user stage file.
    const bar = el('div', 'toolbar');
    document.getElementById('screen').prepend(bar);
    const share = el('button', 'push', bar, '共有リンク');
    share.type = 'button';
    share.title = '遊んでいるユーザーステージ、または選んだステージファイル (.mt2) のステージを遊べるリンクを作ります';
    el('span', 'hint', bar, 'ステージファイル (.mt2) はこのページに落としても開けます。');
    share.addEventListener('click', () => this.call('vt_share', []));
    this.toolbar = bar;
    this.view.placeWindows();
  }

  endingClosed() {
    this.view.endingOpen = false;
    this.view.render(this.state);
    this.syncTimers(this.state);
    this.programEnded();
  }

  // The program ends when its last window has closed.
  programEnded() {
    if (this.view.mainOpen || this.view.endingOpen) return;
    this.ended = true;
    clearInterval(this.moveTimer);
    clearInterval(this.endingTimer);
    this.moveTimer = this.endingTimer = null;
    this.toolbar.hidden = true;
    const note = el('div', 'ended', document.getElementById('screen'));
    el('p', null, note, 'ゲームを終わりました。');
    const again = el('button', 'push', note, 'もう一度あそぶ');
    again.type = 'button';
    again.addEventListener('click', () => location.reload());
  }

  fail(e) {
    console.error(e);
    this.ended = true;
    clearInterval(this.moveTimer);
    clearInterval(this.endingTimer);
    const note = el('div', 'ended', document.getElementById('screen'));
    el('p', null, note, `ゲームが止まりました: ${e && e.message ? e.message : e}`);
  }
}

window.vantrel2 = new App();
