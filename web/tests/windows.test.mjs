// The other windows: the options dialog (block speed, stage choice and the locked board), the
// help, the background picture (kept across a visit), and the ending with its curtain and fade.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { bitmap, click, clickMenu, fixture, messageBox, pickFiles, pressCell, solve, start, state, tempFiles, until } from './harness.mjs';

let browser, page, files;
before(async () => {
  browser = await start();
  page = await browser.open();
  files = tempFiles({ 'red.bmp': bitmap(4, 4, [255, 0, 0]), 'broken.bmp': Buffer.from('BM not a picture'),
    'red.webp': Buffer.from('RIFF\x1a\0\0\0WEBPVP8L', 'latin1') });
});
after(async () => {
  files.remove();
  await browser.stop();
  assert.deepEqual(browser.errors, []);
});

// The stage the next visit starts at, written as the game's settings file holds it.
async function visitAtStage(stage) {
  await page.evaluate((line) => localStorage.setItem('vantrel2:Vantrel2.ini', btoa(`${line}\r\n\r\n`)),
    (stage + 17) * 37 - 1000);
  await page.reload();
  await page.evaluate(() => window.vantrel2.ready);
}
const pixel = (x, y) => page.evaluate(([x, y]) => {
  const d = document.querySelector('#form1 canvas.board').getContext('2d').getImageData(x + 2, y + 2, 1, 1).data;
  return [d[0], d[1], d[2]];
}, [x, y]);

test('the speed page sets the move interval; the main window takes no input meanwhile', async () => {
  await clickMenu(page, 'オプション(&O)', 'ブロックのスピード');
  const dialog = page.locator('#form2');
  await dialog.waitFor();
  assert.equal(await dialog.locator('.title').textContent(), 'ブロックのスピード変更');
  assert.equal(await dialog.locator('.label', { hasText: /^スピード / }).textContent(), 'スピード ★★★');
  assert.equal(await page.locator('#form1 .menubar.disabled').count(), 1);
  assert.equal(await page.locator('#form1 button.push', { hasText: 'スタート' }).isDisabled(), true);
  await pressCell(page, 27);
  assert.equal((await state(page)).form1.SelectedCell, 10000, 'the board ignores the press');

  await click(page, dialog.locator('.sbright').first());
  let s = await until(page, (s) => s.form2.ChangeBar[0].Value === 53);
  assert.equal(await dialog.locator('.label', { hasText: /^スピード / }).textContent(), 'スピード ★★★★');
  await click(page, dialog.locator('button', { hasText: '変える' }).first());
  s = await until(page, (s) => s.form2 === null);
  assert.equal(s.form1.interval, 53);
  assert.equal(s.form1.enabled, true);
  assert.equal(await dialog.isVisible(), false);
});

test('the options dialog: 変える of the page on view has the keyboard, its close box applies nothing', async () => {
  const dialog = page.locator('#form2');
  const focused = () => page.evaluate(() => {
    const a = document.activeElement;
    return [a.textContent, [...document.querySelectorAll('#form2 .page')].indexOf(a.closest('.page'))];
  });
  await visitAtStage(3);
  await clickMenu(page, 'オプション(&O)', 'ブロックのスピード');
  await dialog.waitFor();
  assert.deepEqual(await focused(), ['変える', 0]);
  await page.keyboard.press('ArrowLeft');  // the main window does not have the keyboard
  assert.equal((await state(page)).form1.CursorCell, -1);
  await click(page, dialog.locator('.sbright').first());
  await until(page, (s) => s.form2.ChangeBar[0].Value === 53);
  await click(page, dialog.locator('.closebox'));
  let s = await until(page, (s) => s.form2 === null);
  assert.equal(s.form1.interval, 61, 'nothing applied');
  assert.equal(s.form1.enabled, true);
  assert.equal(await dialog.isVisible(), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'form1', 'the main window has the keyboard again');

  await clickMenu(page, 'オプション(&O)', 'ステージ変更');
  await dialog.waitFor();
  assert.deepEqual(await focused(), ['変える', 1]);
  // The speed page's controls behind take neither presses nor the keyboard.
  assert.equal(await dialog.locator('.page').nth(0).evaluate((p) => p.inert), true);
  await click(page, dialog.locator('.page').nth(1).locator('.sbleft'));
  await until(page, (s) => s.form2.ChangeBar[1].Value === 2);
  await click(page, dialog.locator('.closebox'));
  s = await until(page, (s) => s.form2 === null);
  assert.equal(s.form1.StageLabel, '3', 'nothing applied');
  // Enter presses 変える of the page on view.
  await clickMenu(page, 'オプション(&O)', 'ステージ変更');
  await dialog.waitFor();
  await click(page, dialog.locator('.page').nth(1).locator('.sbleft'));
  await until(page, (s) => s.form2.ChangeBar[1].Value === 2);
  await page.keyboard.press('Enter');
  s = await until(page, (s) => s.form2 === null);
  assert.equal(s.form1.StageLabel, '2');
});

test('in a small viewport every window moves just enough to lie whole in it', async () => {
  const frame = (selector) => page.locator(selector).evaluate((w) => {
    const r = w.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
  const inside = (r, width, height) => r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
  assert.deepEqual((await frame('#form1')).left, 143, 'at its place where there is room');
  // The page places its windows when the browser tells it of the new size, a moment after the
  // viewport has changed.
  await page.setViewportSize({ width: 640, height: 420 });
  try {
    await page.waitForFunction(() =>
      document.querySelector('#form1').getBoundingClientRect().bottom <= window.innerHeight);
    const main = await frame('#form1');
    assert.ok(inside(main, 640, 420), JSON.stringify(main));
    assert.equal(main.left, 143, 'moved no further than needed');
    // Moved up as far as the page's own tools below it need to lie whole on the screen too.
    const tools = await frame('.toolbar');
    assert.ok(tools.top >= main.bottom && tools.bottom === 420, JSON.stringify({ main, tools }));
    await clickMenu(page, 'オプション(&O)', 'ブロックのスピード');
    await page.locator('#form2').waitFor();
    assert.deepEqual(await frame('#form2').then((r) => [r.left, r.top]), [83, 101]);
    await click(page, page.locator('#form2 .closebox'));
    await until(page, (s) => s.form2 === null);
    await clickMenu(page, 'ヘルプ(&H)');
    const help = await frame('#help');
    assert.ok(help.left >= 0 && help.top >= 0 && help.right <= 640, JSON.stringify(help));
    assert.equal(help.top, 0, 'taller than the viewport: its title bar stays in it');
    await click(page, page.locator('#help .closebox'));
  } finally {
    await page.setViewportSize({ width: 1200, height: 720 });
  }
  await page.waitForFunction(() => document.querySelector('#form1').getBoundingClientRect().top === 137);
  assert.equal((await frame('#form1')).top, 137, 'back at its place');
});

test('the stage page plays the chosen stage in the series, and waits in user-stage play', async () => {
  await visitAtStage(3);
  const dialog = page.locator('#form2');
  const stagePage = dialog.locator('.page').nth(1);
  const value = dialog.locator('.label', { hasText: /^ステージ　/ });
  const press = (arrow) => click(page, stagePage.locator(arrow));
  await clickMenu(page, 'オプション(&O)', 'ステージ変更');
  await dialog.waitFor();
  assert.equal(await dialog.locator('.title').textContent(), 'ステージヘンコウ');
  assert.equal(await value.textContent(), 'ステージ　3');
  const stage3 = (await state(page)).form1.cells;
  await press('.sbleft');
  await until(page, (s) => s.form2.ChangeBar[1].Value === 2);
  assert.equal(await value.textContent(), 'ステージ　2');
  await click(page, stagePage.locator('button', { hasText: '変える' }));
  let s = await until(page, (s) => s.form2 === null && s.form1.StageLabel === '2');
  assert.notEqual(s.form1.cells, stage3, 'stage 2 is on the board');
  assert.equal(await page.locator('#form1 .indicator').nth(1).textContent(), '2');
  await pressCell(page, 35);
  assert.equal((await state(page)).form1.SelectedCell, 35, 'and in play');
  assert.equal(s.form1.Picture1Enabled, true);

  // In user-stage play the number changes, hidden, and the board waits for Start.
  await pickFiles(page, () => clickMenu(page, 'ゲーム(&G)', 'ステージファイルを読む(&L)'),
    [fixture('web/tests/fixtures/chain-a.mt2')]);
  await until(page, (s) => s.form1.Label2 === 'User Stage');
  await clickMenu(page, 'オプション(&O)', 'ステージ変更');
  await dialog.waitFor();
  await press('.sbright');
  await until(page, (s) => s.form2.ChangeBar[1].Value === 3);
  await click(page, stagePage.locator('button', { hasText: '変える' }));
  s = await until(page, (s) => s.form2 === null);
  assert.equal(s.form1.StageLabel, '3');
  assert.equal(s.form1.Picture1Enabled, false);
  await pressCell(page, 60);
  assert.equal((await state(page)).form1.SelectedCell, 10000, 'the locked board takes no press');
  await click(page, page.locator('#form1 button.push', { hasText: 'スタート' }));
  s = await until(page, (s) => s.form1.Picture1Enabled);
  assert.equal(s.form1.cells[60], '1', 'the user stage is still on the board');
  await clickMenu(page, 'ゲーム(&G)', 'ステージを戻す(&L)');
  s = await until(page, (s) => s.form1.Label2 === 'STAGE');
  assert.equal(s.form1.cells, stage3, 'the return plays the stage chosen meanwhile');
});

test('help shows the guide in a window of its own, without the desktop\'s own programs', async () => {
  await clickMenu(page, 'ヘルプ(&H)');
  const help = page.locator('#help');
  await help.waitFor();
  const guide = page.frameLocator('#help iframe');
  assert.equal(await guide.locator('h1').textContent(), 'ミルトカver2.00 の遊び方');
  // The page has neither the stage editor nor the stage tool: the guide does not describe them,
  // and its contents link only to what it shows.
  const text = await guide.locator('body').textContent();
  assert.doesNotMatch(text, /vantrel2-editor|vantrel2-stage|自動生成/);
  const sections = await guide.locator('h2').allTextContents();
  assert.ok(sections.includes('ルール') && !sections.includes('ステージエディタ'), `sections: ${sections}`);
  // What the page has of its own is there: the file picker, drops, share links, offline play
  // and installing, the play aids, touch, any screen.
  assert.ok(sections.includes('ブラウザー版'), `sections: ${sections}`);
  const own = await guide.locator('.page li b').allTextContents();
  assert.deepEqual(own, ['ステージファイルを開く', 'ファイルを落とす', '共有リンク', 'オフラインで遊ぶ', 'ヒントと危ない手', 'アプリとして入れる', 'タッチ',
    'どの画面でも']);
  const links = await guide.locator('a[href^="#"]').evaluateAll((as) => as.map((a) =>
    [a.getAttribute('href'), !!a.ownerDocument.querySelector(`a[name="${a.getAttribute('href').slice(1)}"]`)]));
  assert.ok(links.length >= 5 && links.every(([, there]) => there), JSON.stringify(links));
  assert.match(await guide.locator('p').first().textContent(), /^ルール( ・ [^・]+)+$/);
  // The guide's pictures of the pieces are the game's own (the editor's page has a screenshot
  // besides).
  const sizes = await guide.locator('img[src^="pictures/"]').evaluateAll((imgs) => imgs.map((i) => i.complete && i.naturalWidth));
  assert.equal(sizes.length, 11);
  assert.ok(sizes.every((w) => w === 32), `picture widths: ${sizes}`);
});

test('a background picture shows behind the board and is there again on the next visit', async () => {
  const choose = () => clickMenu(page, 'オプション(&O)', '背景BMPヲ設定する');
  await pickFiles(page, choose, [files.paths[1]]);
  const bad = await messageBox(page);
  assert.match(bad.text, /^「broken\.bmp」を背景にできません。\n絵として読めません/);
  await bad.ok();
  // A kind the browser could show but the desktop does not take is refused as there.
  await pickFiles(page, choose, [files.paths[2]]);
  const webp = await messageBox(page);
  assert.equal(webp.text, '「red.webp」を背景にできません。\nWEBP の絵は使えません。使えるのは BMP、PNG、JPEG、GIF の絵です');
  await webp.ok();
  // A progressive JPEG of too many scans takes too long to decode, in a browser as on the desktop.
  await pickFiles(page, choose, [fixture('tests/fixtures/many-scans.jpg')]);
  const scans = await messageBox(page);
  assert.equal(scans.text, '「many-scans.jpg」を背景にできません。\n' +
    'スキャンが 32 回を超えるプログレッシブ JPEG は、読むのに時間がかかりすぎるので使えません');
  await scans.ok();
  await pickFiles(page, choose, [files.paths[0]]);
  let s = await until(page, (s) => s.form1.BackgroundPath === '/picked/red.bmp');
  assert.deepEqual(await pixel(1, 1), [255, 0, 0], 'the picture at its own size, behind the cell');
  assert.deepEqual(await pixel(5, 5), [0xef, 0xef, 0xef], 'and no larger');
  // The picture is stored as the page goes on: the page notes it once it is kept.
  await page.waitForFunction(() => localStorage.getItem('vantrel2:picture') === '/picked/red.bmp');
  await page.reload();
  await page.evaluate(() => window.vantrel2.ready);
  s = await state(page);
  assert.equal(s.form1.BackgroundPath, '/picked/red.bmp');
  assert.deepEqual(await pixel(1, 1), [255, 0, 0]);
  const saved = await page.evaluate(() => atob(localStorage.getItem('vantrel2:Vantrel2.ini')));
  assert.equal(saved.split('\r\n')[1], '/picked/red.bmp');
});

test('ヤメル closes the window, writes the settings and ends the program', async () => {
  await page.evaluate(() => localStorage.removeItem('vantrel2:Vantrel2.ini'));
  await clickMenu(page, 'ゲーム(&G)', 'ヤメル(&E)');
  await page.locator('.ended').waitFor();
  assert.equal(await page.locator('#form1').isVisible(), false);
  assert.equal(await page.locator('#help').isVisible(), false, 'the help goes with the window');
  const saved = await page.evaluate(() => atob(localStorage.getItem('vantrel2:Vantrel2.ini')));
  assert.match(saved, /^-?\d+\r\n\/picked\/red\.bmp\r\n$/);
});

test('after the last stage: the congratulation, then the ending window alone, curtain and fade', async () => {
  await visitAtStage(30);
  // The fastest pieces, set as a player sets them.
  await clickMenu(page, 'オプション(&O)', 'ブロックのスピード');
  const more = page.locator('#form2 .page').nth(0).locator('.sbright');
  for (let i = 0; i < 7; ++i) {
    const before = (await state(page)).form2.ChangeBar[0].Value;
    await click(page, more);
    await until(page, (s, v) => s.form2.ChangeBar[0].Value !== v, before);
  }
  await until(page, (s) => s.form2.ChangeBar[0].Value === 10);
  await click(page, page.locator('#form2 button', { hasText: '変える' }).first());
  await until(page, (s) => s.form1.interval === 10);

  // Stage 30 played through with the solver's shortest solution.
  const moves = solve(30);
  const offset = { up: -11, left: -1, down: 11, right: 1 };
  for (const [i, { cell, direction }] of moves.entries()) {
    await pressCell(page, cell);
    await until(page, (s, c) => s.form1.SelectedCell === c, cell);
    await pressCell(page, cell + offset[direction]);
    if (i + 1 < moves.length) await until(page, (s) => !s.form1.timer);
  }
  const box = await messageBox(page);
  assert.equal(box.title, 'オメデトォ');
  assert.equal(box.text, 'おめでとー。難しかった？？ゲームプレイアリガトウゴザイマス。');
  const cleared = await state(page);
  assert.equal(cleared.form1.Label3, 'CONGRATULATIONS!');
  // The fonts here set it wider than its fixed box (289 pixels from x 42): it is condensed to
  // fit, with room for the italic overhang, not cut off at the box's edge.
  const ink = await page.evaluate((top) => {
    const g = document.querySelector('#form1 canvas.board').getContext('2d');
    const d = g.getImageData(0, top, 357, 57).data;
    let left = Infinity, right = -1;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i] !== 0x80 || d[i + 1] !== 0 || d[i + 2] !== 0) continue;
      const x = (i / 4) % 357;
      left = Math.min(left, x);
      right = Math.max(right, x);
    }
    return { left, right };
  }, 2 + Math.floor((cleared.form1.Label3Top + 7) / 15));
  assert.ok(ink.right <= 42 + 289 - 3, `the caption ends at x ${ink.right}`);
  assert.ok(ink.right - ink.left + 1 > (289 * 3) / 4, `the caption is condensed, not cut short: ${JSON.stringify(ink)}`);
  await box.ok();

  const ending = page.locator('#form3');
  await ending.waitFor();
  assert.equal(await ending.locator('.title').textContent(), 'Thank you for playing Miltoka2 !!');
  assert.equal(await page.locator('#form1').isVisible(), false, 'the main window has closed');
  const saved = await page.evaluate(() => atob(localStorage.getItem('vantrel2:Vantrel2.ini')));
  assert.equal(saved, '739\r\n\r\n', 'the settings were written as the window closed');
  const s = await until(page, (s) => s.form3.CurtainTop <= -2880, undefined, 20000);
  assert.equal(s.form3.creditGrey, null, 'the credit line is black while the curtain still shows');
  const end = await until(page, (s) => !s.form3.timer, undefined, 20000);
  assert.equal(end.form3.FadeLevel, 245);
  assert.equal(end.form3.CurtainTop, -8760);
  assert.equal(await ending.locator('.curtain').evaluate((n) => n.style.top), '-584px');
  assert.equal(await ending.locator('.credit').evaluate((n) => getComputedStyle(n).color), 'rgb(245, 245, 245)');
  await click(page, ending.locator('.closebox'));
  await page.locator('.ended').waitFor();
  assert.equal(await ending.isVisible(), false);
});
