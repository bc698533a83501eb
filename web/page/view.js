// The game's three windows on the page, drawn from the game's state after every call into it,
// at the places and sizes of the desktop. Presses are handed to the game as they are; nothing
// here decides a rule.
import { TEXTS } from './host.js';
import { dropClickAfterPress, el, fitInside, mainArea, makeWindow, MenuBar, ScrollBar, setCaption, toolsPlace } from './widgets.js';

// The window system's colours the board's drawing operations name, as the desktop's palette
// has them.
const SYSTEM_COLOURS = { window: '#efefef', mid: '#b8b8b8', light: '#ffffff', midlight: '#cacaca' };
const inkOf = (ink) => SYSTEM_COLOURS[ink] || ink;

// A finger's press held this long (ms) without going further than this (CSS pixels) is the
// right press.
const LONG_PRESS = 500, LONG_PRESS_REACH = 10;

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
  // The pictures scaled to the sizes the board asks for, each made once.
  const scaled = new Map();
  const sized = (img, key, width, height) => {
    if (img.width === width && img.height === height) return img;
    const name = `${key}:${width}x${height}`;
    if (!scaled.has(name)) scaled.set(name, shrink(img, width, height));
    return scaled.get(name);
  };
  return {
    tile: (kind, width, height) => (tiles[kind] ? sized(tiles[kind], `t${kind}`, width, height) : null),
    arrow: (a, width, height) => sized(arrows[a], `a${a}`, width, height),
  };
}

// A picture made smaller by averaging the area each new pixel covers, in premultiplied colour,
// as the desktop's smooth scaling does.
function shrink(img, width, height) {
  const src = document.createElement('canvas');
  src.width = img.width;
  src.height = img.height;
  const sg = src.getContext('2d');
  sg.drawImage(img, 0, 0);
  const from = sg.getImageData(0, 0, img.width, img.height).data;
  const out = document.createElement('canvas');
  out.width = width;
  out.height = height;
  const og = out.getContext('2d');
  const to = og.createImageData(width, height);
  // How much of source pixel i (0 .. n-1) lies in the range [a, b).
  const cover = (i, a, b) => Math.max(0, Math.min(i + 1, b) - Math.max(i, a));
  const sx = img.width / width, sy = img.height / height;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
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
      const o = 4 * (y * width + x);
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
    this.border = app.config.panelBorder;  // the board panel's sunken border, in pixels
    // The game fits the big caption to its box by the widths this canvas sets its texts in.
    const measure = document.createElement('canvas').getContext('2d');
    app.module.textWidth = (text, font) => {
      measure.font = css(font);
      return measure.measureText(text).width;
    };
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
    this.scales = new Map();  // each window's scale on the screen
    this.upright = false;
  }

  // ---- The screen ----

  // The page's screen: the browser's viewport, in the coordinates the windows are placed in.
  area() {
    return { left: 0, top: 0, width: this.screen.clientWidth, height: this.screen.clientHeight };
  }

  // Every window on view at its place, scaled as a whole as far as it must be to lie whole on
  // the screen (the core's placement::FitScale), and moved just enough to lie whole on it. The
  // main window first stands upright or not, as the core says for this screen.
  placeWindows() {
    const screen = this.area(), core = this.app.module, tools = this.app.toolbar;
    // The main window leaves room below it for the page's tools (placement::MainArea), so that
    // they stay on the screen; they stand there behind every other window.
    // Their height follows their width, the screen's right of the main window: laid out twice
    // at most, the second time for the main window's new place.
    let band = -1;
    for (let pass = 0; pass < 2; ++pass) {
      if (tools) tools.style.maxWidth = `${screen.width - (this.mainFrame() || screen).left}px`;
      const height = tools && !tools.hidden ? tools.offsetHeight : 0;
      if (height === band) break;
      band = height;
      this.placeAll(screen, band);
    }
    this.sizeBoard();
    if (tools) {
      const at = toolsPlace(core, this.mainFrame(), screen);
      tools.style.left = `${at.left}px`;
      tools.style.top = `${at.top}px`;
    }
  }

  placeAll(screen, band) {
    const core = this.app.module, forMain = mainArea(core, screen, band);
    for (const [w, place] of this.places) {
      if (w.hidden) continue;
      if (w === this.form1.window) {
        this.fitMain(forMain, place);
        continue;
      }
      // The help is a page of text: on a small screen it takes the screen's size and its text
      // wraps there, at the size it is read at, rather than being made smaller.
      if (w === this.help.window) this.sizeHelp(screen);
      const width = w.offsetWidth, height = w.offsetHeight;
      const scale = core._vt_fit_scale(width, height, screen.width, screen.height);
      this.scaleWindow(w, scale);
      const frame = { ...place, width: Math.ceil(width * scale), height: Math.ceil(height * scale) };
      const fitted = fitInside(core, frame, screen);
      w.style.left = `${fitted.left}px`;
      w.style.top = `${fitted.top}px`;
    }
  }

  scaleWindow(w, scale) {
    w.style.transform = scale !== 1 ? `scale(${scale})` : '';
    w.style.setProperty('--scale', String(scale));
    this.scales.set(w, scale);
  }

  // The main window upright or as usual, scaled and placed as the core says for this screen
  // (placement::FitMain, layout::kUpright...).
  fitMain(area, place) {
    const w = this.form1, px = this.px, L = this.L, U = L.upright;
    const frameWidth = w.window.offsetWidth - w.client.offsetWidth;
    const frameHeight = w.window.offsetHeight - w.client.offsetHeight;
    const fit = (part) => this.app.module._vt_fit_main(part, place.left, place.top,
      px(L.form1.width) + frameWidth, px(L.form1.height) + frameHeight,
      px(U.client.width) + frameWidth, px(U.client.height) + frameHeight,
      area.left, area.top, area.width, area.height);
    this.layMain(!!fit(0));
    this.scaleWindow(w.window, fit(1));
    w.window.style.left = `${fit(2)}px`;
    w.window.style.top = `${fit(3)}px`;
  }

  sizeHelp(screen) {
    const w = this.help, size = this.helpSize;
    const frameWidth = w.window.offsetWidth - w.client.offsetWidth;
    const frameHeight = w.window.offsetHeight - w.client.offsetHeight;
    w.client.style.width = `${Math.max(1, Math.min(size.width, screen.width - frameWidth))}px`;
    w.client.style.height = `${Math.max(1, Math.min(size.height, screen.height - frameHeight))}px`;
  }

  // The main window's frame on the screen, or null when it is closed.
  mainFrame() {
    const w = this.form1.window;
    if (!this.mainOpen || w.hidden) return null;
    const scale = this.scales.get(w) || 1;
    return { left: w.offsetLeft, top: w.offsetTop, width: Math.ceil(w.offsetWidth * scale),
      height: Math.ceil(w.offsetHeight * scale) };
  }

  // The main window's controls at their places, upright (the side below the board, its rows in
  // two lines) or as usual.
  layMain(upright) {
    if (upright === this.upright) return;
    this.upright = upright;
    const w = this.form1, px = this.px, L = this.L, U = L.upright;
    const at = upright ? { client: U.client, ...U } : { client: L.form1, ...L };
    w.client.style.width = `${px(at.client.width)}px`;
    w.client.style.height = `${px(at.client.height)}px`;
    const f = at.sidePanel, s = at.startButton;
    place(this.sideFrame, px(f.left), px(f.top), px(f.width), px(f.height));
    this.placeRows(upright ? U.rowShifts : null);
    place(this.label2, px(at.modeLeft), px(at.indicatorTop));
    place(this.stageLabel, px(at.stageNumberLeft), px(at.indicatorTop));
    place(this.startB, px(s.left), px(s.top), px(s.width), px(s.height));
    w.window.classList.toggle('upright', upright);
  }

  // The side panel's rows at their places, each moved by its shift (none: as usual).
  placeRows(shifts) {
    const px = this.px, L = this.L, size = px(L.rowPictureSize);
    this.rows.forEach(({ picture, cross, limit }, k) => {
      const { across, down } = shifts ? shifts[k] : { across: 0, down: 0 };
      place(picture, px(L.rowPictureLeft + across), px(L.rowPictureTops[k] + down), size, size);
      place(cross, px(L.rowCrossLeft + across), px(L.rowCrossTops[k] + down));
      const box = L.limiters[k];
      if (k < 5) place(limit, px(box.left + across), px(box.top + down), px(box.width), px(box.height));
      else place(limit, px(box.left + across), px(box.top + down));
    });
  }

  // The board's canvas holds a pixel for each of the screen's at the main window's scale, so the
  // board is as sharp as the screen: pictures exact at whole factors, smooth between.
  sizeBoard() {
    const k = (window.devicePixelRatio || 1) * ((this.scales && this.scales.get(this.form1.window)) || 1);
    if (k === this.pixelScale) return;
    this.pixelScale = k;
    this.canvas.width = Math.round(this.boardSize.width * k);
    this.canvas.height = Math.round(this.boardSize.height * k);
    this.ctx.setTransform(k, 0, 0, k, 0, 0);
    this.ctx.imageSmoothingEnabled = !Number.isInteger(k);
    this.shownBoard = '';
    if (this.app.state) this.drawBoard(this.app.state.form1);
  }

  // The board pixel under a pointer, from the board's inside.
  boardAt(e) {
    const r = this.canvas.getBoundingClientRect();
    return { x: Math.floor(((e.clientX - r.left) * this.boardSize.width) / r.width) - this.border,
      y: Math.floor(((e.clientY - r.top) * this.boardSize.height) / r.height) - this.border };
  }

  // A press on the board. The mouse presses at once, with its button. A finger or a pen presses
  // as it comes up: the left press, or the right one when held about half a second without
  // going far, or when a second finger comes down beside it; a press that was the right one
  // gives nothing more as the fingers come up.
  boardDown(e) {
    e.preventDefault();
    const at = this.boardAt(e);
    if (e.pointerType === 'mouse' || e.button !== 0) {
      this.app.event('BoardPress', at.x, at.y, e.button);
      return;
    }
    const t = this.touch;
    if (t) {
      t.pointers.add(e.pointerId);
      if (!t.done) this.rightPress(t);
      return;
    }
    this.touch = { pointers: new Set([e.pointerId]), at, x: e.clientX, y: e.clientY, done: false };
    this.touch.timer = setTimeout(() => this.rightPress(this.touch), LONG_PRESS);
  }

  rightPress(t) {
    clearTimeout(t.timer);
    t.done = true;
    this.app.event('BoardPress', t.at.x, t.at.y, 2);
  }

  boardMove(e) {
    const t = this.touch;
    if (!t || t.done || !t.pointers.has(e.pointerId)) return;
    if (Math.hypot(e.clientX - t.x, e.clientY - t.y) > LONG_PRESS_REACH) clearTimeout(t.timer);
  }

  boardUp(e, cancelled) {
    const t = this.touch;
    if (!t || !t.pointers.has(e.pointerId)) return;
    t.pointers.delete(e.pointerId);
    if (!t.done) {
      clearTimeout(t.timer);
      t.done = true;
      if (!cancelled) {
        dropClickAfterPress();
        this.app.event('BoardPress', t.at.x, t.at.y, 0);
      }
    }
    if (!t.pointers.size) this.touch = null;
  }

  // The part of the board below the big caption, on the screen, while the caption is on view:
  // from the caption's box down, as the game's drawing operations place the caption and the
  // board (its overlay rectangle).
  lowerBoard() {
    const f = this.app.state && this.app.state.form1;
    const frame = this.mainFrame();
    const caption = f && f.paint.find((op) => op.op === 'text');
    const board = f && f.paint.find((op) => op.op === 'overlay');
    if (!caption || !board || !frame) return null;
    const top = caption.rect[1] + caption.rect[3];
    const height = board.rect[1] + board.rect[3] - top + 1;
    if (height <= 0) return null;
    const canvas = this.canvas.getBoundingClientRect(), screen = this.screen.getBoundingClientRect();
    const scale = canvas.width / this.boardSize.width;
    return { left: canvas.left - screen.left, top: Math.round(canvas.top - screen.top + top * scale),
      width: Math.round(canvas.width), height: Math.floor(height * scale) };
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
    this.menuBar = new MenuBar(w.window, menus, (command) => this.app.event(...command),
      (frame) => fitInside(this.app.module, frame, this.area()));
    w.window.insertBefore(this.menuBar.node, w.client);

    const c = w.client;
    const b = L.boardPanel;
    this.canvas = el('canvas', 'board', c);
    this.boardSize = { width: px(b.width), height: px(b.height) };
    Object.assign(this.canvas.style, {
      left: `${px(b.left)}px`, top: `${px(b.top)}px`,
      width: `${this.boardSize.width}px`, height: `${this.boardSize.height}px`,
    });
    this.ctx = this.canvas.getContext('2d');
    this.touch = null;
    this.canvas.addEventListener('pointerdown', (e) => this.boardDown(e));
    this.canvas.addEventListener('pointermove', (e) => this.boardMove(e));
    this.canvas.addEventListener('pointerup', (e) => this.boardUp(e, false));
    this.canvas.addEventListener('pointercancel', (e) => this.boardUp(e, true));
    this.sizeBoard();
    this.canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    const f = L.sidePanel;
    const frame = el('div', 'frame', c);
    this.sideFrame = frame;
    place(frame, px(f.left), px(f.top), px(f.width), px(f.height));
    this.limiters = [];
    this.rows = [];
    for (let k = 0; k < 6; ++k) {
      const picture = el('img', 'piece', frame);
      picture.src = `pictures/${this.config.pictures[k + 1]}.png`;
      picture.alt = '';
      const cross = el('div', 'label', frame, this.config.texts.times);
      cross.style.font = css(L.crossFont);
      let limit;
      if (k < 5) {
        limit = el('div', 'label limit', frame);
        limit.style.font = css(L.limitFont);
        this.limiters.push(limit);
      } else {
        limit = el('div', 'label', frame, this.config.plateLimit);
        limit.style.font = css(L.crossFont);
      }
      this.rows.push({ picture, cross, limit });
    }
    this.placeRows(null);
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

  // The board panel as the game's drawing operations say, in their order.
  drawBoard(f) {
    const k = this.pixelScale || 1;
    const key = `${JSON.stringify(f.paint)}|${this.backgroundVersion}|${k}`;
    if (key === this.shownBoard) return;
    this.shownBoard = key;
    const g = this.ctx;
    g.save();
    g.save();
    for (const op of f.paint) {
      const [x, y, w, h] = op.rect;
      switch (op.op) {
        case 'fill':
          g.fillStyle = inkOf(op.ink);
          g.fillRect(x, y, w, h);
          break;
        case 'clip':
          g.restore();
          g.save();
          g.beginPath();
          g.rect(x, y, w, h);
          g.clip();
          break;
        case 'background':
          if (this.background) g.drawImage(this.background, x, y);
          break;
        case 'picture': {
          // Made at the canvas's own pixels, so nothing scales it again.
          const dw = Math.round(w * k), dh = Math.round(h * k);
          const img = op.arrow !== undefined ? this.pictures.arrow(op.arrow, dw, dh)
            : this.pictures.tile(op.tile, dw, dh);
          if (img) g.drawImage(img, x, y, w, h);
          break;
        }
        case 'frame': {
          const t = op.thickness;
          g.fillStyle = inkOf(op.ink);
          g.fillRect(x, y, w, t);
          g.fillRect(x, y + h - t, w, t);
          g.fillRect(x, y, t, h);
          g.fillRect(x + w - t, y, t, h);
          break;
        }
        case 'cross': {
          // The two diagonals in the ink with a black pixel round them.
          g.save();
          g.lineCap = 'square';
          for (const [ink, width] of [['#000000', op.thickness + 2], [inkOf(op.ink), op.thickness]]) {
            g.strokeStyle = ink;
            g.lineWidth = width;
            g.beginPath();
            g.moveTo(x, y);
            g.lineTo(x + w, y + h);
            g.moveTo(x, y + h);
            g.lineTo(x + w, y);
            g.stroke();
          }
          g.restore();
          break;
        }
        case 'overlay': {
          // The canvas has no raster operations. With the overlay's black pen not-merge-pen is
          // the inverse of what lies beneath, a difference with white; mask-not-pen leaves it.
          const pen = parseInt(inkOf(op.ink).slice(1), 16);
          const inverse = `#${(0xffffff ^ pen).toString(16).padStart(6, '0')}`;
          if (op.rop === 'maskNotPen' && inverse === '#ffffff') break;
          g.globalCompositeOperation = op.rop === 'notMergePen' ? 'difference' : 'multiply';
          g.fillStyle = inverse;
          g.fillRect(x, y, w, h);
          g.globalCompositeOperation = 'source-over';
          break;
        }
        case 'text': {
          // Left and top aligned in its box, clipped to it, condensed as the game says.
          g.save();
          g.beginPath();
          g.rect(x, y, w, h);
          g.clip();
          g.font = css(op.font);
          g.fillStyle = inkOf(op.ink);
          g.textBaseline = 'alphabetic';
          const m = g.measureText(op.text);
          g.translate(x, y + Math.round(m.fontBoundingBoxAscent));
          g.scale(op.stretch / 100, 1);
          g.fillText(op.text, 0, 0);
          g.restore();
          break;
        }
        default:
          throw new Error(`the board has no drawing operation ${op.op}`);
      }
    }
    g.restore();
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
    this.helpSize = { width: 560, height: 620 };
    const w = makeWindow(this.screen, {
      id: 'help', caption: this.config.helpCaption, left: 620, top: 60, ...this.helpSize, closeBox: true,
    });
    w.window.hidden = true;
    this.help = w;
    this.helpFrame = el('iframe', 'helpframe', w.client);
    this.helpFrame.title = TEXTS.helpName;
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
      // The dot that parts the link from the one before it (or, for the first, after it): the
      // Japanese guide's "・", the English one's "·".
      const before = a.previousSibling, after = a.nextSibling;
      const dot = /\s*[・·]\s*$/, leadingDot = /^\s*[・·]\s*/;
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
