// Minifies the page's scripts for the site: node minify.cjs IN OUT (Debian's node-terser, found via NODE_PATH).
// Names inside functions are shortened; globals and property names stay, so the page and the wasm still meet.
'use strict';
const fs = require('fs');
const { minify } = require('terser');
const [input, output] = process.argv.slice(2);
minify(fs.readFileSync(input, 'utf8'), { ecma: 2020, compress: { passes: 2 }, mangle: true, format: { comments: false } })
  .then((r) => fs.writeFileSync(output, r.code))
  .catch((e) => { console.error('minify: ' + input + ': ' + e.message); process.exit(1); });
