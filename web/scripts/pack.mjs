// Assembles the npm package `ecc200` from the built module and web/js/, and
// the demo page beside it:
//   node web/scripts/pack.mjs WASM VERSION OUT
// writes OUT/package/ (index.mjs and index.cjs with the module inlined as
// base64; wasm.mjs and wasm.cjs loading ecc200.wasm beside them;
// ecc200.global.js for a <script> tag; the TypeScript types; package.json,
// README.md, LICENSE) and OUT/demo/ (index.html and the script it loads).
// `npm pack` of OUT/package then gives OUT/ecc200-VERSION.tgz.
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [wasmPath, version, out] = process.argv.slice(2);
if (!wasmPath || !version || !out) {
  console.error('usage: node pack.mjs WASM VERSION OUT');
  process.exit(2);
}
const web = join(dirname(fileURLToPath(import.meta.url)), '..');
const root = join(web, '..');
const body = readFileSync(join(web, 'js', 'ecc200.js'), 'utf8');
const wasm = readFileSync(wasmPath);
const names = ['init', 'encode', 'encodeStructuredAppend', 'Ecc200Error', 'version'];
const head = `// ecc200 ${version}: Data Matrix ECC 200 symbols (Apache-2.0). Generated from web/js/ecc200.js.\n`;
const versionLine = `const version = ${JSON.stringify(version)};\n`;

const inlined = `const wasmBase64 = ${JSON.stringify(wasm.toString('base64'))};
function wasmSource() {
  const text = atob(wasmBase64);
  const bytes = new Uint8Array(text.length);
  for (let k = 0; k < text.length; k++) bytes[k] = text.charCodeAt(k);
  return bytes;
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
const esm = (source) => head + versionLine + source + body + `\nexport { ${names.join(', ')} };\n`;
const cjs = (source) =>
  head + "'use strict';\n" + versionLine + source + body + `\nmodule.exports = { ${names.join(', ')} };\n`;
const script =
  head +
  'var ecc200 = (function () {\n' +
  versionLine +
  inlined +
  body +
  `\nreturn { ${names.join(', ')} };\n})();\n`;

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
