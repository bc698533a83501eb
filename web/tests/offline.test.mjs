// The page as an app: its manifest and icons, the service worker that keeps it, a start and a
// whole stage with the network off (taps on a touch screen included), the progress kept, a share
// link opened offline, and a new build told of once and played from the next start.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { serve } from '../server.mjs';
import { ROOT, SITE, cellPoint, messageBox, pressCell, readBytes, solve, start, state, until } from './harness.mjs';

// A copy of the built site, which the last test builds anew.
const site = mkdtempSync(join(tmpdir(), 'vantrel2-site-'));
cpSync(SITE, site, { recursive: true });

let browser, page;
before(async () => {
  browser = await start({ site, hasTouch: true });
  page = await browser.open();
});
after(async () => {
  await browser.stop();
  rmSync(site, { recursive: true, force: true });
  assert.deepEqual(browser.errors, []);
});

const offset = { up: -11, left: -1, down: 11, right: 1 };
const port = () => Number(new URL(browser.url).port);
// The network gone: the browser is offline and the server is no longer there.
async function goOffline() {
  await browser.context.setOffline(true);
  browser.server.closeAllConnections();
  await new Promise((done) => browser.server.close(done));
}
async function goOnline() {
  ({ server: browser.server } = await serve(site, port()));
  await browser.context.setOffline(false);
}
const opened = async () => {
  await page.evaluate(() => window.vantrel2.ready);
  return state(page);
};

test('the manifest names the game in Japanese with its icons, and the worker keeps the page', async () => {
  const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
  const desktop = readFileSync(join(ROOT, 'packaging/vantrel2.desktop'), 'utf8');
  assert.equal(manifest.name, 'ミルトカver2.00');
  assert.equal(manifest.name, /^Name\[ja\]=(.*)$/m.exec(desktop)[1]);
  assert.ok(manifest.short_name && manifest.short_name.length <= 12, manifest.short_name);
  assert.equal(manifest.description, /^Comment\[ja\]=(.*)$/m.exec(desktop)[1]);
  assert.match(manifest.description, /[ぁ-ん]/);
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  assert.equal(await page.locator('meta[name="theme-color"]').getAttribute('content'), manifest.theme_color);
  // The icons load at the sizes the manifest gives.
  const sizes = await page.evaluate((icons) => Promise.all(icons.map((i) => new Promise((done) => {
    const img = new Image();
    img.onload = () => done(`${img.naturalWidth}x${img.naturalHeight}`);
    img.onerror = () => done('does not load');
    img.src = new URL(i.src, new URL('manifest.webmanifest', location.href)).href;
  }))), manifest.icons);
  assert.deepEqual(sizes, manifest.icons.map((i) => i.sizes));
  assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);

  // The worker controls the page from its first visit, and the browser finds the manifest the
  // page links to, and the page installable.
  await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated');
  const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
  assert.equal(scope, browser.url);
  assert.equal(await page.locator('.messagebox').count(), 0, 'a first visit is no new version');
  const cdp = await browser.context.newCDPSession(page);
  const { url, errors, data } = await cdp.send('Page.getAppManifest');
  assert.equal(url, `${browser.url}manifest.webmanifest`);
  assert.deepEqual(errors, []);
  assert.equal(JSON.parse(data).name, manifest.name);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  await cdp.detach();
});

test('offline, the page starts, plays a stage to its clear by taps and keeps the progress', async () => {
  await goOffline();
  await page.reload();
  let s = await opened();
  assert.equal(s.form1.StageLabel, '1');
  assert.equal(await page.evaluate(() => fetch('style.css').then((r) => r.ok, () => 'no network')), true);
  // A tap is a left press: the first piece is chosen by touch.
  const [first, ...rest] = solve(1);
  await page.touchscreen.tap(...Object.values(await cellPoint(page, first.cell)));
  await until(page, (s, c) => s.form1.SelectedCell === c, first.cell);
  await page.touchscreen.tap(...Object.values(await cellPoint(page, first.cell + offset[first.direction])));
  for (const { cell, direction } of rest) {
    await until(page, (s) => !s.form1.timer);
    await pressCell(page, cell);
    await until(page, (s, c) => s.form1.SelectedCell === c, cell);
    await pressCell(page, cell + offset[direction]);
  }
  const box = await messageBox(page);
  assert.equal(box.text, 'ステージくりあ！！');
  await box.ok();
  s = await until(page, (s) => s.form1.StageLabel === '2');
  assert.equal(s.form1.HighestStage, 2);

  await page.reload();
  s = await opened();
  assert.equal(s.form1.StageLabel, '2', 'the progress is kept offline');
  assert.equal(s.form1.HighestStage, 2);
  // The play aids' worker and its module are kept too: stage 2's par comes from them offline.
  await until(page, (s, n) => s.aids.record === `手数 0　最短 ${n} 手`, solve(2).length, 60000);
});

test('offline, a share link opens its stage, and an address with ?lang=en the page in English', async () => {
  const stage = readBytes('web/tests/fixtures/chain-c.mt2');
  await page.goto('about:blank');
  await page.goto(`${browser.url}#mt2=${stage.toString('base64url')}`);
  const s = await opened();
  await until(page, (s) => s.form1.Label2 === 'User Stage');
  assert.equal((await state(page)).form1.cells[110], '1');
  assert.equal(s.form1.HighestStage, 2);
  // The same page with ?lang=en in its address: English, offline too.
  await page.goto('about:blank');
  await page.goto(`${browser.url}?lang=en`);
  await opened();
  assert.deepEqual(await page.locator('#form1 .menutitle').allTextContents(), ['Game', 'Options', 'Help']);
  await goOnline();
});

test('a new build replaces the kept one: the page says so once, and the next start is the new one', async () => {
  // The site built anew with one file changed, as web/build writes its worker.
  const mark = '/* a new build */\n';
  appendFileSync(join(site, 'style.css'), mark);
  const worker = readFileSync(join(site, 'service-worker.js'), 'utf8');
  const files = JSON.parse(/^const FILES = (.*);$/m.exec(worker)[1]).filter((f) => f !== './');
  const version = (w) => /^const VERSION = '([0-9a-f]+)';$/m.exec(w)[1];
  execFileSync('cmake', [`-DSITE=${site}`, `-DFILES=${files.join(';')}`,
    `-DTEMPLATE=${join(ROOT, 'web/page/service-worker.js')}`, `-DOUTPUT=${join(site, 'service-worker.js')}`,
    '-P', join(ROOT, 'web/tools/offline.cmake')]);
  const renewed = readFileSync(join(site, 'service-worker.js'), 'utf8');
  assert.notEqual(version(renewed), version(worker), 'a changed file is a new version');

  await page.goto(browser.url);
  await opened();
  const box = await messageBox(page);
  assert.equal(box.text, '新しい版があります。次に開いたときから新しい版で遊べます。');
  await box.ok();
  await page.waitForFunction(() => !document.querySelector('.messagebox'));

  // The next start, offline again, is the new build, and says nothing more.
  await goOffline();
  await page.reload();
  await opened();
  assert.ok((await page.evaluate(() => fetch('style.css').then((r) => r.text()))).endsWith(mark));
  assert.deepEqual(await page.evaluate(() => caches.keys()), [`vantrel2-${version(renewed)}`]);
  assert.equal(await page.locator('.messagebox').count(), 0);
  await goOnline();
});
