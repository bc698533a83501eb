// The few controls the game's windows are made of, drawn as the desktop draws them: window
// frames, the menu bar with its menus, push buttons, labels and horizontal scroll bars.
// They draw what they are given and report presses; the game decides everything else.
// (The page's texts are read when a control is made, long after the modules have loaded.)
import { TEXTS } from './host.js';

export const el = (tag, className, parent, text) => {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  if (parent) parent.appendChild(e);
  return e;
};

// A caption with an access key ("ゲーム(&G)"): the key is shown underlined, as the desktop does.
export function setCaption(node, caption) {
  node.textContent = '';
  const at = caption.indexOf('&');
  if (at < 0 || at + 1 >= caption.length) {
    node.textContent = caption;
    return;
  }
  node.append(caption.slice(0, at));
  el('u', null, node, caption[at + 1]);
  node.append(caption.slice(at + 2));
}
export const accessKey = (caption) => {
  const at = caption.indexOf('&');
  return at >= 0 && at + 1 < caption.length ? caption[at + 1].toLowerCase() : null;
};

// A press that acts as it comes up is followed by the browser's click at the same point, given
// to whatever lies there by then: a window the press opened there (a menu's item, a tap on the
// board) would have its control pressed too. That click is dropped; the next press or key, or
// half a second, ends the wait for it.
export function dropClickAfterPress() {
  const drop = (e) => {
    e.preventDefault();
    e.stopPropagation();
    done();
  };
  const done = () => {
    clearTimeout(timer);
    document.removeEventListener('click', drop, true);
    document.removeEventListener('pointerdown', done, true);
    document.removeEventListener('keydown', done, true);
  };
  document.addEventListener('click', drop, true);
  document.addEventListener('pointerdown', done, true);
  document.addEventListener('keydown', done, true);
  const timer = setTimeout(done, 500);
}

// A window of the desktop: a title bar over a client area of the given size, at a place on
// the screen. Tool windows have the narrow title bar. A window takes the keyboard as a whole
// (the keys then go to what in it has the focus), so it can be focused itself.
export function makeWindow(parent, { id, caption, left, top, width, height, tool, closeBox }) {
  const w = el('section', 'window' + (tool ? ' tool' : ''), parent);
  if (id) w.id = id;
  w.tabIndex = -1;
  w.style.left = `${left}px`;
  w.style.top = `${top}px`;
  const bar = el('div', 'titlebar', w);
  if (!tool) {
    const icon = el('img', 'titleicon', bar);
    icon.src = 'pictures/vantrel2-32.png';
    icon.alt = '';
  }
  const title = el('span', 'title', bar, caption);
  let close = null;
  if (closeBox) {
    close = el('button', 'closebox', bar, '×');
    close.type = 'button';
    close.title = TEXTS.close;
  }
  const client = el('div', 'client', w);
  client.style.width = `${width}px`;
  client.style.height = `${height}px`;
  return { window: w, title, close, client };
}

// The menu bar: menus of items, and menus without items that are commands themselves.
export class MenuBar {
  // fit moves a menu's frame (on the screen) just enough to lie whole on it.
  constructor(parent, menus, onCommand, fit) {
    this.node = el('div', 'menubar', parent);
    this.onCommand = onCommand;
    this.fit = fit;
    this.menus = menus.map((m) => this.addMenu(m));
    this.open = null;
    this.enabled = true;
    // A press anywhere but on the menu bar or the open menu closes the menu; a press on one of
    // its items chooses the item as the button comes up.
    document.addEventListener('pointerdown', (e) => {
      if (this.open && !this.node.contains(e.target) && !this.open.popup.contains(e.target)) this.close();
    });
  }

  addMenu(m) {
    const title = el('div', 'menutitle', this.node);
    setCaption(title, m.caption);
    const menu = { ...m, title, popup: null, itemNodes: [] };
    if (m.items) {
      const popup = el('div', 'menupopup', document.body);
      popup.hidden = true;
      for (const item of m.items) {
        if (item.separator) {
          el('div', 'menuseparator', popup);
          menu.itemNodes.push(null);
          continue;
        }
        const row = el('div', 'menuitem', popup);
        const label = el('span', 'menulabel', row);
        setCaption(label, item.caption);
        el('span', 'menushortcut', row, item.shortcut || '');
        row.addEventListener('pointerup', (e) => {
          if (e.button !== 0) return;
          dropClickAfterPress();
          this.choose(item);
        });
        row.addEventListener('pointerenter', () => this.highlight(menu, row));
        menu.itemNodes.push({ row, label, item });
      }
      menu.popup = popup;
    }
    // Pointer events: the mouse, a finger's tap and a pen alike.
    title.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || !this.enabled) return;
      e.preventDefault();
      if (!m.items) {
        this.close();  // a menu that is a command closes the open menu, and runs as it comes up
        return;
      }
      if (this.open === menu) this.close();
      else this.show(menu);
    });
    title.addEventListener('pointerup', (e) => {
      if (e.button !== 0 || !this.enabled || m.items) return;
      dropClickAfterPress();
      this.close();
      this.onCommand(m.command);
    });
    title.addEventListener('pointerenter', () => {
      if (this.open && this.open !== menu && m.items) this.show(menu);
    });
    return menu;
  }

  // The command of the item with this shortcut (as its menu shows it), or null.
  shortcutCommand(shortcut) {
    for (const m of this.menus)
      for (const n of m.itemNodes) if (n && n.item.shortcut === shortcut) return n.item.command;
    return null;
  }

  show(menu) {
    this.close();
    const r = menu.title.getBoundingClientRect();
    menu.popup.hidden = false;
    // Below its title, as far as the screen allows: a menu near the screen's edge opens inside it.
    const at = this.fit({ left: Math.round(r.left), top: Math.round(r.bottom),
      width: menu.popup.offsetWidth, height: menu.popup.offsetHeight });
    menu.popup.style.left = `${at.left + window.scrollX}px`;
    menu.popup.style.top = `${at.top + window.scrollY}px`;
    menu.title.classList.add('open');
    this.open = menu;
  }

  close() {
    if (!this.open) return;
    this.open.popup.hidden = true;
    this.open.title.classList.remove('open');
    for (const n of this.open.itemNodes) if (n) n.row.classList.remove('hot');
    this.open = null;
  }

  highlight(menu, row) {
    for (const n of menu.itemNodes) if (n) n.row.classList.toggle('hot', n.row === row);
  }

  choose(item) {
    this.close();
    if (this.enabled) this.onCommand(item.command);
  }

  setItemCaption(id, caption) {
    for (const m of this.menus)
      for (const n of m.itemNodes)
        if (n && n.item.id === id && n.item.caption !== caption) {
          n.item.caption = caption;
          setCaption(n.label, caption);
        }
  }

  setEnabled(enabled) {
    if (this.enabled === enabled) return;
    this.enabled = enabled;
    this.node.classList.toggle('disabled', !enabled);
    if (!enabled) this.close();
  }

  // The Alt key with a menu's access key opens it (or runs a menu that is a command); with a
  // menu open, an item's access key runs the item, the arrow keys move through the items and the
  // menus, and Enter or Space runs the item lit.
  key(e) {
    if (!this.enabled) return false;
    const k = e.key.toLowerCase();
    if (this.open && !e.altKey && !e.ctrlKey) {
      if (e.key === 'Escape') {
        this.close();
        return true;
      }
      const items = this.open.itemNodes.filter((x) => x);
      const lit = items.findIndex((x) => x.row.classList.contains('hot'));
      if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        const step = e.key === 'ArrowDown' ? 1 : items.length - 1;
        const next = lit < 0 ? (step === 1 ? 0 : items.length - 1) : (lit + step) % items.length;
        this.highlight(this.open, items[next].row);
        return true;
      }
      if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
        const menus = this.menus.filter((m) => m.items);
        const at = menus.indexOf(this.open);
        this.show(menus[(at + (e.key === 'ArrowRight' ? 1 : menus.length - 1)) % menus.length]);
        return true;
      }
      if ((e.key === 'Enter' || e.key === ' ') && lit >= 0) {
        this.choose(items[lit].item);
        return true;
      }
      const n = this.open.itemNodes.find((x) => x && accessKey(x.item.caption) === k);
      if (n) {
        this.choose(n.item);
        return true;
      }
      return false;
    }
    if (!e.altKey || e.ctrlKey) return false;
    const menu = this.menus.find((m) => accessKey(m.caption) === k);
    if (!menu) return false;
    if (menu.items) {
      this.show(menu);
    } else {
      this.close();
      this.onCommand(menu.command);
    }
    return true;
  }
}

// A horizontal scroll bar whose minimum may lie at either end: the value runs from Min at the
// left end to Max at the right, whichever is larger. An arrow moves it by SmallChange, a press in
// the track by LargeChange; the thumb can be dragged, and the new value is reported when the drag
// ends, not while it goes on. Holding an arrow or the track repeats, as on the desktop.
export class ScrollBar {
  constructor(parent, { left, top, width, height }, onChange) {
    this.node = el('div', 'scrollbar', parent);
    Object.assign(this.node.style, {
      left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px`,
    });
    this.width = width;
    this.height = height;
    this.onChange = onChange;
    this.less = el('div', 'sbarrow sbleft', this.node);
    this.more = el('div', 'sbarrow sbright', this.node);
    this.track = el('div', 'sbtrack', this.node);
    this.thumb = el('div', 'sbthumb', this.track);
    this.bar = { Min: 0, Max: 0, SmallChange: 1, LargeChange: 1, Value: 0 };
    this.repeat = null;
    const hold = (step) => (e) => {
      if (e.button !== 0) return;
      e.preventDefault();
      step();
      this.stopRepeat();
      this.repeat = setTimeout(() => {
        this.repeat = setInterval(step, 50);
      }, 300);
    };
    // Pointer events: the mouse, a finger and a pen alike.
    this.less.addEventListener('pointerdown', hold(() => this.step(-this.bar.SmallChange)));
    this.more.addEventListener('pointerdown', hold(() => this.step(this.bar.SmallChange)));
    this.track.addEventListener('pointerdown', (e) => {
      if (e.target === this.thumb || e.button !== 0) return;
      const before = e.clientX < this.thumb.getBoundingClientRect().left;
      hold(() => this.step(before ? -this.bar.LargeChange : this.bar.LargeChange))(e);
    });
    this.thumb.addEventListener('pointerdown', (e) => this.drag(e));
    document.addEventListener('pointerup', () => this.stopRepeat());
    document.addEventListener('pointercancel', () => this.stopRepeat());
  }

  stopRepeat() {
    clearTimeout(this.repeat);
    clearInterval(this.repeat);
    this.repeat = null;
  }

  // Positions from the left end, 0 .. span, whichever way the values run.
  get span() { return Math.abs(this.bar.Max - this.bar.Min); }
  get sign() { return this.bar.Max >= this.bar.Min ? 1 : -1; }
  position(value) { return (value - this.bar.Min) * this.sign; }
  valueAt(position) { return this.bar.Min + position * this.sign; }

  step(delta) {
    const p = Math.min(this.span, Math.max(0, this.position(this.bar.Value) + delta));
    this.onChange(this.valueAt(p));
  }

  drag(e) {
    if (e.button !== 0) return;
    e.preventDefault();
    const startX = e.clientX, startLeft = this.thumb.offsetLeft;
    const room = this.track.clientWidth - this.thumb.offsetWidth;
    // The screen's pixels to the bar's own, for a window that is scaled.
    const scale = this.thumb.getBoundingClientRect().width / this.thumb.offsetWidth || 1;
    let p = this.position(this.bar.Value);
    const thumb = this.thumb, id = e.pointerId;
    thumb.setPointerCapture(id);
    const move = (ev) => {
      if (ev.pointerId !== id) return;
      const left = Math.min(room, Math.max(0, startLeft + Math.round((ev.clientX - startX) / scale)));
      this.thumb.style.left = `${left}px`;
      p = room > 0 ? Math.round((left / room) * this.span) : 0;
    };
    const up = (ev) => {
      if (ev.pointerId !== id) return;
      thumb.removeEventListener('pointermove', move);
      thumb.removeEventListener('pointerup', up);
      thumb.removeEventListener('pointercancel', up);
      this.onChange(this.valueAt(p));
      this.draw();
    };
    thumb.addEventListener('pointermove', move);
    thumb.addEventListener('pointerup', up);
    thumb.addEventListener('pointercancel', up);
  }

  set(bar) {
    this.bar = { ...bar };
    this.draw();
  }

  draw() {
    const track = this.width - 2 * this.height;
    this.track.style.left = `${this.height}px`;
    this.track.style.width = `${track}px`;
    // The thumb's length shows the large change against the whole range, as the desktop's does.
    const span = this.span;
    const thumb = Math.max(8, Math.round((track * this.bar.LargeChange) / (span + this.bar.LargeChange)));
    this.thumb.style.width = `${Math.min(track, thumb)}px`;
    const room = track - Math.min(track, thumb);
    const left = span > 0 ? Math.round((this.position(this.bar.Value) / span) * room) : 0;
    this.thumb.style.left = `${left}px`;
  }
}

// Where windows stand on the page's screen, the browser's viewport, as the desktop places them on
// its screen: the core's placing (game/Placement.h), asked of the game's module (core). Rectangles
// are { left, top, width, height } in pixels; null is none.
const numbers = (r) => (r ? [r.left, r.top, r.width, r.height] : [0, 0, 0, 0]);

// The frame moved just enough to lie inside the area.
export function fitInside(core, frame, area) {
  const at = (axis) => core._vt_fit_inside(axis, ...numbers(frame), ...numbers(area));
  return { left: at(0), top: at(1), width: frame.width, height: frame.height };
}

// The area the main window is fitted into, above a band for the page's tools as tall as this, and
// where the tools stand below the main window's frame (null: none).
export function mainArea(core, area, toolsHeight) {
  const at = (axis) => core._vt_main_area(axis, ...numbers(area), toolsHeight);
  return { left: area.left, top: at(0), width: area.width, height: at(1) };
}
export function toolsPlace(core, mainFrame, area) {
  const at = (axis) => core._vt_tools_place(axis, ...numbers(mainFrame), ...numbers(area));
  return { left: at(0), top: at(1) };
}

// Where a box's frame (a size) goes: below the big caption (lowerBoard), beside the main window
// or over its middle.
export function boxPlace(core, frame, lowerBoard, mainFrame, area) {
  const at = (axis) => core._vt_box_place(axis, frame.width, frame.height, ...numbers(lowerBoard),
    ...numbers(mainFrame), ...numbers(area));
  return { left: at(0), top: at(1) };
}
