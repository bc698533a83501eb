// The menus as a person uses them with the mouse: a click opens a menu, a click on an item
// chooses it, and every item of every menu does what it says.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { bitmap, click, clickMenu, fixture, menuItem, menuTitle, messageBox, pickFiles, pointOf, pressCell, start,
  state, tempFiles, until } from './harness.mjs';

let browser, page, files;
before(async () => {
  browser = await start();
  page = await browser.open();
  files = tempFiles({ 'red.bmp': bitmap(4, 4, [255, 0, 0]) });
});
after(async () => {
  files.remove();
  await browser.stop();
  assert.deepEqual(browser.errors, []);
});

const openMenu = (page) => page.locator('.menupopup:not([hidden])');
const boardPixel = (x, y) => page.evaluate(([x, y]) => {
  const d = document.querySelector('#form1 canvas.board').getContext('2d').getImageData(x + 2, y + 2, 1, 1).data;
  return [d[0], d[1], d[2]];
}, [x, y]);
// Closes the dialog or window on view by its close box, as the player would.
const closeBy = async (selector) => {
  await click(page, page.locator(`${selector} .closebox`));
  await page.locator(selector).waitFor({ state: 'hidden' });
};

// What each item does, by the menu's and the item's captions as the game has them; each is
// chosen by a click, and each checks what the player then sees. ヤメル ends the page, so it
// comes last.
const ITEMS = [
  ['ゲーム(&G)', 'スタート(&S)', async (choose) => {
    const start = (await state(page)).form1.cells;
    await pressCell(page, 27);
    await until(page, (s) => s.form1.SelectedCell === 27);
    await pressCell(page, 38);  // the down arrow: the green pair vanishes
    await until(page, (s, c) => !s.form1.timer && s.form1.cells !== c, start);
    await choose();
    const s = await until(page, (s, c) => s.form1.cells === c, start);
    assert.equal(s.form1.SelectedCell, 10000, 'the stage is as it began');
  }],
  ['ゲーム(&G)', 'ステージファイルを読む(&L)', async (choose) => {
    await pickFiles(page, choose, [fixture('web/tests/fixtures/chain-a.mt2')]);
    const s = await until(page, (s) => s.form1.Label2 === 'User Stage');
    assert.equal(s.form1.cells[60], '1', 'the picked stage is on the board');
  }],
  // The same item, now the way back to the series.
  ['ゲーム(&G)', 'ステージを戻す(&L)', async (choose) => {
    await choose();
    const s = await until(page, (s) => s.form1.Label2 === 'STAGE');
    assert.equal(s.form1.StageLabel, '1');
  }],
  ['オプション(&O)', 'ブロックのスピード', async (choose) => {
    await choose();
    assert.equal(await page.locator('#form2 .title').textContent(), 'ブロックのスピード変更');
    await closeBy('#form2');
  }],
  ['オプション(&O)', 'ステージ変更', async (choose) => {
    await choose();
    assert.equal(await page.locator('#form2 .title').textContent(), 'ステージヘンコウ');
    await closeBy('#form2');
  }],
  ['オプション(&O)', '背景BMPヲ設定する', async (choose) => {
    const chooser = await pickFiles(page, choose, [files.paths[0]]);
    assert.deepEqual((await chooser.element().getAttribute('accept')).split(','),
      ['.bmp', '.png', '.jpg', '.jpeg', '.gif'], 'the picker offers every picture the game takes');
    await until(page, (s) => s.form1.BackgroundPath !== '');
    assert.deepEqual(await boardPixel(1, 1), [255, 0, 0], 'the picture behind the board');
  }],
  ['ヘルプ(&H)', undefined, async (choose) => {
    await choose();
    await page.locator('#help').waitFor();
    assert.equal(await page.frameLocator('#help iframe').locator('h1').textContent(), 'ミルトカver2.00 の遊び方');
    await closeBy('#help');
  }],
  ['ゲーム(&G)', 'ヤメル(&E)', async (choose) => {
    await choose();
    await page.locator('.ended').waitFor();
    assert.equal(await page.locator('#form1').isVisible(), false, 'the game window has closed');
  }],
];

test('every item of every menu, chosen by a click, does what it says', async () => {
  // The menus as the page shows them: every item of them has its case above.
  const shown = await page.evaluate(() => window.vantrel2.view.menuBar.menus.map((m) =>
    [m.caption, m.items ? m.items.filter((i) => !i.separator).map((i) => i.caption) : [undefined]]));
  const played = new Set(ITEMS.map(([m, i]) => `${m} ${i}`));
  for (const [m, items] of shown)
    for (const i of items) assert.ok(played.has(`${m} ${i}`), `${m} ${i} is played`);

  for (const [title, item, check] of ITEMS) {
    await check(() => clickMenu(page, title, item));
    if (!(await page.locator('.ended').count()))
      assert.equal(await openMenu(page).count(), 0, `${title} ${item}: the menu has closed`);
  }
});

test('a menu stays open until an item is chosen, another menu is pressed or the press is elsewhere', async () => {
  await page.reload();
  await page.evaluate(() => window.vantrel2.ready);
  // Opened by a click, it stays open; a click on the title closes it again.
  await click(page, menuTitle(page, 'ゲーム(&G)'));
  assert.equal(await openMenu(page).count(), 1);
  await page.waitForTimeout(100);
  assert.equal(await openMenu(page).count(), 1, 'open after the button has come up');
  // A press on what is not an item (the line between items) leaves it open.
  await click(page, openMenu(page).locator('.menuseparator'));
  assert.equal(await openMenu(page).count(), 1);
  await click(page, menuTitle(page, 'ゲーム(&G)'));
  assert.equal(await openMenu(page).count(), 0);

  // With a menu open, the mouse over another title opens that one; a click on ヘルプ, a menu
  // that is a command, closes the open menu and opens the help.
  await click(page, menuTitle(page, 'ゲーム(&G)'));
  const options = await pointOf(menuTitle(page, 'オプション(&O)'));
  await page.mouse.move(options.x, options.y);
  assert.match(await openMenu(page).textContent(), /ブロックのスピード/);
  await click(page, menuTitle(page, 'ヘルプ(&H)'));
  await page.locator('#help').waitFor();
  assert.equal(await openMenu(page).count(), 0, 'no menu left open over the board');
  await click(page, page.locator('#help .closebox'));

  // A press beside the menu closes it, and chooses nothing. (The play aids' answers for the
  // board are in first: they come from their worker whenever it is done.)
  await page.waitForFunction(() => window.vantrel2.aids.answered === window.vantrel2.state.aids.position);
  const before = await state(page);
  await click(page, menuTitle(page, 'ゲーム(&G)'));
  await page.mouse.click(1100, 650);
  assert.equal(await openMenu(page).count(), 0);
  assert.deepEqual(await state(page), before);

  // Pressed on the title and let go over an item, the item is chosen too.
  await pressCell(page, 27);
  await until(page, (s) => s.form1.SelectedCell === 27);
  const title = await pointOf(menuTitle(page, 'ゲーム(&G)'));
  await page.mouse.move(title.x, title.y);
  await page.mouse.down();
  const start = await pointOf(menuItem(page, 'スタート(&S)'));
  await page.mouse.move(start.x, start.y);
  await page.mouse.up();
  await until(page, (s) => s.form1.SelectedCell === 10000);
  assert.equal(await openMenu(page).count(), 0);
});
