// Assembles the npm package `ecc200` from the built module and web/js/, and
// the demo page beside it:
//   node web/scripts/pack.mjs WASM VERSION OUT
// writes OUT/package/ (index.mjs and index.cjs with the module inlined;
// wasm.mjs and wasm.cjs loading ecc200.wasm beside them; ecc200.global.js
// for a <script> tag; the TypeScript types; package.json, README.md,
// LICENSE) and OUT/demo/ (index.html and the script it loads). The inlined
// module is deflated by zopfli and written in base64 (base64 of the module
// itself would gzip to a third more), inflated by the platform's own
// DecompressionStream in init(); every entry is minified by esbuild. Both
// tools are Debian's (scripts/packages/web.txt). `npm pack` of OUT/package
// then gives OUT/ecc200-VERSION.tgz.
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const [wasmPath, version, out] = process.argv.slice(2);
if (!wasmPath || !version || !out) {
  console.error('usage: node pack.mjs WASM VERSION OUT');
  process.exit(2);
}
const web = join(dirname(fileURLToPath(import.meta.url)), '..');
const root = join(web, '..');
const body = readFileSync(join(web, 'js', 'ecc200.js'), 'utf8');
const names = ['init', 'encode', 'encodeStructuredAppend', 'Ecc200Error', 'version'];
const head = `/*! ecc200 ${version}: Data Matrix ECC 200 symbols (Apache-2.0). Generated from web/js/ecc200.js. */\n`;
const versionLine = `const version = ${JSON.stringify(version)};\n`;

const deflated = execFileSync('zopfli', ['--zlib', '-c', wasmPath], { maxBuffer: 1 << 26 });
const inlined = `const wasmDeflated = ${JSON.stringify(deflated.toString('base64'))};
function wasmSource() {
  const text = atob(wasmDeflated);
  const bytes = new Uint8Array(text.length);
  for (let k = 0; k < text.length; k++) bytes[k] = text.charCodeAt(k);
  const inflated = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
  return new Response(inflated).arrayBuffer();
}
`;
const besideEsm = `async function wasmSource() {
  const url = new URL('./ecc200.wasm', import.meta.url);
  if (url.protocol === 'file:' && typeof process === 'object' && process.versions && process.versions.node) {
    const { readFile } = await import('node:fs/promises');
    return readFile(url);
  }
  return fetch(url);
}
`;
const besideCjs = `function wasmSource() {
  return require('node:fs').readFileSync(require('node:path').join(__dirname, 'ecc200.wasm'));
}
`;
// esbuild's minifier: an ES module's top level renamed too, a script's kept
// (its `ecc200` is the page's global).
const minified = (code, format) =>
  execFileSync('esbuild', ['--minify', '--log-level=warning', ...(format ? [`--format=${format}`] : [])], {
    input: code,
    maxBuffer: 1 << 26,
  }).toString();
const esm = (source) => minified(head + versionLine + source + body + `\nexport { ${names.join(', ')} };\n`, 'esm');
const cjs = (source) =>
  minified(head + "'use strict';\n" + versionLine + source + body + `\nmodule.exports = { ${names.join(', ')} };\n`);
const script = minified(
  head + 'var ecc200 = (function () {\n' + versionLine + inlined + body + `\nreturn { ${names.join(', ')} };\n})();\n`,
);

const pkg = join(out, 'package');
rmSync(pkg, { recursive: true, force: true });
mkdirSync(pkg, { recursive: true });
writeFileSync(join(pkg, 'index.mjs'), esm(inlined));
writeFileSync(join(pkg, 'index.cjs'), cjs(inlined));
writeFileSync(join(pkg, 'wasm.mjs'), esm(besideEsm));
writeFileSync(join(pkg, 'wasm.cjs'), cjs(besideCjs));
writeFileSync(join(pkg, 'ecc200.global.js'), script);
copyFileSync(wasmPath, join(pkg, 'ecc200.wasm'));
const types = readFileSync(join(web, 'js', 'index.d.ts'), 'utf8');
for (const name of ['index.d.ts', 'index.d.cts', 'wasm.d.ts', 'wasm.d.cts']) writeFileSync(join(pkg, name), types);
copyFileSync(join(root, 'LICENSES', 'Apache-2.0.txt'), join(pkg, 'LICENSE'));
copyFileSync(join(web, 'js', 'README.md'), join(pkg, 'README.md'));
const entry = (name) => ({
  import: { types: `./${name}.d.ts`, default: `./${name}.mjs` },
  require: { types: `./${name}.d.cts`, default: `./${name}.cjs` },
});
const manifest = {
  name: 'ecc200',
  version,
  description: 'Data Matrix ECC 200 symbols (ISO/IEC 16022, ISO/IEC 21471) as SVG, PNG and PDF, from WebAssembly',
  license: 'Apache-2.0',
  keywords: ['datamatrix', 'data matrix', 'ecc200', 'barcode', 'gs1', '2d', 'svg', 'png', 'wasm'],
  type: 'module',
  main: './index.cjs',
  module: './index.mjs',
  types: './index.d.ts',
  exports: {
    '.': entry('index'),
    './wasm': entry('wasm'),
    './ecc200.wasm': './ecc200.wasm',
    './ecc200.global.js': './ecc200.global.js',
    './package.json': './package.json',
  },
  sideEffects: false,
  engines: { node: '>=18' },
};
writeFileSync(join(pkg, 'package.json'), JSON.stringify(manifest, null, 2) + '\n');

const demo = join(out, 'demo');
rmSync(demo, { recursive: true, force: true });
mkdirSync(demo, { recursive: true });
copyFileSync(join(web, 'demo', 'index.html'), join(demo, 'index.html'));
writeFileSync(join(demo, 'ecc200.global.js'), script);
