// The page plays as the desktop does: the first stage on view, a piece selected and slid tick by
// tick, a cleared stage with the inverted board and the caption, its box, the next stage, and
// the progress still there after a reload.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { cellPoint, click, messageBox, pressAt, pressCell, start, state, until } from './harness.mjs';

let browser, page;
before(async () => {
  browser = await start();
  page = await browser.open();
});
after(async () => {
  await browser.stop();
  assert.deepEqual(browser.errors, []);
});

// The colour of one pixel of the board panel (its inside, from the top-left cell's corner).
const pixel = (x, y) => page.evaluate(([x, y]) => {
  const c = document.querySelector('#form1 canvas.board');
  const d = c.getContext('2d').getImageData(x + 2, y + 2, 1, 1).data;
  return [d[0], d[1], d[2]];
}, [x, y]);
const cellMiddle = (cell) => pixel(32 * (cell % 11) + 16, 32 * Math.floor(cell / 11) + 16);
// How many pixels inside a cell's border show something other than the empty panel.
const cellInk = (cell) => page.evaluate((cell) => {
  const g = document.querySelector('#form1 canvas.board').getContext('2d');
  const d = g.getImageData(2 + 32 * (cell % 11) + 1, 2 + 32 * Math.floor(cell / 11) + 1, 31, 31).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] !== 0xef || d[i + 1] !== 0xef || d[i + 2] !== 0xef) ++n;
  return n;
}, cell);
const EMPTY = [0xef, 0xef, 0xef];
const GREEN = 3, BLUE = 1;

// Every state the page draws from now on, in order.
const trace = () => page.evaluate(() => {
  const v = window.vantrel2.view;
  const render = v.render.bind(v);
  window.drawn = [];
  v.render = (s) => {
    window.drawn.push(s.form1);
    render(s);
  };
});
const drawn = () => page.evaluate(() => window.drawn);

test('the first stage is on view with its limits and the stage number', async () => {
  const s = await state(page);
  assert.equal(await page.locator('#form1 .title').textContent(), 'ミルトカver2.00');
  assert.equal(await page.locator('#form1 .indicator').nth(0).textContent(), 'STAGE');
  assert.equal(await page.locator('#form1 .indicator').nth(1).textContent(), '1');
  assert.deepEqual(await page.locator('#form1 .limit').allTextContents(), ['10', '0', '10', '0', '0']);
  assert.equal(s.form1.cells[27], String(GREEN));
  assert.notDeepEqual(await cellMiddle(27), EMPTY, 'the green gem is drawn');
  assert.deepEqual(await cellMiddle(0), EMPTY, 'an empty cell shows the panel');
  assert.deepEqual(await pixel(0, 0), [0, 0, 0], 'every cell has its black border');
  // Each cell is 33 pixels at a pitch of 32, so two neighbours' borders fall on one line: along
  // a row of empty cells, and a column, a black line every 32 pixels from the board's first to
  // its last, and nothing else.
  const rows = [...Array(11).keys()];
  const row = rows.find((r) => rows.every((c) => s.form1.cells[11 * r + c] === '0'));
  const column = rows.find((c) => rows.every((r) => s.form1.cells[11 * r + c] === '0'));
  assert.ok(row !== undefined && column !== undefined, 'the first stage has an empty row and column');
  const lines = await page.evaluate(([row, column]) => {
    const g = document.querySelector('#form1 canvas.board').getContext('2d');
    const black = (d, i) => d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0;
    const across = g.getImageData(2, 2 + 32 * row + 16, 353, 1).data;
    const down = g.getImageData(2 + 32 * column + 16, 2, 1, 353).data;
    const found = [];
    for (let i = 0; i < 353; ++i) found.push([black(across, 4 * i), black(down, 4 * i)]);
    return found;
  }, [row, column]);
  lines.forEach(([across, down], i) => {
    assert.equal(across, i % 32 === 0, `x ${i} along row ${row}`);
    assert.equal(down, i % 32 === 0, `y ${i} down column ${column}`);
  });
});

test('a pressed piece shows its arrows and slides one cell a tick until it meets its pair', async () => {
  await pressCell(page, 27);
  let s = await until(page, (s) => s.form1.SelectedCell === 27);
  assert.deepEqual(s.form1.arrowLeft, [2400, 2400 - 480, 2400, 2400 + 480]);
  assert.deepEqual(s.form1.arrowTop, [480, 960, 1440, 960]);
  assert.ok(await cellInk(16) > 50, 'the up arrow stands over the cell above');
  // A right press hides the arrows and keeps the selection; a left press shows them again.
  await pressCell(page, 27, 'right');
  s = await until(page, (s) => s.form1.arrowLeft.every((l) => l === 10000));
  assert.equal(s.form1.SelectedCell, 27);
  assert.equal(await cellInk(16), 0);
  await pressCell(page, 27);
  await until(page, (s) => s.form1.arrowLeft[2] !== 10000);

  await trace();
  await pressCell(page, 38);  // the down arrow
  s = await until(page, (s) => !s.form1.timer && s.form1.cells[93] === '0');
  const positions = (await drawn()).map((f) => f.cells.indexOf(String(GREEN)));
  // From row 2 down to row 7, one cell each tick; the next step meets the gem of row 8, and
  // the two vanish together.
  const steps = positions.filter((p, i) => i === 0 || p !== positions[i - 1]);
  assert.deepEqual(steps, [27, 38, 49, 60, 71, 82, -1], `drawn: ${positions}`);
  assert.equal(s.form1.cells.indexOf(String(GREEN)), -1, 'both green gems are gone');
  assert.equal(s.form1.SelectedCell, 10000);
  assert.equal(await cellInk(82), 0);
});

test('the last pair clears the stage: inverted board, caption, box, then the next stage', async () => {
  await pressCell(page, 57);
  await until(page, (s) => s.form1.SelectedCell === 57);
  // Every call into the game from now on, and whether a message box was on view then.
  await page.evaluate(() => {
    const m = window.vantrel2.module;
    const call = m.ccall.bind(m);
    window.calls = [];
    m.ccall = (name, ...rest) => {
      window.calls.push({ name, whileBox: !!document.querySelector('.messagebox') });
      return call(name, ...rest);
    };
  });
  await pressCell(page, 58);  // the right arrow
  const box = await messageBox(page);
  assert.equal(box.title, 'オメデトォ');
  assert.equal(box.text, 'ステージくりあ！！');
  // Behind the box the board is inverted and the caption stands over it, not inverted.
  assert.deepEqual(await cellMiddle(0), [0x10, 0x10, 0x10]);
  assert.deepEqual(await pixel(0, 0), [255, 255, 255]);
  const caption = await page.evaluate(() => {
    const g = document.querySelector('#form1 canvas.board').getContext('2d');
    const d = g.getImageData(42, 149, 289, 57).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] === 0x80 && d[i + 1] === 0 && d[i + 2] === 0) ++n;
    return n;
  });
  assert.ok(caption > 200, `the caption's dark red shows (${caption} pixels)`);
  // While the box is open the game is suspended in it: the move timer still runs, but no tick
  // and no press reaches the game.
  const before = await state(page);
  assert.equal(before.form1.timer, true, 'the move has not stopped yet');
  assert.equal(await page.evaluate(() => window.vantrel2.busy), true);
  await page.waitForTimeout(300);
  await pressAt(page, await cellPoint(page, 60));  // where the cell is seen, past the box
  assert.deepEqual(await state(page), before);
  assert.deepEqual(await page.evaluate(() => window.calls.filter((c) => c.whileBox)), []);

  await box.ok();
  const s = await until(page, (s) => s.form1.StageLabel === '2');
  assert.equal(s.form1.Shape1DrawMode, 3);
  assert.equal(s.form1.HighestStage, 2);
  assert.equal(s.form1.Label3Top, 10000);
  assert.equal(await page.locator('#form1 .indicator').nth(1).textContent(), '2');
  assert.deepEqual(await page.locator('#form1 .limit').allTextContents(), ['2', '0', '0', '0', '0']);
  assert.deepEqual(await cellMiddle(0), EMPTY);
});

test('the highest stage reached is kept across a reload, in the settings file\'s own bytes', async () => {
  const saved = await page.evaluate(() => atob(localStorage.getItem('vantrel2:Vantrel2.ini')));
  assert.equal(saved, '-297\r\n\r\n', 'stage 2 as the desktop writes it');
  await page.reload();
  await page.evaluate(() => window.vantrel2.ready);
  const s = await state(page);
  assert.equal(s.form1.StageLabel, '2');
  assert.equal(s.form1.HighestStage, 2);
  assert.equal(await page.locator('#form1 .indicator').nth(1).textContent(), '2');
});

// The pixel colours of the keyboard's cursor on a cell: its black outer line, its yellow frame,
// its black inner line.
const cursorRing = (cell) => Promise.all([0, 1, 3].map((inset) =>
  pixel(32 * (cell % 11) + inset, 32 * Math.floor(cell / 11) + 16)));
const RING = [[0, 0, 0], [255, 214, 0], [0, 0, 0]];
// How many pixels of a cell show the cursor's yellow; its whole frame is 232.
const yellowIn = (cell) => page.evaluate((cell) => {
  const g = document.querySelector('#form1 canvas.board').getContext('2d');
  const d = g.getImageData(2 + 32 * (cell % 11), 2 + 32 * Math.floor(cell / 11), 33, 33).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] === 255 && d[i + 1] === 214 && d[i + 2] === 0) ++n;
  return n;
}, cell);

test('the keyboard plays a stage to its clear, with the cursor drawn as on the desktop', async () => {
  // Stage 2: blue gems in cells 35 and 61, a limit of 2.
  const key = async (name, times = 1) => {
    for (let i = 0; i < times; ++i) await page.keyboard.press(name);
    return until(page, () => true);
  };
  let s = await state(page);
  assert.equal(s.form1.CursorCell, -1, 'no cursor before the first key');
  s = await key('ArrowRight');
  assert.equal(s.form1.CursorCell, 60, 'the first key shows the cursor in the middle');
  assert.deepEqual(await cursorRing(60), RING);
  assert.equal(await yellowIn(60), 232);
  s = await key('ArrowRight');
  assert.equal(s.form1.CursorCell, 61);
  assert.equal(await yellowIn(60), 0, 'the cursor has left cell 60');

  // Keys reach the game only while its window has the keyboard.
  await page.mouse.click(1100, 650);
  s = await key('ArrowLeft');
  assert.equal(s.form1.CursorCell, 61, 'a press beside the windows takes the keyboard away');
  await click(page, page.locator('#form1 .title'));
  s = await key('ArrowUp', 2);
  s = await key('ArrowLeft', 4);
  assert.equal(s.form1.CursorCell, 35);

  s = await key(' ');
  assert.equal(s.form1.SelectedCell, 35, 'Space presses the cell under the cursor');
  assert.notEqual(s.form1.arrowLeft[2], 10000);
  s = await key('Escape');
  assert.deepEqual(s.form1.arrowLeft, [10000, 10000, 10000, 10000], 'Escape hides the arrows');
  assert.equal(s.form1.SelectedCell, 35);
  await key('Enter');
  await key('ArrowDown');  // the down arrow: the gem slides two cells
  await page.keyboard.press('ArrowRight');  // ignored while the move runs
  s = await until(page, (s) => !s.form1.timer);
  assert.equal(s.form1.cells[57], '1');
  assert.equal(s.form1.CursorCell, 57, 'the cursor goes along with the piece');
  // The menus' shortcuts still work beside the keys: Start puts the gem back.
  s = await key('Control+g');
  assert.equal(s.form1.cells[35], '1');
  assert.equal(s.form1.CursorCell, 57, 'the cursor stays where it was');
  await key('ArrowUp', 2);
  await key(' ');
  await key('ArrowDown');
  await until(page, (s) => !s.form1.timer);

  await key(' ');
  await key('ArrowRight');
  await until(page, (s) => !s.form1.timer && s.form1.cells[59] === '1');
  await key(' ');
  await page.keyboard.press('ArrowRight');  // the pair meets: the stage is cleared
  const box = await messageBox(page);
  s = await state(page);
  assert.equal(s.form1.Shape1DrawMode, 2);
  // While the clear shows, the cursor is not drawn; it stays where it was, for the next stage.
  assert.equal(await yellowIn(s.form1.CursorCell), 0, 'no cursor on the inverted board');
  // The box has the keyboard: keys do not reach the board, Enter answers the box.
  await page.keyboard.press('ArrowLeft');
  assert.equal((await state(page)).form1.CursorCell, s.form1.CursorCell);
  assert.equal(box.title, 'オメデトォ');
  await page.keyboard.press('Enter');
  s = await until(page, (s) => s.form1.StageLabel === '3');
  assert.equal(await page.locator('.messagebox').count(), 0);
  assert.ok(await yellowIn(s.form1.CursorCell) > 150, 'the cursor is back on the next stage');
  await key('ArrowLeft');
  assert.equal((await state(page)).form1.CursorCell, s.form1.CursorCell - 1, 'the main window has the keyboard again');

  // With a menu open the arrow keys go through the menus, not over the board.
  const cursor = (await state(page)).form1.CursorCell;
  const popup = page.locator('.menupopup:not([hidden])');
  await page.keyboard.press('Alt+g');
  await page.keyboard.press('ArrowDown');
  assert.equal(await popup.locator('.menuitem.hot').textContent(), 'スタート(S)Ctrl+G');
  await page.keyboard.press('ArrowRight');
  assert.match(await popup.textContent(), /ブロックのスピード/);
  await page.keyboard.press('Escape');
  assert.equal(await popup.count(), 0);
  assert.equal((await state(page)).form1.CursorCell, cursor);
});
