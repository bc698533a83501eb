// The browser version's start-up and size: the first frame of the page from a local server in
// headless Chromium (each run with an empty cache), and the compressed size of everything the
// page loads. Usage: node web/bench/bench.mjs [--runs N] [--site DIR] [--json]
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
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

async function firstFrames() {
  const { server, url } = await serve(site, 0);
  const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: flags });
  const results = [];
  try {
    for (let i = 0; i <= runs; ++i) {
      const context = await browser.newContext({ viewport: { width: 1200, height: 720 } });
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => window.vantrel2 && window.vantrel2.firstFrame !== undefined);
      const t = await page.evaluate(() => {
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
      await context.close();
      if (i > 0) results.push(t);  // the first run warms the browser itself, not the page
    }
  } finally {
    await browser.close();
    server.close();
  }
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

const size = sizes();
const start = await firstFrames();
const machine = { cpus: cpus().length, model: cpus()[0]?.model, load: loadavg().map((l) => l.toFixed(2)) };
if (args.includes('--json')) {
  console.log(JSON.stringify({ machine, start, size }, null, 2));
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
  console.log('\n### Size of what the page loads\n');
  console.log('| file | bytes KiB | gzip -9 KiB | brotli 11 KiB |');
  console.log('|---|---|---|---|');
  for (const r of size.rows) console.log(`| ${r.file} | ${kib(r.raw)} | ${kib(r.gzip)} | ${kib(r.brotli)} |`);
  const t = size.total;
  console.log(`| **all of it** | ${kib(t.raw)} | ${kib(t.gzip)} | ${kib(t.brotli)} |`);
  console.log(`\nGoal: under 2048 KiB compressed: ${t.gzip < 2048 * 1024 ? 'met' : 'NOT MET'} (gzip), ${t.brotli < 2048 * 1024 ? 'met' : 'NOT MET'} (brotli)`);
}
