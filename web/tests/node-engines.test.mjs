// The check of a lock file's "engines" against the Node.js that runs the tests
// (web/tools/node-engines.cjs, which scripts/install-deps runs before npm).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import engines from '../tools/node-engines.cjs';

const SCRIPT = fileURLToPath(new URL('../tools/node-engines.cjs', import.meta.url));
const LOCK = fileURLToPath(new URL('../package-lock.json', import.meta.url));

// A machine with a newer Node.js passes its own check: the lock file must suit Debian 12's too.
test("the web tests' packages run on Debian 12's Node.js (18.20.4)", () => {
  const lock = JSON.parse(readFileSync(LOCK, 'utf8'));
  for (const [path, pkg] of Object.entries(lock.packages)) {
    const range = pkg.engines && pkg.engines.node;
    if (path && range) assert.notEqual(engines.accepts(range, [18, 20, 4]), false, `${path}: ${range}`);
  }
});

test('ranges against a version: the forms npm packages give', () => {
  // [range, version, whether it is accepted (undefined: a form left to npm)]
  const cases = [
    ['>=18', '18.20.4', true],
    ['>=20', '18.20.4', false],
    ['>= 18', '18.0.0', true],
    ['>=18.21', '18.20.4', false],
    ['>18.20.4', '18.20.4', false],
    ['<=18.20.4', '18.20.4', true],
    ['>=18.2 <23', '22.1.0', true],
    ['>=18.2 <23', '23.0.0', false],
    ['^18 || >=20', '19.0.0', false],
    ['^18 || >=20', '18.1.0', true],
    ['^18 || >=20', '21.0.0', true],
    ['~18.19', '18.20.4', false],
    ['~18.20', '18.20.4', true],
    ['18.x', '18.20.4', true],
    ['18', '20.0.0', false],
    ['16 || 20', '18.20.4', false],
    ['latest', '18.20.4', undefined],
    ['>=16 <18 || banana', '18.20.4', undefined],
  ];
  for (const [range, version, expected] of cases) {
    assert.equal(engines.accepts(range, version.split('.').map(Number)), expected,
                 `${range} for ${version}`);
  }
});

test('a lock file with a package this Node.js cannot run is refused, naming it and its range', () => {
  const dir = mkdtempSync(join(tmpdir(), 'vantrel2-engines-'));
  try {
    const lock = (range) => {
      const file = join(dir, 'package-lock.json');
      writeFileSync(file, JSON.stringify({
        lockfileVersion: 3,
        packages: {
          '': { name: 'x', devDependencies: { 'playwright-core': '9.9.9' } },
          'node_modules/playwright-core': { version: '9.9.9', engines: { node: range } },
        },
      }));
      return file;
    };
    const major = Number(process.versions.node.split('.')[0]);
    const run = (range) => spawnSync(process.execPath, [SCRIPT, lock(range)], { encoding: 'utf8' });
    const accepted = run(`>=${major}`);
    assert.deepEqual([accepted.status, accepted.stderr], [0, '']);
    const refused = run(`>=${major + 1}`);
    assert.equal(refused.status, 1);
    assert.match(refused.stderr, new RegExp(`playwright-core 9\\.9\\.9 .* needs Node\\.js >=${major + 1}, ` +
                                  `but .* is ${process.version.replace(/\./g, '\\.')}`));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
