// The page's language as a person chooses it: by a click on 日本語 / English in the page's tools,
// kept across a reload; by ?lang= in the address, which a link may carry; Japanese when nothing
// is chosen. The game's windows, their menus and the page's own texts follow the choice.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { click, clickMenu, messageBox, start } from './harness.mjs';

let browser;
before(async () => {
  browser = await start();
});
after(async () => {
  await browser.stop();
  assert.deepEqual(browser.errors, []);
});

const languageButton = (page, name) => page.locator('.toolbar .languages button', { hasText: name });
const ready = (page) => page.evaluate(() => window.vantrel2.ready);

// What the player reads: the menu bar's titles, the items of the Game menu opened by a click
// (closed again by a click on its title), the page's share tool and the language held down.
async function reads(page) {
  const titles = await page.locator('#form1 .menutitle').allTextContents();
  await click(page, page.locator('#form1 .menutitle').first());
  const items = await page.locator('.menupopup:not([hidden]) .menulabel').allTextContents();
  await click(page, page.locator('#form1 .menutitle').first());
  await page.locator('.menupopup:not([hidden])').waitFor({ state: 'detached', timeout: 2000 }).catch(() => {});
  return {
    titles, items,
    share: await page.locator('.toolbar button.push').first().textContent(),
    held: await page.locator('.toolbar .languages button[aria-pressed="true"]').allTextContents(),
    lang: await page.evaluate(() => document.documentElement.lang),
    title: await page.title(),
  };
}

const JAPANESE = { titles: ['ゲーム(G)', 'オプション(O)', 'ヘルプ(H)'], share: '共有リンク', held: ['日本語'], lang: 'ja',
  title: 'ミルトカver2.00' };
const ENGLISH = { titles: ['Game', 'Options', 'Help'], share: 'Share Link', held: ['English'], lang: 'en',
  title: 'Miltoka ver2.00' };

function expectReads(seen, expected, where) {
  for (const key of Object.keys(expected)) assert.deepEqual(seen[key], expected[key], `${where}: ${key}`);
}

test('Japanese with nothing chosen; English by a click, still English after a reload, Japanese again by a click', async () => {
  const page = await browser.open();
  const japanese = await reads(page);
  expectReads(japanese, JAPANESE, 'nothing chosen');
  assert.ok(japanese.items.includes('スタート(S)'), japanese.items.join(' / '));

  await Promise.all([page.waitForEvent('load'), click(page, languageButton(page, 'English'))]);
  await ready(page);
  const english = await reads(page);
  expectReads(english, ENGLISH, 'English chosen');
  assert.ok(english.items.includes('Start'), english.items.join(' / '));

  await page.reload();
  await ready(page);
  expectReads(await reads(page), ENGLISH, 'after a reload');

  await Promise.all([page.waitForEvent('load'), click(page, languageButton(page, '日本語'))]);
  await ready(page);
  expectReads(await reads(page), JAPANESE, 'Japanese chosen again');
  await page.reload();
  await ready(page);
  expectReads(await reads(page), JAPANESE, 'Japanese after a reload');
});

test('?lang=en in the address is English for that visit, over the choice kept; a click keeps its own', async () => {
  const page = await browser.open('?lang=en');
  expectReads(await reads(page), ENGLISH, '?lang=en');
  // The address's choice is the visit's only: the page opened plainly is as the player left it.
  await page.goto(`${browser.url}`);
  await ready(page);
  expectReads(await reads(page), JAPANESE, 'without ?lang=');
  await Promise.all([page.waitForEvent('load'), click(page, languageButton(page, 'English'))]);
  await ready(page);
  await page.goto(`${browser.url}?lang=ja`);
  await ready(page);
  expectReads(await reads(page), JAPANESE, '?lang=ja over English kept');
  // Choosing in a page opened with ?lang= drops it from the address, so the choice holds.
  await Promise.all([page.waitForEvent('load'), click(page, languageButton(page, 'English'))]);
  await ready(page);
  assert.equal(new URL(page.url()).searchParams.get('lang'), null);
  expectReads(await reads(page), ENGLISH, 'English chosen over ?lang=ja');
  // Anything but a language the game has is its own language.
  await page.goto(`${browser.url}?lang=fr`);
  await ready(page);
  expectReads(await reads(page), JAPANESE, '?lang=fr');
});

test('in English on a phone, upright or turned, the page\'s tools and the game\'s window lie on the screen', async () => {
  const page = await browser.open('?lang=en');
  for (const [width, height] of [[360, 640], [640, 360]]) {
    await page.setViewportSize({ width, height });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const boxes = await page.locator('#form1, .toolbar button, .toolbar .hint').evaluateAll((all) =>
      all.map((e) => ({ what: e.id || e.textContent, ...e.getBoundingClientRect().toJSON() })));
    assert.ok(boxes.length >= 5, JSON.stringify(boxes));
    for (const b of boxes)
      assert.ok(b.left >= 0 && b.top >= 0 && b.right <= width + 0.5 && b.bottom <= height + 0.5,
        `${width} x ${height}: ${JSON.stringify(b)}`);
  }
});

test('in English the Help menu opens the English guide, with the page\'s own part and not the desktop\'s tools', async () => {
  const page = await browser.open('?lang=en');
  await clickMenu(page, '&Help');
  await page.locator('#help').waitFor();
  const guide = page.frameLocator('#help iframe');
  const sections = await guide.locator('h2').allTextContents();
  assert.ok(sections.includes('Browser version') && sections.includes('Rules'), `sections: ${sections}`);
  assert.ok(!sections.includes('Stage editor'), `sections: ${sections}`);
  assert.doesNotMatch(await guide.locator('body').textContent(), /[\u3040-\u30ff\u4e00-\u9fff]/);
  assert.equal(await page.locator('#help .helpframe').getAttribute('title'), 'Help');
  // Its contents link only to what it shows, each parted from the next by one dot.
  assert.match(await guide.locator('p').first().textContent(), /^Rules( · [^·]+)+$/);
});

// The controls of the game's windows and of the page whose words run out of them, as the browser
// lays them out: a control of one line whose words take more than one line or more than its
// width, or a text that wraps taller or wider than its box.
const cutTexts = (page) => page.evaluate(() => {
  const oneLine = [...document.querySelectorAll('.push, .label, .menutitle, .menulabel, .title')];
  const wrapping = [...document.querySelectorAll('.hint, .messagetext')];
  const lines = (e) => {
    const r = document.createRange();
    r.selectNodeContents(e);
    return { tops: new Set([...r.getClientRects()].map((q) => Math.round(q.top))).size, width: r.getBoundingClientRect().width };
  };
  const shown = (e) => e.offsetParent && e.textContent.trim();
  const say = (e, why) => `${e.className} "${e.textContent}": ${why}`;
  return [
    ...oneLine.filter(shown).map((e) => [e, lines(e)]).filter(([e, l]) => l.tops > 1 || l.width > e.clientWidth + 0.5)
      .map(([e, l]) => say(e, `${l.tops} lines, ${l.width} px in ${e.clientWidth}`)),
    ...wrapping.filter(shown).filter((e) => e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)
      .map((e) => say(e, `${e.scrollWidth} x ${e.scrollHeight} in ${e.clientWidth} x ${e.clientHeight}`)),
  ];
});

test('in English no text runs out of its control: the main window, its menus, both pages of the options dialog', async () => {
  const page = await browser.open('?lang=en');
  assert.deepEqual(await cutTexts(page), [], 'main window');
  await click(page, page.locator('#form1 .menutitle').nth(1));
  assert.deepEqual(await cutTexts(page), [], 'Options menu');
  await click(page, page.locator('.menupopup:not([hidden]) .menuitem').first());
  await page.locator('#form2').waitFor();
  assert.deepEqual(await cutTexts(page), [], 'options dialog, first page');
  await click(page, page.locator('#form2 .closebox'));
  await clickMenu(page, '&Options', 'Change Stage');
  await page.locator('#form2').waitFor();
  assert.deepEqual(await cutTexts(page), [], 'options dialog, stage page');
});

test('in English the module\'s own words in the page are English: a share link that is not one', async () => {
  const page = await browser.open('?lang=en#mt2=QU$D');
  const bad = await messageBox(page);
  assert.match(bad.text, /^The share link's stage cannot be opened\.\n/);
  assert.doesNotMatch(bad.text + bad.title, /[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]/, bad.text);
  await click(page, page.locator('.messagebox button', { hasText: 'OK' }));
});
