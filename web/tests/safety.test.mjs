// What the page refuses, sets aside or survives: share links of any length, drops of many files
// or long names, stored values it did not write, files past its bound, a link that comes while a
// box is open, what its Content-Security-Policy keeps out, and a game that stops on a fault.
import assert from 'node:assert/strict';
import { readFileSync, truncateSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { SITE, clickMenu, click, dropFiles, fixture, messageBox, pickFiles, pressCell, readBytes, start, state, tempFiles, until } from './harness.mjs';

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
const linkOf = (name) => `#mt2=${readFileSync(chain(name)).toString('base64url')}`;
const load = () => clickMenu(page, 'ゲーム(&G)', 'ステージファイルを読む(&L)');
// A new visit of the page at this fragment (not a move to a fragment of the page on view).
async function visit(fragment = '') {
  await page.goto('about:blank');
  await page.goto(browser.url + fragment);
}
const ready = () => page.evaluate(() => window.vantrel2.ready);
// The first stage of the series is on the board and takes a press: its green gem is selected.
async function seriesPlays() {
  let s = await until(page, (s) => s.form1.Label2 === 'STAGE' && s.form1.StageLabel === '1');
  assert.equal(s.form1.cells[27], '3');
  await pressCell(page, 27);
  s = await until(page, (s) => s.form1.SelectedCell === 27);
  await pressCell(page, 27, 'right');
}
const seriesInPage = () => page.evaluate(() => [...window.vantrel2.module.FS.readFile('/home/vantrel2/Vantrel2.stg')]);
// The console errors of the browser's own refusals, taken off the list the suite checks at its end.
function takeErrors(pattern) {
  const taken = browser.errors.filter((e) => pattern.test(e));
  browser.errors.splice(0, browser.errors.length, ...browser.errors.filter((e) => !pattern.test(e)));
  return taken;
}

test('a fragment longer than any share link is refused at a visit, a reload and a change of fragment; the series plays on', async () => {
  const long = (c) => `#mt2=${c.repeat(1_400_000)}`;
  const rounds = [
    ['a visit', () => visit(long('A'))],
    ['a reload', () => page.reload()],
    ['a new fragment', () => page.goto(browser.url + long('B'))],
  ];
  for (const [round, arrive] of rounds) {
    await arrive();
    const box = await messageBox(page);
    assert.equal(box.text, '共有リンクのステージを開けません。\n共有リンクが長すぎます', round);
    await box.ok();
    await ready();
    await seriesPlays();
  }
});

test('twenty thousand files with 60-character names dropped at once open as the load command opens them', async () => {
  await visit();
  await ready();
  const name = (i) => `${String(i).padStart(5, '0')}${'x'.repeat(51)}.mt2`;
  await dropFiles(page, Array.from({ length: 20000 }, (_, i) => [name(i), []]));
  const box = await messageBox(page);
  assert.match(box.text, new RegExp(`^「${name(0).replace('.', '\\.')}」を読めません。\n`));
  await box.ok();
  await seriesPlays();
});

// Stored values the page did not write as they stand, set into the browser's storage before a
// visit: each is set aside under another name, the page says so, and the game starts without it.
const SEEDS = [
  {
    what: 'settings that are no base64, picture records under a number, a folder of the game and the wrong kind of value',
    settings: 'not base64 at all!', mark: '/picked/a.bmp',
    records: [[42, 'bytes?'], ['/home/vantrel2/Vantrel2.stg', [1, 2, 3]], ['/picked/a.bmp', 7], ['/picked/b.bmp', { width: 1 }]],
    told: ['設定', '「42」', '「/home/vantrel2/Vantrel2.stg」', '「/picked/a.bmp」', '「/picked/b.bmp」'],
    stage: '1',
  },
  {
    what: 'a picture mark that names a file outside the folder of picked files',
    settings: Buffer.from('739\r\n\r\n').toString('base64'), mark: '../home/vantrel2/Vantrel2.stg',
    records: [], told: ['背景の絵のしるし'], stage: '30',
  },
];

test('stored values the page cannot take are set aside, said, and the page starts', async () => {
  try {
    await seedsSetAside();
  } finally {
    await page.evaluate(() => localStorage.clear());
  }
});

async function seedsSetAside() {
  for (const seed of SEEDS) {
    await page.evaluate(async ({ settings, mark, records }) => {
      localStorage.clear();
      localStorage.setItem('vantrel2:Vantrel2.ini', settings);
      localStorage.setItem('vantrel2:picture', mark);
      const db = await new Promise((resolve, reject) => {
        const r = indexedDB.open('vantrel2');
        r.onupgradeneeded = () => r.result.createObjectStore('files');
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
      const t = db.transaction([...db.objectStoreNames], 'readwrite');
      for (const name of db.objectStoreNames) t.objectStore(name).clear();
      for (const [key, value] of records) t.objectStore('files').put(Array.isArray(value) ? new Uint8Array(value) : value, key);
      await new Promise((resolve) => { t.oncomplete = resolve; });
      db.close();
    }, seed);
    await page.reload();
    const box = await messageBox(page);
    assert.match(box.text, /^このブラウザーに残っていた次のものが壊れていたので、使わずに別の名前で取っておきました。\n/, seed.what);
    for (const t of seed.told) assert.ok(box.text.includes(t), `${seed.what}: ${t} in ${box.text}`);
    await box.ok();
    await ready();
    const s = await until(page, (s) => s.form1.Label2 === 'STAGE');
    assert.equal(s.form1.StageLabel, seed.stage, seed.what);
    assert.deepEqual(await seriesInPage(), [...readBytes('stages/Vantrel2.stg')], 'the series is the game\'s own');
    // Kept, under other names: nothing is lost, and nothing is read again.
    const kept = await page.evaluate(async () => {
      // Under the prefix, the time and the name they had.
      const aside = Object.keys(localStorage).filter((k) => k.startsWith('vantrel2:set-aside:'))
        .map((k) => [k.replace(/^vantrel2:set-aside:\d{4}-\d\d-\d\dT[\d:.]+Z:/, ''), localStorage.getItem(k)]);
      const db = await new Promise((resolve) => { const r = indexedDB.open('vantrel2'); r.onsuccess = () => resolve(r.result); });
      const get = (name) => new Promise((resolve) => {
        const r = db.transaction(name).objectStore(name).getAll();
        r.onsuccess = () => resolve(r.result);
      });
      const records = (await get('set-aside')).map((r) => [r.key, r.value instanceof Uint8Array ? [...r.value] : r.value]);
      const files = await get('files');
      db.close();
      return { aside, records, files: files.length, settings: localStorage.getItem('vantrel2:Vantrel2.ini'),
        mark: localStorage.getItem('vantrel2:picture') };
    });
    const expected = seed.stage === '1' ? [['Vantrel2.ini', seed.settings]] : [['picture', seed.mark]];
    assert.deepEqual(kept.aside, expected, seed.what);
    assert.deepEqual(kept.records.sort(), seed.records.map(([k, v]) => [k, v]).sort(), seed.what);
    assert.equal(kept.files, 0);
    // The next visit starts as any other.
    await page.reload();
    await ready();
    assert.equal(await page.locator('.messagebox').count(), 0, seed.what);
  }
}

test('files past 64 MB in all are refused and said; the rest of the pick opens', async () => {
  await visit();
  await ready();
  const files = tempFiles({ 'chain-a.mt2': readFileSync(chain('chain-a.mt2')), 'huge.bin': '', 'pad1.bin': '', 'pad2.bin': '' });
  try {
    const [, huge, pad1, pad2] = files.paths;
    truncateSync(huge, 65 * 1024 * 1024);  // over the bound alone
    truncateSync(pad1, 40 * 1024 * 1024);
    truncateSync(pad2, 40 * 1024 * 1024);  // over the bound with pad1
    await pickFiles(page, load, files.paths);
    const box = await messageBox(page);
    assert.equal(box.text, '「huge.bin」、「pad2.bin」を開けません。\n一度に開けるファイルは、合わせて 64 MB までです');
    await box.ok();
    const s = await until(page, (s) => s.form1.Label2 === 'User Stage');
    assert.equal(s.form1.cells[60], '1', 'chain-a.mt2, the first of what was taken');
    assert.deepEqual(await page.evaluate(() => window.vantrel2.module.FS.readdir('/picked').sort()),
      ['.', '..', 'chain-a.mt2', 'pad1.bin']);
  } finally {
    files.remove();
  }
});

test('a dropped file is kept under its own name only, in the folder of picked files; a name that is no file name is refused', async () => {
  await visit();
  await ready();
  const a = readFileSync(chain('chain-a.mt2')), c = readFileSync(chain('chain-c.mt2'));
  await dropFiles(page, [['../home/vantrel2/Vantrel2.stg', a], ['line\nbreak.mt2', c], ['..', c], ['folder/', c]]);
  const box = await messageBox(page);
  assert.equal(box.text, '「line?break.mt2」、「..」、「folder/」を開けません。\nファイルの名前として使えない名前です');
  await box.ok();
  const s = await until(page, (s) => s.form1.Label2 === 'User Stage');
  assert.equal(s.form1.cells[60], '1', 'the file dropped as ../home/vantrel2/Vantrel2.stg, as Vantrel2.stg');
  assert.deepEqual(await page.evaluate(() => window.vantrel2.module.FS.readdir('/picked').sort()), ['.', '..', 'Vantrel2.stg']);
  assert.deepEqual(await seriesInPage(), [...readBytes('stages/Vantrel2.stg')], 'the series is the game\'s own');
  await clickMenu(page, 'ゲーム(&G)', 'ステージを戻す(&L)');
  await seriesPlays();
});

test('a share link that comes while a box is open is opened when the box closes', async () => {
  await visit();
  await ready();
  await pickFiles(page, load, [fixture('tests/fixtures/stages/bad-digit.mt2')]);
  const box = await messageBox(page);
  await page.goto(browser.url + linkOf('chain-c.mt2'));
  assert.equal(await page.locator('.messagebox').count(), 1, 'the box stays');
  assert.equal((await state(page)).form1.Label2, 'STAGE');
  await box.ok();
  const s = await until(page, (s) => s.form1.Label2 === 'User Stage');
  assert.equal(s.form1.cells[110], '1', 'the linked stage');
});

// What the page's policy keeps out, tried in the page: each is refused, and reported as refused.
const KEPT_OUT = [
  ['an inline script', () => {
    const s = document.createElement('script');
    s.textContent = 'window.ran = true';
    document.head.append(s);
  }],
  // (from a task of the page's own: what the test's own evaluation runs, the browser allows)
  ['a script made from a string', () => setTimeout(() => {
    try {
      eval('window.ran = true');
    } catch {
      // refused
    }
  })],
  ['a script from elsewhere', () => {
    const s = document.createElement('script');
    s.src = 'http://127.0.0.1:9/x.js';
    document.head.append(s);
  }],
  ['an inline style', () => {
    const s = document.createElement('style');
    s.textContent = 'body { background: red }';
    document.head.append(s);
  }],
  ['a picture from elsewhere', () => { new Image().src = 'http://127.0.0.1:9/x.png'; }],
  ['a fetch from elsewhere', () => { fetch('http://127.0.0.1:9/x').catch(() => {}); }],
];

test('the page takes scripts, styles and everything else from its own origin only, by its header and by its own meta tag', async () => {
  const html = readFileSync(join(SITE, 'index.html'), 'utf8');
  const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(html);
  assert.ok(meta, 'index.html states the policy');
  for (const file of ['', 'main.js', 'vantrel2.wasm', 'style.css'])
    assert.equal((await fetch(browser.url + file)).headers.get('content-security-policy'), meta[1], file);
  // Served as the test server serves it, and by a server that sends no such header.
  const withoutHeader = async (route) => {
    const response = await route.fetch();
    const headers = response.headers();
    delete headers['content-security-policy'];
    await route.fulfill({ response, headers });
  };
  for (const served of ['with the header', 'without it']) {
    if (served === 'without it') await page.route('**/*', withoutHeader);
    await visit();
    await ready();
    await seriesPlays();  // the game's WebAssembly runs
    for (const [what, attempt] of KEPT_OUT) {
      await page.evaluate(() => {
        window.ran = false;
        window.refused = new Promise((resolve) => {
          document.addEventListener('securitypolicyviolation', (e) => resolve(e.effectiveDirective), { once: true });
          setTimeout(() => resolve(null), 3000);
        });
      });
      await page.evaluate(attempt);
      const result = await page.evaluate(async () => ({ directive: await window.refused, ran: window.ran }));
      assert.ok(result.directive && !result.ran, `${served}: ${what}: ${JSON.stringify(result)}`);
    }
    assert.equal(takeErrors(/Content Security Policy|127\.0\.0\.1:9/).length > 0, true);
  }
  await page.unroute('**/*', withoutHeader);
});

test('a game stopped by a fault says so and starts afresh without its link, progress kept', async () => {
  await visit();
  await ready();
  await page.evaluate(() => localStorage.setItem('vantrel2:Vantrel2.ini', btoa('739\r\n\r\n')));
  await visit(linkOf('chain-c.mt2'));
  await ready();
  await until(page, (s) => s.form1.Label2 === 'User Stage' && s.form1.StageLabel === '30');
  // The game's next call traps, as a fault in its memory would.
  await page.evaluate(() => {
    window.vantrel2.module._vt_event = () => { throw new WebAssembly.RuntimeError('memory access out of bounds'); };
  });
  await pressCell(page, 110);
  const note = page.locator('.ended');
  await note.waitFor();
  assert.equal(await note.locator('p').textContent(),
    'ゲームが止まりました (memory access out of bounds)。このブラウザーに残っている進みぐあいはそのままです。');
  assert.equal(takeErrors(/memory access out of bounds/).length, 1);
  await Promise.all([page.waitForEvent('load'),
    click(page, note.locator('button', { hasText: 'リンクなしで、はじめから遊ぶ' }))]);
  await ready();
  const s = await until(page, (s) => s.form1.Label2 === 'STAGE');
  assert.equal(s.form1.StageLabel, '30', 'the progress is kept');
  assert.equal(await page.evaluate(() => location.hash), '');
  await page.evaluate(() => localStorage.clear());
});
