// The page on any screen, played by a finger: the windows scaled whole into the viewport (the
// main window upright on a phone held upright), every control in sight and pressed by a tap with
// a finger's reach, the page's share tool in sight below the main window, a stage cleared by
// taps, the right press by a long press or two fingers, the options dialog's bar dragged by a
// finger, and no page scroll.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { cellPoint, messageBox, pointOf, solve, start, state, tap, tapCell, touchDrag, touchHold, until } from './harness.mjs';

const SCREENS = [
  { name: 'a phone upright', viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, upright: true },
  { name: 'a phone turned', viewport: { width: 640, height: 360 }, deviceScaleFactor: 3, isMobile: true },
  { name: 'a tablet upright', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, isMobile: true },
  { name: 'a laptop with a touch screen', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 },
];

// Where every control of the main window and the dialogs lies on the screen, as the page shows it.
const MAIN_CONTROLS = ['#form1 .menutitle', '#form1 .closebox', '#form1 button.push', '#form1 canvas.board',
  '#form1 .frame', '#form1 .indicator'];
const OPTIONS_CONTROLS = ['#form2 .closebox', '#form2 .page:not([inert]) button.push',
  '#form2 .page:not([inert]) .sbarrow', '#form2 .page:not([inert]) .sbthumb'];

// Each control's box on the screen, and whether its middle is the control itself.
const boxes = (page, selectors) => page.evaluate((selectors) => selectors.flatMap((sel) =>
  [...document.querySelectorAll(sel)].filter((n) => n.offsetParent !== null).map((n) => {
    const r = n.getBoundingClientRect();
    return { sel, text: n.textContent.slice(0, 12), left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  })), selectors);

async function allInView(page, selectors, what) {
  const found = await boxes(page, selectors);
  const view = page.viewportSize();
  assert.ok(found.length >= selectors.length, `${what}: every kind of control is there`);
  for (const b of found) {
    assert.ok(b.left >= 0 && b.top >= 0 && b.right <= view.width + 0.01 && b.bottom <= view.height + 0.01,
      `${what}: ${b.sel} "${b.text}" lies inside the viewport: ${JSON.stringify(b)}`);
  }
}

// A control smaller than a finger takes a tap 15 pixels from its middle, across and down.
async function reachable(page, selector) {
  const controls = page.locator(selector);
  for (let i = 0; i < (await controls.count()); ++i) {
    const c = controls.nth(i);
    const p = await pointOf(c);
    const box = await c.boundingBox();
    const points = [];
    if (box.width < 32) points.push({ x: p.x - 15, y: p.y }, { x: p.x + 15, y: p.y });
    if (box.height < 32) points.push({ x: p.x, y: p.y - 15 }, { x: p.x, y: p.y + 15 });
    // Only where a finger can press: on the screen.
    const view = page.viewportSize();
    const onScreen = points.filter((q) => q.x >= 0 && q.y >= 0 && q.x < view.width && q.y < view.height);
    const missed = await c.evaluate((node, points) => points.filter((q) => {
      const at = document.elementFromPoint(q.x, q.y);
      return !at || !(at === node || node.contains(at));
    }), onScreen);
    assert.deepEqual(missed, [], `${selector} #${i} (${box.width} x ${box.height}) takes a finger's tap around it`);
  }
}

const noSideScroll = (page) => page.evaluate(() => ({
  page: document.documentElement.scrollWidth, body: document.body.scrollWidth, view: innerWidth }));

for (const screen of SCREENS) {
  test(`${screen.name} (${screen.viewport.width} x ${screen.viewport.height}): everything in sight, played by taps`, async () => {
    const { name, upright, ...options } = screen;
    const browser = await start({ ...options, hasTouch: true });
    try {
      const page = await browser.open();
      const view = page.viewportSize();
      await allInView(page, MAIN_CONTROLS, 'the main window');
      // The page's own share tool, below the main window: on the screen, uncovered, and a tap on
      // it opens its box.
      await allInView(page, ['.toolbar button.push'], 'the page\'s tools');
      await tap(page, page.locator('.toolbar button', { hasText: '共有リンク' }));
      const shareBox = page.locator('.modal .dialog', { hasText: 'リンクにするステージファイルを選んでください' });
      await shareBox.waitFor();
      await allInView(page, ['.modal .dialog button.push'], 'the share tool\'s box');
      await tap(page, shareBox.locator('button', { hasText: 'キャンセル' }));
      await shareBox.waitFor({ state: 'detached' });
      const width = await noSideScroll(page);
      assert.ok(width.page <= width.view && width.body <= width.view, `no side scroll: ${JSON.stringify(width)}`);

      // The main window as large as the screen allows with the page's tools below it, up to its
      // own size, and upright where that is larger; the board's canvas has a pixel for each of
      // the screen's.
      const main = await page.locator('#form1').boundingBox();
      const tools = await page.locator('.toolbar').boundingBox();
      const scale = await page.evaluate(() => window.vantrel2.view.scales.get(document.getElementById('form1')));
      assert.ok(tools.y >= main.y + main.height, 'the tools stand below the main window');
      assert.ok(scale === 1 || Math.abs(main.width - view.width) < 1 || Math.abs(tools.y + tools.height - view.height) < 1,
        `the window fills the screen one way: ${JSON.stringify(main)} at ${scale}, tools ${JSON.stringify(tools)}`);
      const board = await page.locator('#form1 canvas.board').boundingBox();
      const side = await page.locator('#form1 .frame').boundingBox();
      assert.equal(side.y >= board.y + board.height, !!upright, 'the side panel stands below the board when upright');
      assert.equal(await page.locator('#form1 canvas.board').evaluate((c) => c.width),
        Math.round(357 * scale * options.deviceScaleFactor), 'the board is drawn at the screen\'s pixels');
      for (const sel of ['#form1 .menutitle', '#form1 .closebox', '#form1 button.push']) await reachable(page, sel);

      // The right press by a long press hides the arrows, and nothing more comes as the finger
      // rises; two fingers do the same. A tap shows them again.
      await tapCell(page, 27);
      await until(page, (s) => s.form1.SelectedCell === 27 && s.form1.arrowLeft[0] !== 10000);
      await touchHold(page, [await cellPoint(page, 27)], 650);
      let s = await until(page, (s) => s.form1.arrowLeft.every((l) => l === 10000));
      await page.waitForTimeout(100);
      s = await state(page);
      assert.ok(s.form1.arrowLeft.every((l) => l === 10000), 'the long press is no tap as well');
      assert.equal(s.form1.SelectedCell, 27);
      await tapCell(page, 27);
      await until(page, (s) => s.form1.arrowLeft[0] !== 10000);
      const a = await cellPoint(page, 27), b = await cellPoint(page, 28);
      await touchHold(page, [a, b], 60);
      await until(page, (s) => s.form1.arrowLeft.every((l) => l === 10000));
      s = await state(page);
      assert.equal(s.form1.SelectedCell, 27, 'a two-finger tap is the right press on the first');

      // The options dialog from its menu by taps, whole on the screen; its bar dragged by a finger.
      await tap(page, page.locator('#form1 .menutitle', { hasText: 'オプション' }));
      await tap(page, page.locator('.menupopup:not([hidden]) .menuitem', { hasText: 'ブロックのスピード' }));
      await page.locator('#form2').waitFor();
      await allInView(page, OPTIONS_CONTROLS, 'the options dialog');
      for (const sel of ['#form2 .closebox', '#form2 .page:not([inert]) button.push']) await reachable(page, sel);
      const before = (await state(page)).form2.ChangeBar[0].Value;
      const thumb = page.locator('#form2 .page:not([inert]) .sbthumb');
      const from = await pointOf(thumb);
      const track = await page.locator('#form2 .page:not([inert]) .sbtrack').boundingBox();
      await touchDrag(page, from, { x: track.x + track.width - 2, y: from.y });
      s = await until(page, (s, v) => s.form2.ChangeBar[0].Value !== v, before);
      const bar = s.form2.ChangeBar[0];
      assert.equal(bar.Value, bar.Max, 'dragged to the right end');
      await tap(page, page.locator('#form2 .page:not([inert]) .sbleft'));
      const stepped = (await until(page, (s, v) => s.form2.ChangeBar[0].Value !== v, bar.Max)).form2.ChangeBar[0].Value;
      assert.equal(Math.abs(stepped - bar.Max), bar.SmallChange, 'an arrow tapped steps once');
      await tap(page, page.locator('#form2 .page:not([inert]) button', { hasText: '変える' }));
      s = await until(page, (s) => s.form2 === null);
      assert.equal(s.form1.interval, stepped);

      // Stage 1 cleared by taps alone; its box whole on the screen and answered by a tap.
      const offset = { up: -11, left: -1, down: 11, right: 1 };
      const moves = solve(1);
      for (const [i, { cell, direction }] of moves.entries()) {
        await tapCell(page, cell);
        await until(page, (s, c) => s.form1.SelectedCell === c, cell);
        await tapCell(page, cell + offset[direction]);
        if (i + 1 < moves.length) await until(page, (s) => !s.form1.timer, undefined, 20000);
      }
      await messageBox(page);
      await allInView(page, ['.messagebox .closebox', '.messagebox button.push'], 'the box');
      await tap(page, page.locator('.messagebox button', { hasText: 'OK' }));
      s = await until(page, (s) => s.form1.StageLabel === '2');

      // Turned, the page lays the window out again at once.
      await page.setViewportSize({ width: view.height, height: view.width });
      await page.waitForFunction((up) => window.vantrel2.view.upright === up,
        view.width > view.height && view.width === 640, { timeout: 2000 });
      await allInView(page, MAIN_CONTROLS, 'the main window turned');
    } finally {
      await browser.stop();
    }
    assert.deepEqual(browser.errors, []);
  });
}
