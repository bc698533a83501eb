// User stage files in the page: picked with the browser's file picker or dropped, chains
// resolved among the picked files (and the next file asked for when it is not among them),
// a bad file refused with the game's own reason, and stages shared as links.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { fixture, menu, messageBox, pickFiles, pressCell, start, state, until } from './harness.mjs';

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
const load = () => menu(page, 'ゲーム', 'ステージファイルを読む');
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
  assert.match(box.text, /^「\/picked\/bad-digit\.mt2」を読めません。\n/);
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
  await pickFiles(page, () => ask.locator('button', { hasText: 'ファイルを選ぶ' }).click(),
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
  await ask.locator('button', { hasText: 'やめる' }).click();
  const missing = await messageBox(page);
  assert.match(missing.text, /^「\/picked\/chain-c\.mt2」を読めません。\nファイルがありません/);
  await missing.ok();
  const s = await until(page, (s) => s.form1.Label2 === 'STAGE');
  assert.equal(s.form1.StageLabel, '1');
});

test('files dropped on the page open as the load command opens them, in either play mode', async () => {
  const drop = (names) => page.evaluate(async (files) => {
    const dt = new DataTransfer();
    for (const [name, bytes] of files) dt.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, names.map((n) => [n, [...readFileSync(chain(n))]]));
  await drop(['chain-a.mt2']);
  await until(page, (s) => s.form1.Label2 === 'User Stage' && s.form1.cells[60] === '1');
  // In user-stage play a drop first returns to the series, as the player would, then loads.
  await drop(['chain-c.mt2']);
  const s = await until(page, (s) => s.form1.cells[110] === '1');
  assert.equal(s.form1.Label2, 'User Stage');
});

test('a stage shared as a link carries the file in the fragment and opens as a user stage', async () => {
  await pickFiles(page, () => page.locator('.toolbar button', { hasText: '共有リンク' }).click(),
    [chain('chain-c.mt2')]);
  const field = page.locator('.linkbox textarea');
  await field.waitFor();
  const link = await field.inputValue();
  assert.match(link, /^http:\/\/localhost:8020\/#mt2=[A-Za-z0-9_-]+$/, 'the address the page was built for');
  await page.locator('.linkbox button', { hasText: 'OK' }).click();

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
