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

export async function start() {
  const { server, url } = await serve(SITE, 0);
  const profile = mkdtempSync(join(tmpdir(), 'vantrel2-chromium-'));
  const args = [...FLAGS];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium will not start as root without
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args,
    viewport: { width: 1200, height: 720 }, deviceScaleFactor: 1,
  });
  const errors = [];
  const watch = (page) => {
    page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
  };
  context.on('page', watch);
  context.pages().forEach(watch);
  return {
    url, context, errors,
    async open(path = '') {
      const page = context.pages()[0] || (await context.newPage());
      await page.goto(url + path);
      await page.evaluate(() => window.vantrel2.ready);
      return page;
    },
    async stop() {
      await context.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export const state = (page) => page.evaluate(() => window.vantrel2.state);

// Waits until the game's state meets the condition (a function of the state, run in the page).
export async function until(page, condition, arg, timeout = 10000) {
  await page.waitForFunction(([c, a]) => {
    const s = window.vantrel2.state;
    return s && !window.vantrel2.busy && new Function('s', 'a', `return (${c})(s, a)`)(s, a);
  }, [condition.toString(), arg], { timeout, polling: 20 });
  return state(page);
}

// The page point of a board cell's middle, or of a board pixel.
export async function boardPoint(page, x, y) {
  const box = await page.locator('#form1 canvas.board').boundingBox();
  return { x: box.x + 2 + x, y: box.y + 2 + y };
}
export async function pressCell(page, cell, button = 'left') {
  const p = await boardPoint(page, 32 * (cell % 11) + 16, 32 * Math.floor(cell / 11) + 16);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down({ button });
  await page.mouse.up({ button });
}

// A menu item by its menu's and its own caption as shown (access keys without the "&").
export async function menu(page, title, item) {
  await page.locator('#form1 .menutitle', { hasText: title }).dispatchEvent('mousedown', { button: 0 });
  if (item === undefined) {
    await page.locator('#form1 .menutitle', { hasText: title }).dispatchEvent('mouseup', { button: 0 });
    return;
  }
  await page.locator('.menupopup:not([hidden]) .menuitem', { hasText: item }).dispatchEvent('mouseup');
}

// The message box on view: its title and text; OK answers it.
export async function messageBox(page) {
  const box = page.locator('.messagebox');
  await box.waitFor();
  return { title: await box.locator('.title').textContent(), text: await box.locator('.messagetext').textContent(),
    ok: () => box.locator('button', { hasText: 'OK' }).click() };
}

// Picks files in the file picker that the next action opens.
export async function pickFiles(page, action, files) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), action()]);
  await chooser.setFiles(files);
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
