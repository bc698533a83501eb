// Checks the Node.js that runs this against the "engines" of every package in a lock file
// (web/package-lock.json), and says which package needs what when one does not accept it.
// Usage: node web/tools/node-engines.cjs web/package-lock.json
// Ranges made of comparators (">=18", ">=18.2 <23", "^18 || >=20", "18.x") are read here; a range
// of another form is left to npm's own engine check. Plain CommonJS, so that an old Node.js
// still runs it and reports itself.
'use strict';
const fs = require('fs');

const parse = (v) => {
  const p = v.split('.');
  return [0, 1, 2].map((i) => (p[i] === undefined || /^[x*]$/i.test(p[i]) ? 0 : Number(p[i])));
};
const compare = (a, b) => {
  for (let i = 0; i < 3; i++) if (a[i] !== b[i]) return a[i] - b[i];
  return 0;
};

// Whether the version `have` ([major, minor, patch]) meets one comparator; undefined for a form
// not read here.
function meets(comparator, have) {
  const m = /^(>=|<=|>|<|=|\^|~)?v?(\d+(?:\.(?:\d+|[x*]))?(?:\.(?:\d+|[x*]))?)$/i.exec(comparator);
  if (!m) return undefined;
  const op = m[1] || '=';
  const want = parse(m[2]);
  const given = m[2].split('.').filter((p) => /^\d+$/.test(p)).length;  // 18.x gives 1
  const c = compare(have, want);
  switch (op) {
    case '>=': return c >= 0;
    case '>': return c > 0;
    case '<=': return c <= 0;
    case '<': return c < 0;
    case '^': return c >= 0 && have[0] === want[0];
    case '~': return c >= 0 && have[0] === want[0] && (given < 2 || have[1] === want[1]);
    default: return want.slice(0, given).every((n, i) => have[i] === n);
  }
}

// Whether the version `have` is in the range: true, false, or undefined when the range holds a
// form not read here.
function accepts(range, have) {
  let unread = false;
  for (const alternative of range.split('||')) {
    // ">= 18" is written with a space at times.
    const comparators = alternative.trim().replace(/([<>=^~])\s+/g, '$1').split(/\s+/).filter(Boolean);
    const results = comparators.map((c) => meets(c, have));
    if (results.includes(undefined)) unread = true;
    else if (results.every(Boolean)) return true;
  }
  return unread ? undefined : false;
}

module.exports = { accepts };

if (require.main === module) {
  const lockFile = process.argv[2];
  const lock = JSON.parse(fs.readFileSync(lockFile, 'utf8'));
  const have = process.versions.node.split('.').map(Number);
  let refused = 0;
  for (const [path, pkg] of Object.entries(lock.packages || {})) {
    const range = pkg.engines && pkg.engines.node;
    if (!path || !range || accepts(range, have) !== false) continue;
    const name = path.replace(/^.*node_modules\//, '');
    console.error(`${name} ${pkg.version} (${lockFile}) needs Node.js ${range}, ` +
                  `but ${process.execPath} is ${process.version}.`);
    refused++;
  }
  if (refused) {
    console.error('Pin a release in web/package.json whose "engines" accept this Node.js (Debian ' +
                  '12 gives 18.x) and update web/package-lock.json with npm install, or put a ' +
                  'Node.js that the range accepts first on PATH.');
    process.exit(1);
  }
}
