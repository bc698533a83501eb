// User stage files in the page: picked with the browser's file picker or dropped, chains
// resolved among the picked files (and the next file asked for when it is not among them),
// a bad file refused with the game's own reason, and stages shared as links.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { click, clickMenu, dropFiles, fixture, messageBox, pickFiles, pressCell, start, state, tempFiles, until } from './harness.mjs';

let browser, page;
before(async () => {
  browser = await start();
  page = await browser.open();
});
after(async () => {
  await browser.stop();
  assert.deepEqual(browser.errors, []);
});

const chain = (name) => fixture(`web/tests/fixtures/${name}`);
const load = () => clickMenu(page, 'ゲーム(&G)', 'ステージファイルを読む(&L)');
// The two blue gems of these stages stand side by side: one move clears the stage.
async function clearPair(left) {
  await pressCell(page, left);
  await until(page, (s, c) => s.form1.SelectedCell === c, left);
  await pressCell(page, left + 1);
  return messageBox(page);
}

test('a bad file is refused with the reason, and the stage on the board stays', async () => {
  const before = await state(page);
  await pickFiles(page, load, [fixture('tests/fixtures/stages/bad-digit.mt2')]);
  const box = await messageBox(page);
  assert.equal(box.title, 'ミルトカver2.00');
  assert.match(box.text, /^「bad-digit\.mt2」を読めません。\n/);
  assert.match(box.text, /数字ではありません/);
  await box.ok();
  const s = await until(page, () => true);
  assert.equal(s.form1.Label2, 'STAGE');
  assert.equal(s.form1.cells, before.form1.cells);
  assert.equal(await page.locator('#form1 .indicator').nth(1).isVisible(), true);
});

test('a chain picked in part plays through, and the page asks for the file it lacks', async () => {
  // Picked in the "wrong" order: the chain still starts at its first file.
  await pickFiles(page, load, [chain('chain-b.mt2'), chain('chain-a.mt2')]);
  let s = await until(page, (s) => s.form1.Label2 === 'User Stage');
  assert.equal(s.form1.cells[60], '1', 'chain-a.mt2 is on the board');
  assert.equal(await page.locator('#form1 .indicator').nth(1).isVisible(), false);
  const loadItem = page.locator('.menuitem', { hasText: 'ステージを戻す' });
  assert.equal(await loadItem.count(), 1, 'the load command now returns to the series');

  let box = await clearPair(60);
  assert.equal(box.text, 'ステージくりあ！！');
  await box.ok();
  s = await until(page, (s) => s.form1.cells[0] === '1');
  assert.equal(s.form1.Label2, 'User Stage', 'chain-b.mt2 came from the picked files');

  box = await clearPair(0);
  await box.ok();
  // chain-c.mt2 was not picked: the page names it and lets the player pick it.
  const ask = page.locator('.dialog', { hasText: '「chain-c.mt2」' });
  await ask.waitFor();
  await pickFiles(page, () => click(page, ask.locator('button', { hasText: 'ファイルを選ぶ' })),
    [chain('chain-c.mt2')]);
  s = await until(page, (s) => s.form1.cells[110] === '1');
  assert.equal(s.form1.Label2, 'User Stage');

  // The last stage's own message (Shift JIS in its file), then back to the series.
  box = await clearPair(110);
  assert.equal(box.title, 'オメデトォ');
  assert.equal(box.text, 'チェーンのおしまいです。漢字も読めます');
  await box.ok();
  s = await until(page, (s) => s.form1.Label2 === 'STAGE');
  assert.equal(s.form1.StageLabel, '1');
});

test('a chain file the player does not give is reported and the series resumes', async () => {
  // A new visit knows none of the files picked before.
  await page.reload();
  await page.evaluate(() => window.vantrel2.ready);
  await pickFiles(page, load, [chain('chain-b.mt2')]);
  await until(page, (s) => s.form1.Label2 === 'User Stage');
  const box = await clearPair(0);
  await box.ok();
  const ask = page.locator('.dialog', { hasText: '「chain-c.mt2」' });
  await click(page, ask.locator('button', { hasText: 'やめる' }));
  const missing = await messageBox(page);
  assert.match(missing.text, /^「chain-c\.mt2」を読めません。\nファイルがありません/);
  await missing.ok();
  const s = await until(page, (s) => s.form1.Label2 === 'STAGE');
  assert.equal(s.form1.StageLabel, '1');
});

// A user stage like chain-a.mt2 (one move clears it) with this message, in Shift JIS.
function stageWith(message) {
  const [tiles, overlay] = readFileSync(chain('chain-a.mt2'), 'latin1').split('\r\n');
  return Buffer.concat([Buffer.from(`${tiles}\r\n${overlay}\r\n`, 'latin1'), message,
    Buffer.from('\r\n5\r\n0\r\n0\r\n0\r\n0\r\n', 'latin1')]);
}

test('the page asks for the very file the game opens next, whatever its name', async () => {
  // The next file's own name begins with "CONNECT:": it is a name like any other.
  const files = tempFiles({ 'first.mt2': stageWith(Buffer.from('CONNECT:CONNECT:next.mt2', 'latin1')) });
  try {
    await pickFiles(page, load, [files.paths[0]]);
    await until(page, (s) => s.form1.Label2 === 'User Stage');
    const box = await clearPair(60);
    await box.ok();
    const ask = page.locator('.dialog', { hasText: '「CONNECT:next.mt2」' });
    await pickFiles(page, () => click(page, ask.locator('button', { hasText: 'ファイルを選ぶ' })),
      [chain('chain-c.mt2')]);
    const s = await until(page, (s) => s.form1.cells[110] === '1');
    assert.equal(s.form1.Label2, 'User Stage', 'the file picked is the one the game opened');
    await (await clearPair(110)).ok();
    await until(page, (s) => s.form1.Label2 === 'STAGE');
  } finally {
    files.remove();
  }
});

// Where the box on view stands and whether all of it, its OK button and its title are in sight.
const boxOnView = (selector = '.dialog') => page.locator(selector).evaluate((box) => {
  const r = (n) => n.getBoundingClientRect();
  const within = (a, b) => a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
  const view = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  const button = box.querySelector('.dialogbuttons button');
  const title = box.querySelector('.title');
  const text = box.querySelector('.messagetext');
  const f = r(box);
  return { frame: { left: f.left, top: f.top, right: f.right, bottom: f.bottom },
    inView: within(f, view), buttonInView: within(r(button), view) && within(r(button), f),
    titleWhole: title.scrollWidth <= title.clientWidth, text: text.textContent,
    scrolls: text.scrollHeight > text.clientHeight };
});

test('boxes fit the viewport whatever their text: a 60 KB chained name, a 32 767-character message', async () => {
  const files = tempFiles({
    'long-name.mt2': stageWith(Buffer.from(`CONNECT:${'a'.repeat(60000)}.mt2`, 'latin1')),
    'long-message.mt2': stageWith(Buffer.from('82a0'.repeat(32767), 'hex')),  // あ
  });
  try {
    const board = await page.locator('#form1 canvas.board').boundingBox();
    const captionBottom = board.y + 2 + 147 + 57;
    await pickFiles(page, load, [files.paths[0]]);
    await until(page, (s) => s.form1.Label2 === 'User Stage');
    let box = await clearPair(60);
    // The clear box stands on the board below "Stage Clear!!", with its whole title.
    let shown = await boxOnView();
    assert.equal(shown.text, 'ステージくりあ！！');
    assert.ok(shown.titleWhole && shown.inView && shown.buttonInView);
    assert.ok(shown.frame.top > captionBottom && shown.frame.bottom <= board.y + board.height, JSON.stringify(shown.frame));
    assert.ok(shown.frame.left >= board.x && shown.frame.right <= board.x + board.width);
    await box.ok();
    // The page asks for the next file under its long name, then the game reports it missing.
    shown = await boxOnView();
    assert.match(shown.text, /^次のステージのファイル「a+…a+\.mt2」/);
    assert.ok(shown.inView && shown.buttonInView && shown.text.length < 1100);
    await click(page, page.locator('.dialog button', { hasText: 'やめる' }));
    box = await messageBox(page);
    shown = await boxOnView();
    assert.match(shown.text, /^「a+…a+\.mt2」を読めません。\n/);
    assert.ok(shown.inView && shown.buttonInView && shown.text.length < 1100);
    await box.ok();
    await until(page, (s) => s.form1.Label2 === 'STAGE');

    await pickFiles(page, load, [files.paths[1]]);
    await until(page, (s) => s.form1.Label2 === 'User Stage');
    box = await clearPair(60);
    shown = await boxOnView();
    assert.equal(shown.text, 'あ'.repeat(32767), 'kept whole, to scroll');
    assert.ok(shown.scrolls && shown.inView && shown.buttonInView);
    const main = await page.locator('#form1').boundingBox();
    assert.ok(shown.frame.left >= main.x + main.width, 'too tall for the board: beside the main window');
    // A viewport made small meanwhile: the box is fitted to it again, its button still in reach.
    await page.setViewportSize({ width: 640, height: 360 });
    await page.waitForFunction(() => innerWidth === 640 && document.querySelector('.dialog')
      .getBoundingClientRect().right <= 640, null, { polling: 20 });
    shown = await boxOnView();
    assert.ok(shown.scrolls && shown.inView && shown.buttonInView, JSON.stringify(shown.frame));
    await box.ok();
    await until(page, (s) => s.form1.Label2 === 'STAGE');
  } finally {
    await page.setViewportSize({ width: 1200, height: 720 });
    files.remove();
  }
});

test('a user stage cleared while the hidden stage number is 30 follows its chain', async () => {
  await page.evaluate(() => localStorage.setItem('vantrel2:Vantrel2.ini', btoa('739\r\n\r\n')));
  await page.reload();
  await page.evaluate(() => window.vantrel2.ready);
  assert.equal((await state(page)).form1.StageLabel, '30');
  await pickFiles(page, load, [chain('chain-a.mt2'), chain('chain-b.mt2')]);
  await until(page, (s) => s.form1.Label2 === 'User Stage');
  const box = await clearPair(60);
  assert.equal(box.text, 'ステージくりあ！！', 'not the ending');
  await box.ok();
  const s = await until(page, (s) => s.form1.cells[0] === '1');
  assert.equal(s.form1.Label2, 'User Stage');
  assert.equal(s.form3, null);
  assert.equal(s.form1.StageLabel, '30');
  await page.evaluate(() => localStorage.removeItem('vantrel2:Vantrel2.ini'));
});

test('files dropped on the page open as the load command opens them, in either play mode', async () => {
  const drop = (names) => dropFiles(page, names.map((n) => [n, readFileSync(chain(n))]));
  await drop(['chain-a.mt2']);
  await until(page, (s) => s.form1.Label2 === 'User Stage' && s.form1.cells[60] === '1');
  // In user-stage play a drop first returns to the series, as the player would, then loads.
  await drop(['chain-c.mt2']);
  const s = await until(page, (s) => s.form1.cells[110] === '1');
  assert.equal(s.form1.Label2, 'User Stage');
});

test('共有リンク links the user stage being played; in the series it says what it needs and asks for a file', async () => {
  const share = page.locator('.toolbar button', { hasText: '共有リンク' });
  const field = page.locator('.linkbox textarea');
  const shownLink = async () => {
    await field.waitFor();
    const link = await field.inputValue();
    await click(page, page.locator('.linkbox button', { hasText: 'OK' }));
    await field.waitFor({ state: 'detached' });
    return link;
  };
  // chain-c.mt2 is on the board, dropped there before: its link comes at once, no file asked.
  let pickers = 0;
  const count = () => ++pickers;
  page.on('filechooser', count);
  assert.equal((await state(page)).form1.Label2, 'User Stage');
  await click(page, share);
  const link = await shownLink();
  page.off('filechooser', count);
  assert.equal(pickers, 0, 'no file picker for the stage being played');
  // The link points to where the page was opened (served here on a port of its own, not the
  // port of web/page-address).
  const address = browser.url;
  assert.ok(link.startsWith(`${address}#mt2=`), `the address the page is at: ${link}`);
  assert.match(link.slice(address.length), /^#mt2=[A-Za-z0-9_-]+$/);

  // In the series the page first says what a link is made of; the file picked is linked.
  await clickMenu(page, 'ゲーム(&G)', 'ステージを戻す(&L)');
  await until(page, (s) => s.form1.Label2 === 'STAGE');
  await click(page, share);
  const ask = page.locator('.dialog', { hasText: 'リンクにするステージファイルを選んでください' });
  await ask.waitFor();
  assert.match(await ask.locator('.messagetext').textContent(), /ステージファイル \(\.mt2\)/);
  await pickFiles(page, () => click(page, ask.locator('button', { hasText: 'ファイルを選ぶ' })), [chain('chain-c.mt2')]);
  assert.equal(await shownLink(), link, 'the same stage, the same link');
  // Cancelled, it leaves the game as it was.
  await click(page, share);
  await click(page, ask.locator('button', { hasText: 'キャンセル' }));
  await ask.waitFor({ state: 'detached' });
  assert.equal((await until(page, () => true)).form1.Label2, 'STAGE');

  const fragment = link.slice(link.indexOf('#'));
  await page.goto(browser.url + fragment);
  await page.evaluate(() => window.vantrel2.ready);
  let s = await until(page, (s) => s.form1.Label2 === 'User Stage');
  assert.equal(s.form1.cells[110], '1');
  const box = await clearPair(110);
  assert.equal(box.text, 'チェーンのおしまいです。漢字も読めます');
  await box.ok();
  s = await until(page, (s) => s.form1.Label2 === 'STAGE');

  // A link that is not one is refused with the reason; the game goes on as it was.
  await page.goto(browser.url + '#mt2=QU$D');
  const bad = await messageBox(page);
  assert.equal(bad.text, '共有リンクのステージを開けません。\n共有リンクに使えない文字があります (ステージの部分の 3 文字目)');
  await bad.ok();
  s = await until(page, () => true);
  assert.equal(s.form1.Label2, 'STAGE');
});
