// The page's side of the game's platform (web/src/WebPlatform.cpp): message boxes as in-page
// dialogs, the browser's file picker, background pictures, the help panel and the windows.
// A call that waits for the player returns a promise; the game stays suspended until it settles,
// and no other event reaches the game meanwhile.
import { boxPlace, el, fitInside, makeWindow } from './widgets.js';
import { GOTHIC } from './view.js';

// The page's own memory limit: the files of one pick or drop are taken up to this many bytes
// in all, and a picture whose pixels would take more is not shown (the browser's memory is
// the tab's).
export const MOST_BYTES = 64 * 1024 * 1024;
const MOST_MB = MOST_BYTES / (1024 * 1024);

// The page's own texts in the language chosen, as the game's catalogue has them (the config's
// pageTexts): the tools, the page's boxes, what it refuses or sets aside, and a game that has
// stopped. Filled in once the module has given them (takeTexts).
export const TEXTS = {};

export function takeTexts(texts) {
  Object.assign(TEXTS, texts, {
    tooMuch: fill(texts.tooMuch, MOST_MB),
    setAside: (what) => [texts.setAside, ...what.map((w) => fill(texts.setAsideItem, w))].join('\n'),
    picture: (key) => fill(texts.picture, shownName(String(key))),
    stopped: (why) => fill(texts.stopped, why),
  });
}

// A name as a box shows it: control characters as "?", a long one cut in the middle.
function shownName(name) {
  const plain = name.replace(/[\u0000-\u001f\u007f]/g, '?');
  return plain.length > 80 ? `${plain.slice(0, 40)}…${plain.slice(-39)}` : plain;
}

// The files the page refuses for one reason, named as the game names a file it cannot read.
export function refusal(names, reason) {
  const most = 10;
  const listed = names.slice(0, most).map((n) => fill(TEXTS.refusedName, shownName(n))).join(TEXTS.listJoin);
  const more = names.length > most ? fill(TEXTS.moreFiles, names.length - most) : '';
  return fill(TEXTS.refused, listed, more, reason);
}

// The name a file given to the page is kept under: its own name without any folders before
// it, or null when that is no plain file name (empty, "." or "..", a control character such as
// a line break, longer than a file system's 255 bytes).
export function plainName(name) {
  const base = String(name).slice(String(name).lastIndexOf('/') + 1);
  if (base === '' || base === '.' || base === '..' || /[\u0000-\u001f\u007f]/.test(base)) return null;
  return new TextEncoder().encode(base).length > 255 ? null : base;
}

// A text of the game's with its "%1", "%2", ... filled in, each once.
const fill = (text, ...values) => text.replace(/%(\d)/g, (m, n) => String(values[n - 1]));

export class Host {
  constructor(app) {
    this.app = app;
    this.boxes = new Set();
  }

  get fs() { return this.app.module.FS; }

  // ---- Modal boxes ----

  // A modal window on the screen, placed as the desktop places its message box: below the big
  // caption while it is on view, else over the main window, always whole on the screen. The
  // layer under it takes every press, so the windows behind take no input while it is open; the
  // box has the keyboard, and gives it back when it closes.
  modal(caption, build, { closeBox = false, kind = '' } = {}) {
    const layer = el('div', 'modal', document.getElementById('screen'));
    const w = makeWindow(layer, { caption, left: 0, top: 0, width: 0, height: 0, closeBox });
    w.window.classList.add('dialog');
    if (kind) w.window.classList.add(kind);
    w.client.style.width = w.client.style.height = '';
    const box = { layer, window: w.window, bar: w.window.querySelector('.titlebar'), title: w.title,
      close: w.close, client: w.client, focusBefore: document.activeElement };
    box.done = build(w.client, w);
    box.text = w.client.querySelector('.messagetext');
    box.buttonRow = w.client.querySelector('.dialogbuttons');
    this.boxes.add(box);
    this.placeBox(box);
    return box;
  }

  closeModal(box) {
    this.boxes.delete(box);
    box.layer.remove();
    const back = box.focusBefore;
    if (back && back.isConnected && !back.closest('[hidden]')) back.focus({ preventScroll: true });
    else this.app.view.focusWindow(this.app.view.form1.window);
  }

  // Every open box placed again, for a screen that changed its size.
  placeBoxes() {
    for (const box of this.boxes) this.placeBox(box);
  }

  placeBox(box) {
    const view = this.app.view, area = view.area();
    if (box.text) this.fitText(box, area);
    const frame = { width: box.window.offsetWidth, height: box.window.offsetHeight };
    const core = this.app.module;
    const place = boxPlace(core, frame, view.lowerBoard(), view.mainFrame(), area);
    const fitted = fitInside(core, { ...place, ...frame }, area);
    box.window.style.left = `${fitted.left}px`;
    box.window.style.top = `${fitted.top}px`;
  }

  // Sizes a box's text for the room the screen leaves, as the desktop's message box does: the
  // page measures, the core decides (game/Placement.h).
  fitText(box, area) {
    const t = box.text;
    Object.assign(t.style, { width: '', height: '', overflowY: 'hidden', whiteSpace: '' });
    const frameWidth = box.window.offsetWidth - box.client.offsetWidth;
    const frameHeight = box.window.offsetHeight - box.client.offsetHeight;
    // The whole title beside the title bar's close box.
    const bar = getComputedStyle(box.bar);
    const titleWidth = box.title.scrollWidth + parseFloat(bar.paddingLeft) + parseFloat(bar.paddingRight) +
      (box.close ? box.close.offsetWidth + parseFloat(bar.columnGap || '0') : 0);
    t.style.whiteSpace = 'pre';
    t.style.width = 'max-content';
    const natural = Math.ceil(t.getBoundingClientRect().width) + 1;
    t.style.whiteSpace = '';
    const measures = [area.width - frameWidth, area.height - frameHeight, this.scrollBarWidth(),
      Math.ceil(titleWidth), box.buttonRow ? box.buttonRow.scrollWidth : 0,
      box.buttonRow ? box.buttonRow.offsetHeight : 0, natural,
      Math.ceil(parseFloat(getComputedStyle(t).lineHeight) || 16)];
    const fit = (part, height = 0) => this.app.module._vt_box_text(part, ...measures, height);
    t.style.width = `${fit(0)}px`;
    const height = t.scrollHeight;
    if (fit(3, height)) t.style.overflowY = 'scroll';
    t.style.width = `${fit(1, height)}px`;
    t.style.height = `${fit(2, height)}px`;
  }

  scrollBarWidth() {
    if (this.scrollBar === undefined) {
      const probe = el('div', null, document.body);
      Object.assign(probe.style, { position: 'absolute', width: '100px', height: '100px', overflow: 'scroll' });
      this.scrollBar = probe.offsetWidth - probe.clientWidth;
      probe.remove();
    }
    return this.scrollBar;
  }

  buttons(parent, labels) {
    const row = el('div', 'dialogbuttons', parent);
    return labels.map((text) => {
      const b = el('button', 'push', row, text);
      b.type = 'button';
      return b;
    });
  }

  // The game's message box: a text, a title and an OK button. Its close box answers it as OK
  // does, and so do Enter, Space and Escape.
  messageBox(text, title, state) {
    this.app.show(state);
    return this.box(text, title);
  }

  // A message box of the page's own: the same box, over the game as it stands.
  box(text, title) {
    return new Promise((resolve) => {
      const box = this.modal(title, (client) => {
        el('div', 'messagetext', client, text);
        const [ok] = this.buttons(client, [this.app.config.texts.okButton]);
        return ok;
      }, { closeBox: true, kind: 'messagebox' });
      const ok = box.done;
      const finish = () => {
        document.removeEventListener('keydown', keys, true);
        this.closeModal(box);
        resolve();
      };
      const keys = (e) => {
        if (e.key === 'Enter' || e.key === ' ' || e.key === 'Escape') {
          e.preventDefault();
          e.stopPropagation();
          finish();
        }
      };
      ok.addEventListener('click', finish);
      box.close.addEventListener('click', finish);
      document.addEventListener('keydown', keys, true);
      ok.focus({ preventScroll: true });
    });
  }

  // ---- Files ----

  // The browser's file picker, for the filter the game gives ("description|pattern|..."). The
  // chosen files go into the folder of picked files; the promise gives their paths, one a line,
  // or nothing when the player cancelled.
  pickFiles(filter, multiple, state) {
    this.app.show(state);
    const parts = filter.split('|');
    const descriptions = [];
    const patterns = [];
    for (let i = 0; i + 1 < parts.length; i += 2) {
      descriptions.push(parts[i]);
      patterns.push(...parts[i + 1].split(';'));
    }
    // The browser's picker has one list of types: every type of every filter, as the desktop's
    // dialog offers them one by one (its own "all files" choice stands for the *.* filter).
    const accept = [...new Set(patterns.map((p) => p.trim().replace(/^\*/, '')))]
      .filter((p) => p && p !== '.*').join(',');
    return new Promise((resolve) => {
      let settled = false;
      const box = this.modal(TEXTS.openTitle, (client) => {
        el('div', 'messagetext', client, fill(TEXTS.choosePrompt, descriptions.join(TEXTS.listJoin)));
        return this.buttons(client, [TEXTS.chooseButton, TEXTS.cancel]);
      });
      const [choose, cancel] = box.done;
      const finish = (paths) => {
        if (settled) return;
        settled = true;
        this.closeModal(box);
        resolve(paths);
      };
      // Cancelling the picker cancels the dialog, as on the desktop. The box stays only where
      // the browser did not open the picker at all, and then offers it again.
      const open = () => this.openPicker({ accept, multiple }, async (files) => {
        finish(files ? (await this.app.takeFiles(files)).join('\n') : '');
      });
      choose.addEventListener('click', open);
      cancel.addEventListener('click', () => finish(''));
      open();
    });
  }

  // The share link's stage file, in the series: the page says what the link is made of, and the
  // player picks the file, or cancels (an empty path).
  pickStageForLink(state) {
    this.app.show(state);
    return new Promise((resolve) => {
      const box = this.modal(TEXTS.shareLink, (client) => {
        el('div', 'messagetext', client, TEXTS.shareAsk);
        return this.buttons(client, [TEXTS.chooseButton, TEXTS.cancel]);
      });
      const [choose, cancel] = box.done;
      const finish = (path) => {
        this.closeModal(box);
        resolve(path);
      };
      choose.addEventListener('click', () => this.openPicker({ accept: '.mt2', multiple: false },
        async (files) => {
          if (files) finish((await this.app.takeFiles(files))[0] || '');
        }));
      cancel.addEventListener('click', () => finish(''));
      choose.focus({ preventScroll: true });
    });
  }

  openPicker({ accept, multiple }, onPicked) {
    const input = document.createElement('input');
    input.type = 'file';
    if (accept) input.accept = accept;
    input.multiple = multiple;
    input.addEventListener('change', () => onPicked(input.files.length ? [...input.files] : null));
    input.addEventListener('cancel', () => onPicked(null));
    input.click();
  }

  // The next file of a chain is not among the player's files: say which name is needed and let
  // the player pick it. The file is put where the game looks for it; without it the game says
  // what is missing.
  askForFile(text, path, state) {
    this.app.show(state);
    return new Promise((resolve) => {
      const box = this.modal(this.app.config.mainCaption, (client) => {
        el('div', 'messagetext', client, text);
        return this.buttons(client, [TEXTS.chooseButton, TEXTS.notNowButton]);
      });
      const [choose, cancel] = box.done;
      const finish = () => {
        this.closeModal(box);
        resolve();
      };
      choose.addEventListener('click', () => this.openPicker({ accept: '.mt2', multiple: true },
        async (files) => {
          if (!files) return;
          const taken = await this.app.takeFiles(files);
          // The file under the name the game looks for (a name made on Windows may differ
          // from it in the case of its letters), or else the one picked.
          const wanted = path.split('/').pop().toLowerCase();
          const name = (p) => p.split('/').pop().toLowerCase();
          const from = taken.find((p) => name(p) === wanted) || taken[0];
          if (from && from !== path) {
            const dir = path.slice(0, path.lastIndexOf('/'));
            if (dir) this.fs.mkdirTree(dir);
            this.fs.writeFile(path, this.fs.readFile(from));
          }
          finish();
        }));
      cancel.addEventListener('click', finish);
      choose.focus({ preventScroll: true });
    });
  }

  // ---- Pictures ----

  // Loads the picture file and shows it behind the board; the reason when it cannot.
  async showBackground(path) {
    const rules = this.app.config.background;
    let bytes;
    try {
      const st = this.fs.stat(path);
      if (!this.fs.isFile(st.mode)) return rules.notAFile;
      bytes = this.fs.readFile(path);
    } catch {
      return rules.missing;
    }
    // The kind is known by what the file holds, as on the desktop.
    const format = pictureFormat(bytes);
    if (!format) return fill(rules.unreadable, TEXTS.unknownPicture);
    if (!rules.formats.includes(format)) return fill(rules.formatRefused, format, rules.formatList);
    const declared = pictureSize(bytes);
    const tooLarge = (s) => s.width > rules.maxSide || s.height > rules.maxSide ||
      s.width * s.height * 4 > MOST_BYTES;
    const refused = (s) => fill(rules.tooLarge, s.width, s.height, rules.maxSide, MOST_MB);
    if (declared && tooLarge(declared)) return refused(declared);
    let bitmap;
    try {
      bitmap = await createImageBitmap(new Blob([bytes]));
    } catch (e) {
      return fill(rules.unreadable, e && e.message ? e.message : e);
    }
    if (tooLarge(bitmap)) {
      const size = { width: bitmap.width, height: bitmap.height };
      bitmap.close();
      return refused(size);
    }
    this.app.view.setBackground(await opaque(bitmap));
    return null;
  }

  // ---- Help, share links and windows ----

  showHelp(html) { this.app.view.showHelp(html); }

  showLink(link, state) {
    this.app.show(state);
    return new Promise((resolve) => {
      const box = this.modal(TEXTS.shareLink, (client) => {
        el('div', 'linktext', client, TEXTS.linkExplained);
        const field = el('textarea', 'linkfield', client);
        field.readOnly = true;
        field.value = link;
        field.style.font = `12px ${GOTHIC}`;
        const [copy, ok] = this.buttons(client, [TEXTS.copy, this.app.config.texts.okButton]);
        copy.addEventListener('click', async () => {
          field.select();
          try {
            await navigator.clipboard.writeText(link);
          } catch {
            document.execCommand('copy');
          }
        });
        return { field, ok };
      }, { kind: 'linkbox' });
      box.done.field.select();
      box.done.ok.addEventListener('click', () => {
        this.closeModal(box);
        resolve();
      });
    });
  }

  window(what) {
    const v = this.app.view;
    switch (what) {
      case 'openOptions': v.optionsOpen = true; break;
      case 'closeOptions': v.optionsOpen = false; break;
      case 'openEnding': v.endingOpen = true; break;
      case 'closeMain':
        // The guide belongs to the game window and goes with it.
        v.mainOpen = false;
        v.closeHelp();
        break;
      case 'endProgram': this.app.programEnded(); break;
      default: break;
    }
  }
}

// The kind of picture a file holds, by its first bytes: the four the game takes, and those a
// browser could show but the game does not; null for anything else.
export function pictureFormat(b) {
  const starts = (...bytes) => bytes.every((x, i) => b[i] === x);
  const text = (at, t) => [...t].every((c, i) => b[at + i] === c.charCodeAt(0));
  if (starts(0x42, 0x4d)) return 'BMP';
  if (starts(0x89, 0x50, 0x4e, 0x47)) return 'PNG';
  if (starts(0xff, 0xd8, 0xff)) return 'JPEG';
  if (text(0, 'GIF8')) return 'GIF';
  if (text(0, 'RIFF') && text(8, 'WEBP')) return 'WEBP';
  if (text(4, 'ftyp') && (text(8, 'avif') || text(8, 'avis'))) return 'AVIF';
  if (starts(0, 0, 1, 0) || starts(0, 0, 2, 0)) return 'ICO';
  if (text(0, '<svg') || text(0, '<?xml')) return 'SVG';
  return null;
}

// The size a picture file declares, read from its header (BMP, PNG, GIF, JPEG), or null.
export function pictureSize(b) {
  const u32le = (o) => b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (b[o + 3] << 24);
  const u32be = (o) => ((b[o] << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3]) >>> 0;
  if (b.length >= 26 && b[0] === 0x42 && b[1] === 0x4d) {
    if (u32le(14) === 12) return { width: b[18] | (b[19] << 8), height: b[20] | (b[21] << 8) };
    return { width: Math.abs(u32le(18)), height: Math.abs(u32le(22)) };
  }
  if (b.length >= 24 && b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47)
    return { width: u32be(16), height: u32be(20) };
  if (b.length >= 10 && b[0] === 0x47 && b[1] === 0x49 && b[2] === 0x46)
    return { width: b[6] | (b[7] << 8), height: b[8] | (b[9] << 8) };
  if (b.length >= 4 && b[0] === 0xff && b[1] === 0xd8) {
    for (let o = 2; o + 9 < b.length;) {
      if (b[o] !== 0xff) return null;
      const marker = b[o + 1];
      const length = (b[o + 2] << 8) | b[o + 3];
      if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc)
        return { width: (b[o + 7] << 8) | b[o + 8], height: (b[o + 5] << 8) | b[o + 6] };
      o += 2 + length;
    }
  }
  return null;
}

// The desktop shows a background without its transparency: every pixel opaque.
async function opaque(bitmap) {
  const c = new OffscreenCanvas(bitmap.width, bitmap.height);
  const g = c.getContext('2d');
  g.drawImage(bitmap, 0, 0);
  bitmap.close();
  const data = g.getImageData(0, 0, c.width, c.height);
  for (let i = 3; i < data.data.length; i += 4) data.data[i] = 255;
  return createImageBitmap(data);
}
