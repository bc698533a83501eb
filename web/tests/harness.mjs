// What the browser tests share: the built page served on a free local port, and headless
// Chromium (the system's, found on PATH) driven through playwright-core.
import { execFileSync } from 'node:child_process';
import { accessSync, constants, existsSync, mkdtempSync, readdirSync, rmSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../server.mjs';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = process.env.VANTREL2_WEB_SITE || join(ROOT, 'build/web/site');

// Chromium as the player's system has it: a setting, or the first on PATH.
export function findChromium() {
  if (process.env.VANTREL2_CHROMIUM) return process.env.VANTREL2_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = join(dir, name);
      try {
        accessSync(p, constants.X_OK);
        return p;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium on PATH (scripts/install-deps web installs it)');
}

// Flags for a machine without a network: no background connections of Chromium's own.
const FLAGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-features=Translate,MediaRouter'];

// The page of the site folder (the built one unless told), in a browser of its own; further
// options go to the browser's context (hasTouch: a touch screen besides the mouse).
export async function start({ site = SITE, ...options } = {}) {
  const { server, url } = await serve(site, 0);
  const profile = mkdtempSync(join(tmpdir(), 'vantrel2-chromium-'));
  const args = [...FLAGS];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium will not start as root without
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args,
    viewport: { width: 1200, height: 720 }, deviceScaleFactor: 1, serviceWorkers: 'allow', ...options,
  });
  const errors = [];
  const watch = (page) => {
    page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
  };
  context.on('page', watch);
  context.pages().forEach(watch);
  return {
    url, context, errors, server,
    async open(path = '') {
      const page = context.pages()[0] || (await context.newPage());
      await page.goto(url + path);
      await page.evaluate(() => window.vantrel2.ready);
      return page;
    },
    async stop() {
      await context.close();
      if (this.server.listening) this.server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export const state = (page) => page.evaluate(() => window.vantrel2.state);

// Waits until the game's state meets the condition (a function of the state, run in the page).
// The page runs no script made from a string, so the condition is made part of the function
// handed to the browser here, before it goes.
export async function until(page, condition, arg, timeout = 10000) {
  const met = new Function('a', `const s = window.vantrel2.state;
    return !!s && !window.vantrel2.busy && !!(${condition.toString()})(s, a);`);
  await page.waitForFunction(met, arg, { timeout, polling: 20 });
  return state(page);
}

// The tests act on the page only as a person does: the browser's own mouse and keyboard at
// screen coordinates, aimed at the middle of what is seen of a control. Nothing here fires an
// event at a node or calls a control's click() in the page; the page is only read. (A file
// dropped on the page, which no input device can make, is the one exception: dropFiles.)

// Whether the control is what a person pressing at the point would press: the topmost element
// there is the control or lies inside it.
const onTop = (locator, p) => locator.evaluate((node, p) => {
  const at = document.elementFromPoint(p.x, p.y);
  return { hit: !!at && (at === node || node.contains(at)),
    there: at ? `${at.tagName.toLowerCase()}.${[...at.classList].join('.')} "${(at.textContent || '').slice(0, 40)}"` : 'nothing' };
}, p);

// The middle of a control on the screen, once it is on view and nothing covers it there.
export async function pointOf(locator) {
  await locator.waitFor({ state: 'visible' });
  const box = await locator.boundingBox();
  if (!box) throw new Error(`${locator} is not on the screen`);
  const p = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const { hit, there } = await onTop(locator, p);
  if (!hit) throw new Error(`${locator} is covered at (${p.x}, ${p.y}) by ${there}`);
  return p;
}

// A press and release of a mouse button at a point of the screen, as a person clicks there.
export async function pressAt(page, p, button = 'left') {
  await page.mouse.move(p.x, p.y);
  await page.mouse.down({ button });
  await page.mouse.up({ button });
}

// A click on the middle of the control, which must be the thing seen there.
export async function click(page, locator, button = 'left') {
  await pressAt(page, await pointOf(locator), button);
}

// The page point of a board cell's middle, or of a board pixel.
export async function boardPoint(page, x, y) {
  const box = await page.locator('#form1 canvas.board').boundingBox();
  return { x: box.x + 2 + x, y: box.y + 2 + y };
}
export const cellPoint = (page, cell) => boardPoint(page, 32 * (cell % 11) + 16, 32 * Math.floor(cell / 11) + 16);
// A press on a board cell, which must be in sight there.
export async function pressCell(page, cell, button = 'left') {
  const p = await cellPoint(page, cell);
  const { hit, there } = await onTop(page.locator('#form1 canvas.board'), p);
  if (!hit) throw new Error(`cell ${cell} is covered by ${there}`);
  await pressAt(page, p, button);
}

// A caption as the page shows it: the game's caption without the access key's "&".
const shown = (caption) => caption.replace('&', '');
const exactly = (text) => new RegExp(`^${text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`);
export const menuTitle = (page, title) =>
  page.locator('#form1 .menutitle').filter({ hasText: exactly(shown(title)) });
export const menuItem = (page, item) => page.locator('.menupopup:not([hidden]) .menuitem')
  .filter({ has: page.locator('.menulabel').filter({ hasText: exactly(shown(item)) }) });

// Opens a menu by a click on its title and chooses an item by a click on it, the menu's and the
// item's captions as the game has them ("ゲーム(&G)", "スタート(&S)"); a menu without items is
// a command, run by the click on its title.
export async function clickMenu(page, title, item) {
  await click(page, menuTitle(page, title));
  if (item !== undefined) await click(page, menuItem(page, item));
}

// The message box on view: its title and text; OK answers it by a click.
export async function messageBox(page) {
  const box = page.locator('.messagebox');
  await box.waitFor();
  return { title: await box.locator('.title').textContent(), text: await box.locator('.messagetext').textContent(),
    ok: () => click(page, box.locator('button', { hasText: 'OK' })) };
}

// Files dropped on the page from the player's desktop. No input device of the browser's can
// drag a file in, so this one action is made in the page.
export function dropFiles(page, files) {
  return page.evaluate(async (files) => {
    const dt = new DataTransfer();
    for (const [name, bytes] of files) dt.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, files.map(([name, bytes]) => [name, [...bytes]]));
}

// Picks files in the file picker that the next action opens.
export async function pickFiles(page, action, files) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), action()]);
  await chooser.setFiles(files);
  return chooser;
}

export function tempFiles(files) {
  const dir = mkdtempSync(join(tmpdir(), 'vantrel2-web-'));
  const paths = Object.entries(files).map(([name, bytes]) => {
    const p = join(dir, name);
    writeFileSync(p, bytes);
    return p;
  });
  return { dir, paths, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// A 24-bit Windows bitmap of one colour.
export function bitmap(width, height, [r, g, b]) {
  const row = Math.ceil((width * 3) / 4) * 4, size = 54 + row * height;
  const d = Buffer.alloc(size);
  d.write('BM', 0, 'latin1');
  d.writeUInt32LE(size, 2);
  d.writeUInt32LE(54, 10);
  d.writeUInt32LE(40, 14);
  d.writeInt32LE(width, 18);
  d.writeInt32LE(height, 22);
  d.writeUInt16LE(1, 26);
  d.writeUInt16LE(24, 28);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) d.set([b, g, r], 54 + y * row + 3 * x);
  return d;
}

export const fixture = (name) => join(ROOT, name);
export const readBytes = (name) => readFileSync(fixture(name));

// A shortest solution of a built-in stage, from the game's own solver (the stage tool of the
// native build: VANTREL2_STAGE_TOOL, or the one in a build tree).
export function solve(stage) {
  let tool = process.env.VANTREL2_STAGE_TOOL;
  if (!tool) {
    const trees = readdirSync(join(ROOT, 'build')).map((d) => join(ROOT, 'build', d, 'tools/stage/vantrel2-stage'));
    tool = trees.find((t) => existsSync(t));
  }
  if (!tool) throw new Error('no stage tool: build the game first, or set VANTREL2_STAGE_TOOL');
  const out = execFileSync(tool, ['solve', join(ROOT, 'stages/Vantrel2.stg'), '--stage', String(stage)],
    { encoding: 'utf8' });
  const moves = [...out.matchAll(/^\d+\. cell (\d+) .* (up|left|down|right)$/gm)]
    .map((m) => ({ cell: Number(m[1]), direction: m[2] }));
  if (!moves.length) throw new Error(`the solver found no solution:\n${out}`);
  return moves;
}
