// The browser version's start-up and size: the first frame of the page from a local server in
// headless Chromium (each run with an empty cache), the same on a phone's profile (360 x 640 with
// touch at device scale 3, the CPU slowed 4 times through the DevTools protocol, cold: a new
// profile, and warm: the page opened again in it, its service worker and cache in place), and the
// compressed size of every file in the site and of what a phone's load fetches.
// Usage: node web/bench/bench.mjs [--runs N] [--site DIR] [--json]
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { tmpdir } from 'node:os';
import { constants, brotliCompressSync, gzipSync } from 'node:zlib';
import { cpus, loadavg } from 'node:os';
import { chromium } from 'playwright-core';
import { SITE, findChromium } from '../tests/harness.mjs';
import { serve } from '../server.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const runs = Number(option('--runs', 10));
const site = option('--site', SITE);

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const p = join(dir, name);
    return statSync(p).isDirectory() ? files(p) : [p];
  });
}

function sizes() {
  const rows = files(site).map((p) => {
    const data = readFileSync(p);
    return {
      file: relative(site, p),
      raw: data.length,
      gzip: gzipSync(data, { level: 9 }).length,
      brotli: brotliCompressSync(data, {
        params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: data.length },
      }).length,
    };
  });
  rows.sort((a, b) => b.raw - a.raw);
  const total = (key) => rows.reduce((n, r) => n + r[key], 0);
  return { rows, total: { raw: total('raw'), gzip: total('gzip'), brotli: total('brotli') } };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// The marks the page sets on the way to its first frame, from the start of the navigation.
const marks = (page) => page.evaluate(() => {
  const nav = performance.getEntriesByType('navigation')[0];
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  const wasm = performance.getEntriesByType('resource').find((r) => r.name.endsWith('.wasm'));
  const at = (name) => {
    const m = performance.getEntriesByName(`vantrel2-${name}`)[0];
    return m ? m.startTime : null;
  };
  return {
    module: at('module'), pictures: at('pictures'), started: at('started'),
    firstFrame: window.vantrel2.firstFrame,
    firstContentfulPaint: paint ? paint.startTime : null,
    domContentLoaded: nav.domContentLoadedEventEnd,
    wasmLoaded: wasm ? wasm.responseEnd : null,
  };
});
const firstFrameOf = (page) => page.waitForFunction(() => window.vantrel2 && window.vantrel2.firstFrame !== undefined,
  undefined, { timeout: 60000 });

const FLAGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid?.() === 0) FLAGS.push('--no-sandbox');

// A phone's loads: each in a new profile (cold), then once more in it (warm: the browser's cache
// and the page's service worker, which now serves every file from its own cache).
async function phoneFrames() {
  const { server, url } = await serve(site, 0);
  const cold = [], warm = [], fetched = [];
  try {
    for (let i = 0; i <= runs; ++i) {
      const profile = mkdtempSync(join(tmpdir(), 'vantrel2-bench-'));
      const context = await chromium.launchPersistentContext(profile, {
        executablePath: findChromium(), headless: true, args: FLAGS, serviceWorkers: 'allow',
        viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
      });
      try {
        const page = context.pages()[0] || (await context.newPage());
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
        const loaded = [];
        const listen = (r) => loaded.push(r.url());
        page.on('requestfinished', (r) => listen(r));
        await page.goto(url);
        await firstFrameOf(page);
        const c = await marks(page);
        page.off('requestfinished', listen);
        // The worker has kept every file before the page is opened again.
        await page.evaluate(async () => {
          const r = await navigator.serviceWorker.ready;
          while (!navigator.serviceWorker.controller) await new Promise((ok) => setTimeout(ok, 20));
          return !!r.active;
        });
        await page.goto(url);
        await firstFrameOf(page);
        const w = await marks(page);
        if (i > 0) {  // the first run warms the machine, not the page
          cold.push(c);
          warm.push(w);
        }
        if (i === 1) fetched.push(...new Set(loaded));
      } finally {
        await context.close();
        rmSync(profile, { recursive: true, force: true });
      }
    }
  } finally {
    server.close();
  }
  // What the cold load fetched, each file compressed as a server sending it compressed sends it.
  const files = fetched.map((u) => new URL(u).pathname.replace(/^\/+/, '') || 'index.html')
    .map((f) => join(site, f)).filter((p) => existsSync(p) && statSync(p).isFile());
  const compressed = files.map((p) => {
    const data = readFileSync(p);
    return { raw: data.length, gzip: gzipSync(data, { level: 9 }).length };
  });
  const sum = (key) => compressed.reduce((n, r) => n + r[key], 0);
  return { cold: summary(cold), warm: summary(warm), loaded: { files: files.length, raw: sum('raw'), gzip: sum('gzip') } };
}

function summary(results) {
  const of = (key) => results.map((r) => r[key]).filter((x) => x !== null);
  return {
    runs: results.length,
    firstFrame: { median: median(of('firstFrame')), max: Math.max(...of('firstFrame')) },
    firstContentfulPaint: median(of('firstContentfulPaint')),
    domContentLoaded: median(of('domContentLoaded')),
    module: median(of('module')),
    pictures: median(of('pictures')),
    started: median(of('started')),
    wasmLoaded: median(of('wasmLoaded')),
  };
}

async function firstFrames() {
  const { server, url } = await serve(site, 0);
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: FLAGS });
  const results = [];
  try {
    for (let i = 0; i <= runs; ++i) {
      const context = await browser.newContext({ viewport: { width: 1200, height: 720 } });
      const page = await context.newPage();
      await page.goto(url);
      await firstFrameOf(page);
      const t = await marks(page);
      await context.close();
      if (i > 0) results.push(t);  // the first run warms the browser itself, not the page
    }
  } finally {
    await browser.close();
    server.close();
  }
  return summary(results);
}

const size = sizes();
const start = await firstFrames();
const phone = await phoneFrames();
const machine = { cpus: cpus().length, model: cpus()[0]?.model, load: loadavg().map((l) => l.toFixed(2)) };
if (args.includes('--json')) {
  console.log(JSON.stringify({ machine, start, phone, size }, null, 2));
} else {
  const kib = (n) => (n / 1024).toFixed(1);
  const ms = (n) => (Number.isFinite(n) ? n.toFixed(0) : '–');
  console.log(`Machine: ${machine.cpus} CPUs (${machine.model}), load average ${machine.load.join(' ')}`);
  console.log(`\n### First frame (${start.runs} page loads, empty cache each, local server)\n`);
  console.log('| measure | median ms | goal |');
  console.log('|---|---|---|');
  console.log(`| first frame (board drawn and painted) | ${ms(start.firstFrame.median)} (max ${ms(start.firstFrame.max)}) | under 1000 |`);
  console.log(`| first contentful paint | ${ms(start.firstContentfulPaint)} | |`);
  console.log(`| DOMContentLoaded | ${ms(start.domContentLoaded)} | |`);
  console.log(`| WebAssembly fetched | ${ms(start.wasmLoaded)} | |`);
  console.log(`| WebAssembly compiled and started | ${ms(start.module)} | |`);
  console.log(`| pictures, fonts and saved files in place | ${ms(start.pictures)} | |`);
  console.log(`| the game started (Form_Load) and drawn | ${ms(start.started)} | |`);
  console.log(`\n### First frame on a phone (${phone.cold.runs} new profiles: 360 x 640, touch, device scale 3, CPU slowed 4x)\n`);
  console.log('| measure | cold median ms | warm median ms | goal |');
  console.log('|---|---|---|---|');
  const row = (name, key, goal = '') => console.log(`| ${name} | ${ms(phone.cold[key])} | ${ms(phone.warm[key])} | ${goal} |`);
  console.log(`| first frame (board drawn and painted) | ${ms(phone.cold.firstFrame.median)} (max ${ms(phone.cold.firstFrame.max)}) | ${ms(phone.warm.firstFrame.median)} (max ${ms(phone.warm.firstFrame.max)}) | cold under 2000, warm under 1000 |`);
  row('first contentful paint', 'firstContentfulPaint');
  row('DOMContentLoaded', 'domContentLoaded');
  row('WebAssembly fetched', 'wasmLoaded');
  row('WebAssembly compiled and started', 'module');
  row('pictures, fonts and saved files in place', 'pictures');
  row('the game started (Form_Load) and drawn', 'started');
  const l = phone.loaded;
  console.log(`\nThe cold load fetched ${l.files} files: ${kib(l.raw)} KiB, ${kib(l.gzip)} KiB gzip -9 (goal under 2048 KiB: ${l.gzip < 2048 * 1024 ? 'met' : 'NOT MET'})`);
  console.log('\n### Size of what the page loads\n');
  console.log('| file | bytes KiB | gzip -9 KiB | brotli 11 KiB |');
  console.log('|---|---|---|---|');
  for (const r of size.rows) console.log(`| ${r.file} | ${kib(r.raw)} | ${kib(r.gzip)} | ${kib(r.brotli)} |`);
  const t = size.total;
  console.log(`| **all of it** | ${kib(t.raw)} | ${kib(t.gzip)} | ${kib(t.brotli)} |`);
  console.log(`\nGoal: under 2048 KiB compressed: ${t.gzip < 2048 * 1024 ? 'met' : 'NOT MET'} (gzip), ${t.brotli < 2048 * 1024 ? 'met' : 'NOT MET'} (brotli)`);
}
