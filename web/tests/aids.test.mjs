// The play aids in the page's tools, pressed as a player presses them: the record of moves and
// par and the clear's "N 手 (最短 M 手)", 危ない手を示す marking a ruinous arrow and leaving the
// window as it was once off, the page answering presses while the worker analyses a large
// stage (and ending that worker for the next stage), ヒント on a series stage selecting the piece
// of a shortest way and blinking its arrow, with the moves left, and the game playing on when
// the worker's module cannot be had.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { click, clickMenu, fixture, messageBox, pickFiles, pressCell, solve, start, state, until } from './harness.mjs';

let browser, page;
before(async () => {
  browser = await start();
  page = await browser.open();
});
after(async () => {
  await browser.stop();
  assert.deepEqual(browser.errors, []);
});

const offset = { up: -11, left: -1, down: 11, right: 1 };
const DIRECTIONS = ['up', 'left', 'down', 'right'];
const hintButton = () => page.locator('.toolbar button', { hasText: /^ヒント$/ });
const warningToggle = () => page.locator('.toolbar button', { hasText: /^危ない手を示す$/ });
const record = () => page.locator('.toolbar .record').textContent();
const note = () => page.locator('.toolbar .note').textContent();
// Back to the series from a user stage, as the Game menu does it.
async function toSeries() {
  if ((await state(page)).form1.Label2 === 'STAGE') return;
  await clickMenu(page, 'ゲーム(&G)', 'ステージを戻す(&L)');
  await until(page, (s) => s.form1.Label2 === 'STAGE');
}
async function loadStage(name) {
  await toSeries();
  await pickFiles(page, () => clickMenu(page, 'ゲーム(&G)', 'ステージファイルを読む(&L)'), [fixture(`web/tests/fixtures/${name}`)]);
  return until(page, (s) => s.form1.Label2 === 'User Stage');
}
const crosses = (s) => s.form1.paint.filter((op) => op.op === 'cross');
// A move as a player makes it: a press on the piece, then on its arrow beside it.
async function play(cell, direction) {
  await until(page, (s) => !s.form1.timer);
  await pressCell(page, cell);
  await until(page, (s, c) => s.form1.SelectedCell === c, cell);
  await pressCell(page, cell + offset[direction]);
}
const recorded = (text) => until(page, (s, text) => s.aids.record === text, text);
// Waits until the game has the worker's answers for the position on view.
const analysed = () => page.waitForFunction(
  () => window.vantrel2.aids.answered === window.vantrel2.state.aids.position, null, { timeout: 120000 });

// The red gem at 55 passes the -1 coin at 56 on its way right: with a red limit of 1 nothing can
// clear the stage after that. Up, then the other gem down, clears it in two.
test('moves and the par are shown beside the window, and after a clear played by clicks "N 手 (最短 M 手)"', async () => {
  await loadStage('coin-pass.mt2');
  await analysed();
  assert.equal(await record(), '手数 0　最短 2 手');
  const toolbar = await page.locator('.toolbar').boundingBox();
  const main = await page.locator('#form1').boundingBox();
  assert.ok(toolbar.y >= main.y + main.height || toolbar.x >= main.x + main.width, 'the tools are outside the window');

  await play(55, 'up');
  await recorded('手数 1　最短 2 手');
  await play(58, 'down');
  const box = await messageBox(page);
  assert.equal(box.text, 'よくできました');
  assert.equal(await record(), '2 手 (最短 2 手)');
  await box.ok();
  // Back in the series, the clear's record stays until the next move.
  await until(page, (s) => s.form1.Label2 === 'STAGE');
  assert.equal(await record(), '2 手 (最短 2 手)');
});

test('危ない手を示す crosses the arrow whose move ruins the stage, and once off the window is as it was', async () => {
  await loadStage('coin-pass.mt2');
  await analysed();
  assert.equal(await warningToggle().getAttribute('aria-pressed'), 'false', 'off at every load of the page');
  await pressCell(page, 55);
  let s = await until(page, (s) => s.form1.SelectedCell === 55);
  assert.deepEqual(crosses(s), []);
  const before = await page.locator('#form1').screenshot();

  await click(page, warningToggle());
  s = await until(page, (s) => s.aids.warning);
  assert.equal(await warningToggle().getAttribute('aria-pressed'), 'true');
  assert.equal(s.form1.SelectedCell, 55, 'the selection stays');
  // One cross, over the right arrow (on cell 56): the other arrows keep the stage clearable.
  const marked = crosses(s);
  assert.equal(marked.length, 1, JSON.stringify(marked));
  const [x, y, w, h] = marked[0].rect;
  const arrow = s.form1.paint.find((op) => op.op === 'picture' && op.arrow === DIRECTIONS.indexOf('right'));
  const [ax, ay, aw, ah] = arrow.rect;
  assert.ok(x > ax && y > ay && x + w < ax + aw && y + h < ay + ah, 'the cross lies on the right arrow');
  assert.notDeepEqual(await page.locator('#form1').screenshot(), before, 'the cross is drawn');

  await click(page, warningToggle());
  s = await until(page, (s) => !s.aids.warning);
  assert.deepEqual(crosses(s), []);
  assert.deepEqual(await page.locator('#form1').screenshot(), before, 'off, the window draws as before');
});

test('the page answers presses and plays moves while the worker analyses a large stage', async () => {
  const s0 = await loadStage('crowd.mt2');
  const searching = () => page.evaluate(() => [window.vantrel2.aids.analysing,
    document.querySelector('.toolbar .record').textContent]);
  assert.deepEqual(await searching(), [true, '手数 0　最短: 調べています'], 'the analysis has begun');
  // A press handled while the analysis goes on, and a move played to its end, tick by tick.
  await pressCell(page, 0);
  await until(page, (s) => s.form1.SelectedCell === 0);
  assert.deepEqual(await searching(), [true, '手数 0　最短: 調べています'], 'the analysis is still at work');
  await pressCell(page, 11);
  const s = await until(page, (s) => !s.form1.timer && s.aids.record.startsWith('手数 1'));
  assert.notEqual(s.form1.cells, s0.form1.cells, 'the blue gem moved');
  // The warning marks nothing it has no answer for, and the hint says it does not know.
  await click(page, warningToggle());
  await pressCell(page, 10);
  assert.deepEqual(crosses(await until(page, (s) => s.form1.SelectedCell === 10 && s.aids.warning)), []);
  await click(page, hintButton());
  assert.ok(['ヒントはまだわかりません（調べています）', 'このステージのヒントはわかりません（大きすぎて調べきれません）']
    .includes(await note()), await note());
  await click(page, warningToggle());
});

test('a stage loaded while the worker searches gets a worker of its own, which answers', async () => {
  await loadStage('crowd.mt2');
  const searching = await page.evaluate(() => {
    window.crowdWorker = window.vantrel2.aids.worker;
    return window.vantrel2.aids.analysing;
  });
  assert.ok(searching, 'the crowd is being searched');
  await toSeries();
  assert.ok(await page.evaluate(() => window.vantrel2.aids.worker !== window.crowdWorker), 'a worker of its own');
  await analysed();
  assert.equal(await record(), '手数 0　最短 2 手');
});

test('ヒント on a series stage selects the piece of a shortest way with its arrows and blinks the arrow; nothing moves', async () => {
  // Stage 1 played through by clicks, which stops its analysis for stage 2's.
  await toSeries();
  assert.equal((await state(page)).form1.StageLabel, '1');
  for (const { cell, direction } of solve(1)) await play(cell, direction);
  const box = await messageBox(page);
  assert.match(await record(), /^2 手( \(最短 2 手\))?$/);
  await box.ok();
  await until(page, (s) => s.form1.StageLabel === '2');
  const shortest = solve(2).length;
  await analysed();
  assert.match(await record(), /^2 手/, 'the clear of stage 1 is on view till the first move');

  const before = await state(page);
  // Every board drawn from here on, to find the arrow that blinks.
  await page.evaluate(() => {
    const v = window.vantrel2.view, render = v.render.bind(v);
    window.drawn = [];
    v.render = (s) => { window.drawn.push(s.form1.paint); render(s); };
  });
  await click(page, hintButton());
  let s = await state(page);
  assert.equal(await note(), `あと ${shortest} 手`);
  assert.equal(s.form1.cells, before.form1.cells, 'nothing moved');
  assert.equal(s.form1.timer, false);
  const cell = s.form1.SelectedCell;
  const parked = await page.evaluate(() => window.vantrel2.config.parked);
  assert.ok(before.form1.arrowLeft.every((l) => l === parked), 'nothing was selected');
  assert.ok(cell >= 0 && cell < 121 && s.form1.arrowLeft.some((l) => l !== parked), 'the piece is selected with its arrows');
  s = await until(page, (s) => !s.aids.blinking, undefined, 5000);
  assert.equal(await note(), `あと ${shortest} 手`, 'the note stays until the next press');
  // The blink frames one arrow on its on steps and not on its off ones.
  const drawn = await page.evaluate(() => window.drawn);
  const frames = drawn.map((paint) => paint.filter((op) => op.op === 'frame').map((op) => JSON.stringify(op)));
  const blinkFrames = frames.find((f) => f.length > frames[frames.length - 1].length);
  assert.ok(blinkFrames, 'the arrow blinked');
  const outer = blinkFrames.map((f) => JSON.parse(f)).find((op) => !frames[frames.length - 1].includes(JSON.stringify(op)));
  const hinted = drawn[drawn.length - 1].find((op) => op.op === 'picture' && op.arrow !== undefined &&
    JSON.stringify(op.rect) === JSON.stringify(outer.rect));
  assert.ok(hinted, 'the frame is around an arrow');
  assert.ok(drawn.filter((p, i) => frames[i].length > frames[frames.length - 1].length).length >= 2, 'it blinks more than once');

  // The hinted move played, the next hint is one move nearer.
  await pressCell(page, cell + offset[DIRECTIONS[hinted.arrow]]);
  await until(page, (s) => !s.form1.timer);
  assert.equal(await note(), '', 'the press took the note away');
  assert.equal(await record(), `手数 1　最短 ${shortest} 手`);
  assert.ok(shortest > 1, 'stage 2 takes more than one move');
  await page.waitForFunction(() => window.vantrel2.aids.answered === window.vantrel2.state.aids.position);
  await click(page, hintButton());
  assert.equal(await note(), `あと ${shortest - 1} 手`);
});

test('without the worker\'s module the game plays on, and the aids say they do not know', async () => {
  const lost = await start();
  try {
    await lost.context.route('**/vantrel2-aid.wasm', (r) => r.abort());
    const page = await lost.open();
    await page.waitForFunction(() => window.vantrel2.aids.worker === null, null, { timeout: 30000 });
    const [first] = solve(1);
    await pressCell(page, first.cell);
    await until(page, (s, c) => s.form1.SelectedCell === c, first.cell);
    await click(page, page.locator('.toolbar button', { hasText: /^ヒント$/ }));
    assert.equal(await page.locator('.toolbar .note').textContent(), 'このステージのヒントはわかりません（大きすぎて調べきれません）');
    assert.equal(await page.locator('.toolbar .record').textContent(), '手数 0　最短: わかりません');
  } finally {
    await lost.stop();
  }
  assert.deepEqual(lost.errors, []);
});
