// A small static server for the built page, on this machine only (127.0.0.1).
// Usage: node web/server.mjs [DIR] [--port N]   (port 0: any free port; the URL is printed)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.png': 'image/png', '.woff2': 'font/woff2',
  '.json': 'application/json', '.hlp': 'text/html; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

// The port of the page's address (web/page-address), where the page is served unless told
// otherwise.
async function addressPort() {
  const here = new URL('.', import.meta.url);
  const address = (await readFile(new URL('page-address', here), 'utf8')).trim();
  return Number(new URL(address).port) || 80;
}

// The page's Content-Security-Policy, stated in its index.html, which every answer carries as
// a header too.
export async function pagePolicy(base) {
  const html = await readFile(join(base, 'index.html'), 'utf8');
  const m = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(html);
  if (!m) throw new Error(`${join(base, 'index.html')} states no Content-Security-Policy`);
  return m[1];
}

export async function serve(root, port) {
  if (port === undefined) port = await addressPort();
  const base = resolve(root);
  const policy = await pagePolicy(base);
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://localhost');
      let path = normalize(join(base, decodeURIComponent(url.pathname)));
      if (path !== base && !path.startsWith(base + sep)) throw new Error('outside');
      if ((await stat(path)).isDirectory()) path = join(path, 'index.html');
      const body = await readFile(path);
      res.writeHead(200, {
        'Content-Type': TYPES[extname(path)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'Content-Security-Policy': policy,
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end('not found\n');
    }
  });
  return new Promise((resolveListen, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port: actual } = server.address();
      resolveListen({ server, url: `http://localhost:${actual}/` });
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  let port, dir = null;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port') port = Number(args[++i]);
    else dir = args[i];
  }
  if (!dir || (port !== undefined && Number.isNaN(port))) {
    console.error('usage: node web/server.mjs DIR [--port N]');
    process.exit(2);
  }
  const { url } = await serve(dir, port);
  console.log(`serving ${resolve(dir)} at ${url}`);
}
