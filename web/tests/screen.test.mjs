// The page on any screen, played by a finger: the windows scaled whole into the viewport (the
// main window upright on a phone held upright, as wide as the phone), every control of every
// window, box, menu and of the page's tools in sight and pressed by a tap with a finger's reach,
// a stage cleared by taps up to the ending, the right press by a long press or two fingers, the
// options dialog's bar dragged by a finger, the help readable, and no page scroll.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { cellPoint, fixture, messageBox, pointOf, solve, start, state, tap, tapCell, touchDrag, touchHold, until } from './harness.mjs';

const SCREENS = [
  { name: 'a phone upright', viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, upright: true },
  { name: 'a larger phone upright', viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, upright: true },
  { name: 'a phone turned', viewport: { width: 640, height: 360 }, deviceScaleFactor: 3, isMobile: true },
  { name: 'a small phone turned', viewport: { width: 568, height: 320 }, deviceScaleFactor: 2, isMobile: true },
  { name: 'a tablet upright', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, isMobile: true },
  { name: 'a laptop with a touch screen', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 },
];

// Every control of each window, box and menu, as the page shows it.
const MAIN_PRESSED = ['#form1 .menutitle', '#form1 .closebox', '#form1 button.push', '#form1 canvas.board'];
const MAIN_CONTROLS = [...MAIN_PRESSED, '#form1 .frame', '#form1 .indicator'];
const TOOLS = ['.toolbar button', '.toolbar select', '.toolbar input'];
const PAGE = '#form2 .page:not([inert])';
const OPTIONS_CONTROLS = ['#form2 .closebox', `${PAGE} button.push`, `${PAGE} .sbarrow`, `${PAGE} .sbthumb`];
const BOX = ['.modal .dialog button.push', '.modal .dialog .closebox'];

// Each control's box on the screen.
const boxes = (page, selectors) => page.evaluate((selectors) => selectors.flatMap((sel) =>
  [...document.querySelectorAll(sel)].filter((n) => n.offsetParent !== null || n.closest('.menupopup:not([hidden])'))
    .map((n) => {
      const r = n.getBoundingClientRect();
      return { sel, text: n.textContent.slice(0, 12), left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    })), selectors);

// Every control found (at least one of the first selector) lies whole inside the viewport.
async function allInView(page, selectors, what) {
  const found = await boxes(page, selectors);
  const view = page.viewportSize();
  assert.ok(found.some((b) => b.sel === selectors[0]), `${what}: its controls are there`);
  for (const b of found) {
    assert.ok(b.left >= 0 && b.top >= 0 && b.right <= view.width + 0.01 && b.bottom <= view.height + 0.01,
      `${what}: ${b.sel} "${b.text}" lies inside the viewport: ${JSON.stringify(b)}`);
  }
}

// Each control is itself at its middle (a tap there presses it), and one smaller than a finger
// takes a tap 15 pixels from its middle, across and down, where that lies on the screen. A scroll
// bar's arrows and thumb lie against the bar's track and each other: they are only looked at
// above and below, and the thumb only at its middle. The board keeps its own presses: what lies
// on it is not another control's.
const ALONG_THE_BAR = /\.sb(arrow|thumb)$/, THUMB = /\.sbthumb$/;
async function reachable(page, selector) {
  const controls = page.locator(selector);
  for (let i = 0; i < (await controls.count()); ++i) {
    const c = controls.nth(i);
    if (!(await c.isVisible())) continue;
    const p = await pointOf(c);
    const box = await c.boundingBox();
    const points = [];
    if (THUMB.test(selector)) continue;
    if (box.width < 32 && !ALONG_THE_BAR.test(selector)) points.push({ x: p.x - 15, y: p.y }, { x: p.x + 15, y: p.y });
    if (box.height < 32) points.push({ x: p.x, y: p.y - 15 }, { x: p.x, y: p.y + 15 });
    const view = page.viewportSize();
    const onScreen = points.filter((q) => q.x >= 0 && q.y >= 0 && q.x < view.width && q.y < view.height);
    const missed = await c.evaluate((node, points) => points.filter((q) => {
      const at = document.elementFromPoint(q.x, q.y);
      return !at || !(at === node || node.contains(at) || at.matches('#form1 canvas.board'));
    }), onScreen);
    assert.deepEqual(missed, [], `${selector} #${i} (${box.width} x ${box.height}) takes a finger's tap around it`);
  }
}

// Everything seen in sight, and what is pressed (all of it, unless told) pressed by a tap.
async function inViewAndReachable(page, selectors, what, pressed = selectors) {
  await allInView(page, selectors, what);
  for (const sel of pressed) await reachable(page, sel);
}

const noSideScroll = async (page, what) => {
  const width = await page.evaluate(() => ({
    page: document.documentElement.scrollWidth, body: document.body.scrollWidth, view: innerWidth }));
  assert.ok(width.page <= width.view && width.body <= width.view, `${what}: no side scroll: ${JSON.stringify(width)}`);
};

const menuTitle = (page, text) => page.locator('#form1 .menutitle', { hasText: text });
const item = (page, text) => page.locator('.menupopup:not([hidden]) .menuitem', { hasText: text });
const dialog = (page, text) => page.locator('.modal .dialog', { hasText: text });
const scaleOf = (page, id) => page.evaluate((id) => window.vantrel2.view.scales.get(document.getElementById(id)), id);

// The highest stage reached, as the settings file keeps it, for a visit that starts there.
const reached = (stage) => `${(stage + 17) * 37 - 1000}\r\n\r\n`;

for (const screen of SCREENS) {
  test(`${screen.name} (${screen.viewport.width} x ${screen.viewport.height}): everything in sight, played by taps`, async () => {
    const { name, upright, ...options } = screen;
    const browser = await start({ ...options, hasTouch: true });
    try {
      let page = await browser.open();
      await page.evaluate((ini) => localStorage.setItem('vantrel2:Vantrel2.ini', btoa(ini)), reached(30));
      page = await browser.open();
      const view = page.viewportSize();
      await inViewAndReachable(page, MAIN_CONTROLS, 'the main window', MAIN_PRESSED);
      await noSideScroll(page, 'the main window');

      // The main window as large as the screen allows with the page's tools below it, up to its
      // own size, and upright where that is larger: then in the middle, as wide as the screen,
      // its side panel below the board. The board's canvas has a pixel for each of the screen's.
      const main = await page.locator('#form1').boundingBox();
      const tools = await page.locator('.toolbar').boundingBox();
      const scale = await scaleOf(page, 'form1');
      assert.ok(tools.y >= main.y + main.height, 'the tools stand below the main window');
      assert.ok(scale === 1 || Math.abs(main.width - view.width) < 1 || Math.abs(tools.y + tools.height - view.height) < 1,
        `the window fills the screen one way: ${JSON.stringify(main)} at ${scale}, tools ${JSON.stringify(tools)}`);
      const board = await page.locator('#form1 canvas.board').boundingBox();
      const side = await page.locator('#form1 .frame').boundingBox();
      assert.equal(side.y >= board.y + board.height, !!upright, 'the side panel stands below the board when upright');
      if (upright) {
        assert.ok(board.width >= view.width - 4, `the board as wide as the screen: ${board.width} of ${view.width}`);
        assert.ok(Math.abs(main.x - (view.width - main.x - main.width)) <= 1, `in the middle: ${JSON.stringify(main)}`);
      }
      assert.equal(await page.locator('#form1 canvas.board').evaluate((c) => c.width),
        Math.round(357 * scale * options.deviceScaleFactor), 'the board is drawn at the screen\'s pixels');

      // The menus open by a tap, whole on the screen, every item pressed by a tap; a tap on the
      // title closes them again.
      for (const title of ['ゲーム', 'オプション']) {
        await tap(page, menuTitle(page, title));
        await inViewAndReachable(page, ['.menupopup:not([hidden]) .menuitem'], `the menu ${title}`);
        await tap(page, menuTitle(page, title));
        await page.locator('.menupopup:not([hidden])').waitFor({ state: 'detached', timeout: 1000 }).catch(() => {});
        assert.equal(await page.locator('.menupopup:not([hidden])').count(), 0, `the menu ${title} closes`);
      }

      // The page's own tools, below the main window: in sight and uncovered; the share link's
      // box from a tap.
      await inViewAndReachable(page, TOOLS, 'the page\'s tools');
      await tap(page, page.locator('.toolbar button', { hasText: '共有リンク' }));
      const shareBox = dialog(page, 'リンクにするステージファイルを選んでください');
      await shareBox.waitFor();
      await inViewAndReachable(page, BOX, 'the share tool\'s box');
      await tap(page, shareBox.locator('button', { hasText: 'キャンセル' }));
      await shareBox.waitFor({ state: 'detached' });

      // The file picker's box while the browser's picker is open, then the box that asks for the
      // next file of a chain, answered by taps; the series goes on.
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), (async () => {
        await tap(page, menuTitle(page, 'ゲーム'));
        await tap(page, item(page, 'ステージファイルを読む'));
      })()]);
      await inViewAndReachable(page, BOX, 'the file picker\'s box');
      await chooser.setFiles([fixture('web/tests/fixtures/chain-b.mt2')]);
      await until(page, (s) => s.form1.Label2 === 'User Stage');
      await tapCell(page, 0);
      await until(page, (s) => s.form1.SelectedCell === 0);
      await tapCell(page, 1);
      await messageBox(page);
      await inViewAndReachable(page, BOX, 'the stage\'s box');
      await tap(page, page.locator('.messagebox button', { hasText: 'OK' }));
      const ask = dialog(page, '「chain-c.mt2」');
      await ask.waitFor();
      await inViewAndReachable(page, BOX, 'the box asking for a file');
      await tap(page, ask.locator('button', { hasText: 'やめる' }));
      await messageBox(page);
      await tap(page, page.locator('.messagebox button', { hasText: 'OK' }));
      await until(page, (s) => s.form1.Label2 === 'STAGE' && s.form1.StageLabel === '30');

      // The help from its menu by a tap: whole on the screen, its text as large as it is written.
      await tap(page, menuTitle(page, 'ヘルプ'));
      await page.locator('#help').waitFor();
      await inViewAndReachable(page, ['#help .closebox', '#help .helpframe'], 'the help');
      const frame = page.frameLocator('#help .helpframe');
      await frame.locator('body h1, body h2, body p').first().waitFor();
      const textSize = await frame.locator('body').evaluate((b) => parseFloat(getComputedStyle(b).fontSize));
      const helpScale = await scaleOf(page, 'help');
      assert.ok(textSize * helpScale >= 12, `the help is readable: ${textSize} px at ${helpScale}`);
      // Its text runs in lines, the page's own part of it too: no link of its contents line
      // stands on end.
      const links = await frame.locator('body p').first().locator('a').evaluateAll((as) =>
        as.map((a) => ({ text: a.textContent, width: a.getBoundingClientRect().width, height: a.getBoundingClientRect().height })));
      assert.ok(links.length > 3, 'the contents line');
      for (const l of links) assert.ok(l.width > l.height, `the help's link ${JSON.stringify(l)} runs across`);
      await tap(page, page.locator('#help .closebox'));
      await page.locator('#help').waitFor({ state: 'hidden' });

      // The right press by a long press hides the arrows, and nothing more comes as the finger
      // rises; two fingers do the same. A tap shows them again.
      const moves = solve(30);
      const first = moves[0].cell, beside = first % 11 < 10 ? first + 1 : first - 1;
      await tapCell(page, first);
      await until(page, (s, c) => s.form1.SelectedCell === c && s.form1.arrowLeft[0] !== 10000, first);
      await touchHold(page, [await cellPoint(page, first)], 650);
      let s = await until(page, (s) => s.form1.arrowLeft.every((l) => l === 10000));
      await page.waitForTimeout(100);
      s = await state(page);
      assert.ok(s.form1.arrowLeft.every((l) => l === 10000), 'the long press is no tap as well');
      assert.equal(s.form1.SelectedCell, first);
      await tapCell(page, first);
      await until(page, (s) => s.form1.arrowLeft[0] !== 10000);
      await touchHold(page, [await cellPoint(page, first), await cellPoint(page, beside)], 60);
      await until(page, (s) => s.form1.arrowLeft.every((l) => l === 10000));
      s = await state(page);
      assert.equal(s.form1.SelectedCell, first, 'a two-finger tap is the right press on the first');

      // The options dialog from its menu by taps, whole on the screen; its bar dragged by a
      // finger to the fastest, an arrow tapped, applied by a tap.
      await tap(page, menuTitle(page, 'オプション'));
      await tap(page, item(page, 'ブロックのスピード'));
      await page.locator('#form2').waitFor();
      await inViewAndReachable(page, OPTIONS_CONTROLS, 'the options dialog');
      const before = (await state(page)).form2.ChangeBar[0].Value;
      const thumb = page.locator(`${PAGE} .sbthumb`);
      const from = await pointOf(thumb);
      const track = await page.locator(`${PAGE} .sbtrack`).boundingBox();
      await touchDrag(page, from, { x: track.x + track.width - 2, y: from.y });
      s = await until(page, (s, v) => s.form2.ChangeBar[0].Value !== v, before);
      const bar = s.form2.ChangeBar[0];
      assert.equal(bar.Value, bar.Max, 'dragged to the right end');
      await tap(page, page.locator(`${PAGE} .sbleft`));
      const stepped = (await until(page, (s, v) => s.form2.ChangeBar[0].Value !== v, bar.Max)).form2.ChangeBar[0].Value;
      assert.equal(Math.abs(stepped - bar.Max), bar.SmallChange, 'an arrow tapped steps once');
      await tap(page, page.locator(`${PAGE} button`, { hasText: '変える' }));
      s = await until(page, (s) => s.form2 === null);
      assert.equal(s.form1.interval, stepped);
      // Its stage page too, left by a tap on ヤメル.
      await tap(page, menuTitle(page, 'オプション'));
      await tap(page, item(page, 'ステージ変更'));
      await page.locator('#form2').waitFor();
      await until(page, (s) => s.form2 && s.form2.StagePageTop === 0);
      await inViewAndReachable(page, OPTIONS_CONTROLS, 'the stage page');
      await tap(page, page.locator(`${PAGE} button`, { hasText: 'ヤメル' }));
      await until(page, (s) => s.form2 === null);

      // The last stage cleared by taps alone; its box whole on the screen and answered by a
      // tap; the ending window whole on the screen, closed by a tap, and the page's last word.
      const offset = { up: -11, left: -1, down: 11, right: 1 };
      for (const [i, { cell, direction }] of moves.entries()) {
        await tapCell(page, cell);
        await until(page, (s, c) => s.form1.SelectedCell === c, cell);
        await tapCell(page, cell + offset[direction]);
        if (i + 1 < moves.length) await until(page, (s) => !s.form1.timer, undefined, 20000);
      }
      const box = await messageBox(page);
      assert.equal(box.title, 'オメデトォ');
      await inViewAndReachable(page, BOX, 'the box');
      await tap(page, page.locator('.messagebox button', { hasText: 'OK' }));
      await page.locator('#form3').waitFor();
      await inViewAndReachable(page, ['#form3 .closebox', '#form3 .client'], 'the ending', ['#form3 .closebox']);
      await noSideScroll(page, 'the ending');
      await tap(page, page.locator('#form3 .closebox'));
      await page.locator('.ended').waitFor();
      await inViewAndReachable(page, ['.ended button'], 'the page\'s last word');
      await noSideScroll(page, 'the page\'s last word');

      // A new start; turned, the page lays the window out again at once: upright where the
      // screen turned upright is narrower than the usual window (468 pixels).
      await tap(page, page.locator('.ended button'));
      await page.waitForFunction(() => window.vantrel2 && window.vantrel2.ready);
      await page.evaluate(() => window.vantrel2.ready);
      await page.setViewportSize({ width: view.height, height: view.width });
      await page.waitForFunction((up) => window.vantrel2.view.upright === up,
        view.width > view.height && view.height < 468, { timeout: 2000 });
      await inViewAndReachable(page, MAIN_CONTROLS, 'the main window turned', MAIN_PRESSED);
      await noSideScroll(page, 'the main window turned');
    } finally {
      await browser.stop();
    }
    assert.deepEqual(browser.errors, []);
  });
}
