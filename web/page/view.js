// The game's three windows on the page, drawn from the game's state after every call into it,
// at the places and sizes of the desktop. Presses are handed to the game as they are; nothing
// here decides a rule.
import { el, fitInside, makeWindow, MenuBar, ScrollBar, setCaption } from './widgets.js';

const BORDER = 2;  // the board panel's sunken border, in pixels
const WINDOW_COLOUR = '#efefef';

// Point sizes at 96 dots per inch, as pixel sizes.
const pt = (points) => Math.round((points * 96) / 72);
export const GOTHIC = '"IPAPGothic web", "IPAPGothic", "IPA Pゴシック", sans-serif';
export const MINCHO = '"IPAPMincho web", "IPAPMincho", "IPA P明朝", serif';
// A font of the game's layout as CSS: "ＭＳ Ｐゴシック" and "ＭＳ Ｐ明朝" are the IPA P fonts here.
const css = (f) => `${f.italic ? 'italic ' : ''}${f.bold ? 'bold ' : ''}${pt(f.points)}px ${f.mincho ? MINCHO : GOTHIC}`;

function loadImage(src) {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error(`${src} is missing`));
    img.src = src;
  });
}

export async function loadPictures(files, arrowFiles) {
  const [tiles, arrows] = await Promise.all([
    Promise.all(files.map((f) => (f ? loadImage(`pictures/${f}.png`) : null))),
    Promise.all(arrowFiles.map((f) => loadImage(`pictures/${f}.png`))),
  ]);
  // A cell's picture is its tile stretched over the 31 pixels inside the cell's border, once.
  const cells = tiles.map((img) => (img ? shrink(img, CELL_INSIDE) : null));
  return { tiles, arrows, cells };
}

const CELL_INSIDE = 31;  // a 33-pixel cell less its one-pixel border

// A picture made smaller by averaging the area each new pixel covers, in premultiplied colour,
// as the desktop's smooth scaling does.
function shrink(img, side) {
  const src = document.createElement('canvas');
  src.width = img.width;
  src.height = img.height;
  const sg = src.getContext('2d');
  sg.drawImage(img, 0, 0);
  const from = sg.getImageData(0, 0, img.width, img.height).data;
  const out = document.createElement('canvas');
  out.width = out.height = side;
  const og = out.getContext('2d');
  const to = og.createImageData(side, side);
  // How much of source pixel i (0 .. n-1) lies in the range [a, b).
  const cover = (i, a, b) => Math.max(0, Math.min(i + 1, b) - Math.max(i, a));
  const sx = img.width / side, sy = img.height / side;
  for (let y = 0; y < side; ++y) {
    for (let x = 0; x < side; ++x) {
      const x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
      let r = 0, g = 0, b = 0, a = 0, area = 0;
      for (let j = Math.floor(y0); j < Math.ceil(y1); ++j) {
        for (let i = Math.floor(x0); i < Math.ceil(x1); ++i) {
          const w = cover(i, x0, x1) * cover(j, y0, y1);
          const o = 4 * (j * img.width + i), al = from[o + 3] / 255;
          r += w * from[o] * al;
          g += w * from[o + 1] * al;
          b += w * from[o + 2] * al;
          a += w * from[o + 3];
          area += w;
        }
      }
      const o = 4 * (y * side + x);
      a /= area;
      const k = a > 0 ? 255 / a : 0;
      to.data[o] = Math.round((r / area) * k);
      to.data[o + 1] = Math.round((g / area) * k);
      to.data[o + 2] = Math.round((b / area) * k);
      to.data[o + 3] = Math.round(a);
    }
  }
  og.putImageData(to, 0, 0);
  return out;
}

export class View {
  constructor(app, pictures) {
    this.app = app;
    this.config = app.config;
    this.L = app.config.layout;
    this.pictures = pictures;
    const t = this.config.twipsPerPixel;
    // Twips to pixels, rounding half up as the desktop does.
    this.px = (twips) => (twips >= 0 ? Math.floor((twips + Math.floor(t / 2)) / t)
      : -Math.floor((-twips + Math.floor(t / 2)) / t));
    this.screen = document.getElementById('screen');
    this.background = null;
    this.shownBoard = '';
    this.buildMain();
    this.buildOptions();
    this.buildEnding();
    this.buildHelp();
    this.optionsOpen = false;
    this.endingOpen = false;
    this.mainOpen = true;
    // Each window's own place; on the page's screen it stands there as far as the screen allows.
    const px = this.px, L = this.L;
    this.places = new Map([
      [this.form1.window, { left: px(L.form1.left), top: px(L.form1.top) }],
      [this.form2.window, { left: px(L.form2.left), top: px(L.form2.top) }],
      [this.form3.window, { left: px(L.form3.left), top: px(L.form3.top) }],
      [this.help.window, { left: 620, top: 60 }],
    ]);
    this.shownWindows = new Set();
  }

  // ---- The screen ----

  // The page's screen: the browser's viewport, in the coordinates the windows are placed in.
  area() {
    return { left: 0, top: 0, width: this.screen.clientWidth, height: this.screen.clientHeight };
  }

  // Every window on view at its place, moved just enough to lie whole on the screen.
  placeWindows() {
    const area = this.area();
    for (const [w, place] of this.places) {
      if (w.hidden) continue;
      const frame = { ...place, width: w.offsetWidth, height: w.offsetHeight };
      const fitted = fitInside(this.app.module, frame, area);
      w.style.left = `${fitted.left}px`;
      w.style.top = `${fitted.top}px`;
    }
    if (this.app.toolbar) {
      // The page's own tools stand below the main window, behind every window.
      const f = this.form1.window;
      this.app.toolbar.style.left = `${f.offsetLeft}px`;
      this.app.toolbar.style.top = `${f.offsetTop + f.offsetHeight + 12}px`;
    }
  }

  // The main window's frame on the screen, or null when it is closed.
  mainFrame() {
    const w = this.form1.window;
    if (!this.mainOpen || w.hidden) return null;
    return { left: w.offsetLeft, top: w.offsetTop, width: w.offsetWidth, height: w.offsetHeight };
  }

  // The part of the board below the big caption, on the screen, while the caption is on view.
  lowerBoard() {
    const f = this.app.state && this.app.state.form1;
    const frame = this.mainFrame();
    if (!f || !frame || f.Label3Top === this.config.parked) return null;
    const top = BORDER + this.px(f.Label3Top) + this.px(this.L.caption.height);
    const height = BORDER + this.px(this.config.boardSize) - top + 1;
    if (height <= 0) return null;
    const board = this.canvas.getBoundingClientRect(), screen = this.screen.getBoundingClientRect();
    return { left: board.left - screen.left, top: board.top - screen.top + top,
      width: this.boardSize.width, height };
  }

  // Gives the keyboard to a window, as the window system does when one opens or is pressed.
  focusWindow(w) {
    if (w && !w.hidden) w.focus({ preventScroll: true });
  }

  // Whether the keyboard is with the main window (and not with a box, a dialog or the help).
  mainHasFocus() {
    return this.mainOpen && this.form1.window.contains(document.activeElement);
  }

  // ---- The main window ----

  buildMain() {
    const px = this.px, L = this.L;
    const w = makeWindow(this.screen, {
      id: 'form1', caption: this.config.mainCaption, left: px(L.form1.left), top: px(L.form1.top),
      width: px(L.form1.width), height: px(L.form1.height), closeBox: true,
    });
    this.form1 = w;
    w.close.addEventListener('click', () => this.app.event('MainClose'));
    // The core's menu bar: an item's press is its menu's event with the item's index.
    const menus = this.config.menus.map((m) => (m.items ? {
      caption: m.caption,
      items: m.items.map((item, i) => (item.caption ? { ...item, command: [m.event, i] } : { separator: true })),
    } : { caption: m.caption, command: [m.event] }));
    this.menuBar = new MenuBar(w.window, menus, (command) => this.app.event(...command));
    w.window.insertBefore(this.menuBar.node, w.client);

    const c = w.client;
    const b = L.boardPanel;
    this.canvas = el('canvas', 'board', c);
    this.boardSize = { width: px(b.width), height: px(b.height) };
    Object.assign(this.canvas.style, {
      left: `${px(b.left)}px`, top: `${px(b.top)}px`,
      width: `${this.boardSize.width}px`, height: `${this.boardSize.height}px`,
    });
    const ratio = window.devicePixelRatio || 1;
    this.canvas.width = Math.round(this.boardSize.width * ratio);
    this.canvas.height = Math.round(this.boardSize.height * ratio);
    this.ctx = this.canvas.getContext('2d');
    this.ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    this.canvas.addEventListener('mousedown', (e) => {
      e.preventDefault();
      this.app.event('BoardPress', e.offsetX - BORDER, e.offsetY - BORDER, e.button);
    });
    this.canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    const f = L.sidePanel;
    const frame = el('div', 'frame', c);
    place(frame, px(f.left), px(f.top), px(f.width), px(f.height));
    this.limiters = [];
    for (let k = 0; k < 6; ++k) {
      const pic = el('img', 'piece', frame);
      pic.src = `pictures/${this.config.pictures[k + 1]}.png`;
      pic.alt = '';
      const size = px(L.rowPictureSize);
      place(pic, px(L.rowPictureLeft), px(L.rowPictureTops[k]), size, size);
      const cross = el('div', 'label', frame, this.config.texts.times);
      cross.style.font = css(L.crossFont);
      place(cross, px(L.rowCrossLeft), px(L.rowCrossTops[k]));
      const box = L.limiters[k];
      if (k < 5) {
        const limit = el('div', 'label limit', frame);
        limit.style.font = css(L.limitFont);
        place(limit, px(box.left), px(box.top), px(box.width), px(box.height));
        this.limiters.push(limit);
      } else {
        const plate = el('div', 'label', frame, this.config.plateLimit);
        plate.style.font = css(L.crossFont);
        place(plate, px(box.left), px(box.top));
      }
    }
    const indicator = (left, colour) => {
      const n = el('div', 'label', c);
      n.style.font = css(L.indicatorFont);
      n.style.color = colour;
      place(n, px(left), px(L.indicatorTop));
      return n;
    };
    this.label2 = indicator(L.modeLeft, L.modeColour);
    this.stageLabel = indicator(L.stageNumberLeft, L.stageNumberColour);
    this.label2.classList.add('indicator');
    this.stageLabel.classList.add('indicator');
    const s = L.startButton;
    this.startB = el('button', 'push', c, this.config.texts.startButton);
    this.startB.type = 'button';
    // As on the desktop the button never takes the keyboard: Space and Enter stay keyboard play.
    this.startB.tabIndex = -1;
    this.startB.addEventListener('mousedown', (e) => e.preventDefault());
    place(this.startB, px(s.left), px(s.top), px(s.width), px(s.height));
    this.startB.addEventListener('click', () => this.app.event('StartClick'));
  }

  renderMain(f) {
    this.form1.window.hidden = !this.mainOpen;
    if (!this.mainOpen) return;
    this.drawBoard(f);
    for (let k = 0; k < 5; ++k) {
      const box = this.limiters[k];
      if (box.textContent !== f.limits[k]) box.textContent = f.limits[k];
    }
    if (this.label2.textContent !== f.Label2) this.label2.textContent = f.Label2;
    if (this.stageLabel.textContent !== f.StageLabel) this.stageLabel.textContent = f.StageLabel;
    this.stageLabel.hidden = !f.StageLabelVisible;
    this.menuBar.setItemCaption('MenuGame3', f.MenuGame3);
    this.menuBar.setEnabled(f.enabled);
    this.startB.disabled = !f.enabled;
    this.form1.window.classList.toggle('disabled', !f.enabled);
  }

  // The board panel as the desktop paints it: the sunken border, the background picture at its
  // own size, the cells from Block(0) up (a higher index in front) each with its one-pixel
  // border, the arrows, the overlay rectangle through its raster operation, and the big caption.
  drawBoard(f) {
    const key = [f.cells, f.arrowLeft, f.arrowTop, f.Shape1DrawMode, f.Label3, f.Label3Top,
      f.DrawnCursor, this.backgroundVersion].join('|');
    if (key === this.shownBoard) return;
    this.shownBoard = key;
    const g = this.ctx, px = this.px, C = this.config;
    const { width: w, height: h } = this.boardSize;
    g.save();
    g.fillStyle = WINDOW_COLOUR;
    g.fillRect(0, 0, w, h);
    const line = (colour, x, y, lw, lh) => {
      g.fillStyle = colour;
      g.fillRect(x, y, lw, lh);
    };
    line('#b8b8b8', 0, 0, w - 1, 1);
    line('#b8b8b8', 0, 0, 1, h - 1);
    line('#404040', 1, 1, w - 3, 1);
    line('#404040', 1, 1, 1, h - 3);
    line('#ffffff', 0, h - 1, w, 1);
    line('#ffffff', w - 1, 0, 1, h);
    line('#cacaca', 1, h - 2, w - 2, 1);
    line('#cacaca', w - 2, 1, 1, h - 2);
    g.beginPath();
    g.rect(BORDER, BORDER, w - 2 * BORDER, h - 2 * BORDER);
    g.clip();
    if (this.background) g.drawImage(this.background, BORDER, BORDER);
    const cell = px(C.cellSize);
    for (let i = 0; i < C.cellCount; ++i) {
      const x = BORDER + px(C.cellPitch * (i % C.columns));
      const y = BORDER + px(C.cellPitch * Math.floor(i / C.columns));
      const kind = parseInt(f.cells[i], 16);
      if (kind) g.drawImage(this.pictures.cells[kind], x + 1, y + 1);
      g.fillStyle = '#000000';
      g.fillRect(x, y, cell, 1);
      g.fillRect(x, y + cell - 1, cell, 1);
      g.fillRect(x, y, 1, cell);
      g.fillRect(x + cell - 1, y, 1, cell);
    }
    for (let a = 0; a < 4; ++a) {
      if (f.arrowLeft[a] === C.parked) continue;
      g.drawImage(this.pictures.arrows[a], BORDER + px(f.arrowLeft[a]), BORDER + px(f.arrowTop[a]));
    }
    // Black through not-merge-pen is the inverse of what lies beneath; mask-not-pen leaves it.
    if (f.Shape1DrawMode === this.L.drawInverted) {
      g.globalCompositeOperation = 'difference';
      g.fillStyle = '#ffffff';
      g.fillRect(BORDER, BORDER, px(C.boardSize), px(C.boardSize));
      g.globalCompositeOperation = 'source-over';
    }
    // The keyboard's cursor where the game draws it (not while a clear shows): a yellow frame
    // between two black lines on the cell's own border.
    if (f.DrawnCursor >= 0 && f.DrawnCursor < C.cellCount) {
      const x = BORDER + px(C.cellPitch * (f.DrawnCursor % C.columns));
      const y = BORDER + px(C.cellPitch * Math.floor(f.DrawnCursor / C.columns));
      const ring = (inset, width, colour) => {
        const l = x + inset, t = y + inset, s = cell - 2 * inset;
        g.fillStyle = colour;
        g.fillRect(l, t, s, width);
        g.fillRect(l, t + s - width, s, width);
        g.fillRect(l, t, width, s);
        g.fillRect(l + s - width, t, width, s);
      };
      ring(0, 1, '#000000');
      ring(1, 2, this.L.cursorColour);
      ring(3, 1, '#000000');
    }
    if (f.Label3Top !== C.parked) {
      const L = this.L.caption;
      const x = BORDER + px(L.left), y = BORDER + px(f.Label3Top);
      const bw = px(L.width), bh = px(L.height);
      g.beginPath();
      g.rect(x, y, bw, bh);
      g.clip();
      g.font = css(this.L.captionFont);
      g.fillStyle = this.L.captionColour;
      g.textBaseline = 'alphabetic';
      const m = g.measureText(f.Label3);
      // Condensed where the font would run past the fixed box, leaving room for the italic
      // overhang of the last letter, as the desktop does.
      const room = bw - 6;
      const stretch = m.width > room ? Math.max(40, Math.floor((room * 100) / m.width)) : 100;
      g.translate(x, y + Math.round(m.fontBoundingBoxAscent));
      g.scale(stretch / 100, 1);
      g.fillText(f.Label3, 0, 0);
    }
    g.restore();
  }

  setBackground(bitmap) {
    this.background = bitmap;
    this.backgroundVersion = (this.backgroundVersion || 0) + 1;
    if (this.app.state) this.drawBoard(this.app.state.form1);
  }

  // ---- The options dialog ----

  buildOptions() {
    const px = this.px, L = this.L;
    const w = makeWindow(this.screen, {
      id: 'form2', caption: '', left: px(L.form2.left), top: px(L.form2.top),
      width: px(L.form2.width), height: px(L.form2.height), tool: true, closeBox: true,
    });
    w.window.hidden = true;
    this.form2 = w;
    // The dialog has no close box of its own on the desktop, but the window manager gives it one;
    // closed that way it applies nothing.
    w.close.addEventListener('click', () => this.app.event('Form2Close'));
    this.pages = [0, 1].map(() => {
      const p = el('div', 'page', w.client);
      const o = L.optionsPage;
      place(p, px(o.left), px(o.top), px(o.width), px(o.height));
      return p;
    });
    const label = (page, text, font, colour, at, fixed) => {
      const n = el('div', 'label', page, text);
      n.style.font = css(font);
      if (colour) n.style.color = colour;
      place(n, px(at.left), px(at.top), fixed ? px(at.width) : undefined, fixed ? px(at.height) : undefined);
      return n;
    };
    this.applyButtons = [];
    const button = (page, text, at, onClick) => {
      const b = el('button', 'push', page, text);
      b.type = 'button';
      place(b, px(at.left), px(at.top), px(at.width), px(at.height));
      b.addEventListener('click', onClick);
      return b;
    };
    const bar = (page, at, index) => new ScrollBar(page,
      { left: px(at.left), top: px(at.top), width: px(at.width), height: px(at.height) },
      (value) => this.app.event('ChangeBarMoved', index, value));
    // Back to front, so the control listed first lies in front.
    const speed = this.pages[0];
    const T = this.config.texts;
    label(speed, T.speedTitle, L.pageTitleFont, L.speedTitleShadowColour, L.speedTitleShadow, true);
    label(speed, T.speedTitle, L.pageTitleFont, L.speedTitleColour, L.speedTitle);
    this.values = [label(speed, '', L.speedValueFont, null, L.speedValue)];
    this.bars = [bar(speed, L.speedBar, 0)];
    this.applyButtons.push(button(speed, T.applyButton, L.speedApply, () => this.app.event('ChangesClick', 0)));
    const stage = this.pages[1];
    label(stage, T.stageTitle, L.pageTitleFont, L.stageTitleShadowColour, L.stageTitleShadow);
    this.values.push(label(stage, '', L.stageValueFont, null, L.stageValue));
    label(stage, T.stageTitle, L.pageTitleFont, L.stageTitleColour, L.stageTitle);
    this.applyButtons.push(button(stage, T.applyButton, L.stageApply, () => this.app.event('ChangesClick', 1)));
    this.bars.push(bar(stage, L.stageBar, 1));
    button(stage, T.cancelButton, L.stageCancel, () => this.app.event('Command1Click'));
  }

  renderOptions(d) {
    const shown = this.optionsOpen && d;
    this.form2.window.hidden = !shown;
    if (!shown) return;
    this.form2.title.textContent = d.Caption;
    this.pages[0].style.top = `${this.px(d.SpeedPageTop)}px`;
    this.pages[1].style.top = `${this.px(d.StagePageTop)}px`;
    this.pages[1].style.zIndex = 1;
    // Only the page on view takes presses and the keyboard: the stage page lies in front, and
    // when it is moved out of view the speed page is seen.
    const shownPage = d.StagePageTop !== 0 ? 0 : 1;
    this.pages.forEach((p, i) => { p.inert = i !== shownPage; });
    this.shownPage = shownPage;
    for (let i = 0; i < 2; ++i) {
      this.bars[i].set(d.ChangeBar[i]);
      if (this.values[i].textContent !== d.Label2[i]) this.values[i].textContent = d.Label2[i];
    }
  }

  // ---- The ending window ----

  buildEnding() {
    const px = this.px, L = this.L;
    const w = makeWindow(this.screen, {
      id: 'form3', caption: this.config.endingCaption, left: px(L.form3.left), top: px(L.form3.top),
      width: px(L.form3.width), height: px(L.form3.height), tool: true, closeBox: true,
    });
    w.window.hidden = true;
    this.form3 = w;
    const pic = el('img', 'endingpicture', w.client);
    pic.alt = '';
    pic.dataset.src = 'pictures/ending.png';  // loaded when the ending comes
    const p = L.endingPicture;
    place(pic, px(p.left), px(p.top), px(p.width), px(p.height));
    this.endingPicture = pic;
    this.credit = el('div', 'label credit', w.client, this.config.creditLine);
    place(this.credit, px(L.creditLeft), px(L.creditTop));
    this.curtain = el('div', 'curtain', w.client);
    const c = L.curtain;
    place(this.curtain, px(c.left), px(c.top), px(c.width), px(c.height));
    w.close.addEventListener('click', () => this.app.endingClosed());
  }

  renderEnding(e) {
    const shown = this.endingOpen && e;
    this.form3.window.hidden = !shown;
    if (!shown) return;
    if (!this.endingPicture.src) this.endingPicture.src = this.endingPicture.dataset.src;
    this.curtain.style.top = `${this.px(e.CurtainTop)}px`;
    const grey = e.creditGrey;
    this.credit.style.color = grey === null ? '#000000' : `rgb(${grey}, ${grey}, ${grey})`;
  }

  // ---- The help window ----

  buildHelp() {
    const w = makeWindow(this.screen, {
      id: 'help', caption: this.config.helpCaption, left: 620, top: 60,
      width: 560, height: 620, closeBox: true,
    });
    w.window.hidden = true;
    this.help = w;
    this.helpFrame = el('iframe', 'helpframe', w.client);
    this.helpFrame.title = 'ヘルプ';
    // The help file is shown as a document of its own, which may run nothing.
    this.helpFrame.setAttribute('sandbox', 'allow-same-origin');
    w.close.addEventListener('click', () => this.closeHelp());
  }

  showHelp(html) {
    // The guide names the game's pictures as the desktop holds them (qrc:/tiles/...); here
    // they are the page's own.
    const doc = new DOMParser().parseFromString(
      html.replace(/qrc:\/(?:[\w-]+\/)*([\w-]+\.png)/g, 'pictures/$1'), 'text/html');
    // What the guide says of the desktop's own programs (the stage editor, the stage tool) is
    // not for the page, which has neither: it goes, and so do the links to it.
    for (const n of doc.querySelectorAll('.desktop')) n.remove();
    const named = new Set([...doc.querySelectorAll('[id], a[name]')].map((n) => n.id || n.getAttribute('name')));
    for (const a of doc.querySelectorAll('a[href^="#"]')) {
      if (named.has(decodeURIComponent(a.getAttribute('href').slice(1)))) continue;
      // The dot that parts the link from the one before it (or, for the first, after it).
      const before = a.previousSibling, after = a.nextSibling;
      const dot = /\s*・\s*$/, leadingDot = /^\s*・\s*/;
      if (before && before.nodeType === Node.TEXT_NODE && dot.test(before.data)) before.data = before.data.replace(dot, '');
      else if (after && after.nodeType === Node.TEXT_NODE) after.data = after.data.replace(leadingDot, '');
      a.remove();
    }
    // The guide is in the window's own font, as the desktop's viewer shows it: the page's own
    // style sheet gives it (the page takes styles from its own files only).
    const style = doc.createElement('link');
    style.rel = 'stylesheet';
    style.href = 'style.css';
    doc.head.append(style);
    doc.documentElement.classList.add('helpdoc');
    this.helpFrame.srcdoc = `<!DOCTYPE html>${doc.documentElement.outerHTML}`;
    this.help.window.hidden = false;
    this.afterWindowsChanged();
    this.focusWindow(this.help.window);
  }

  closeHelp() {
    this.help.window.hidden = true;
    this.afterWindowsChanged();
  }

  render(state) {
    this.renderMain(state.form1);
    this.renderOptions(state.form2);
    this.renderEnding(state.form3);
    this.afterWindowsChanged();
  }

  // A window that has just opened stands at its place, as far as the screen allows, and takes the
  // keyboard: the options dialog gives it to 変える of its page on view, so Enter applies. When
  // the dialog closes, the main window has it again.
  afterWindowsChanged() {
    const shown = new Set([...this.places.keys()].filter((w) => !w.hidden));
    const opened = [...shown].filter((w) => !this.shownWindows.has(w));
    const closed = [...this.shownWindows].filter((w) => !shown.has(w));
    this.shownWindows = shown;
    if (!opened.length && !closed.length) return;
    this.placeWindows();
    const hadFocus = closed.some((w) => w.contains(document.activeElement)) ||
      document.activeElement === document.body;
    if (opened.includes(this.form2.window)) {
      this.applyButtons[this.shownPage].focus({ preventScroll: true });
    } else if (opened.includes(this.form3.window)) {
      this.focusWindow(this.form3.window);
    } else if (opened.includes(this.form1.window) || (hadFocus && closed.length)) {
      this.focusWindow(this.mainOpen ? this.form1.window : this.form3.window);
    }
  }
}

function place(node, left, top, width, height) {
  node.style.left = `${left}px`;
  node.style.top = `${top}px`;
  if (width !== undefined) node.style.width = `${width}px`;
  if (height !== undefined) node.style.height = `${height}px`;
}

export { setCaption };
