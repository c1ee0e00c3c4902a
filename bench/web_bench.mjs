// The npm package against the JavaScript peers, side by side in one Node
// process: ecc200's encode and encode + svg() (WebAssembly) against bwip-js's
// Data Matrix alone (bundled and minified by esbuild from bwip-js/generic, as
// a web page would load it) and zxing-wasm's writeBarcode on the input
// classes of the native benchmark, with the native ecc200::encode of the same
// bytes (from ecc200_web_corpus --time) for the 3x goal; and the bytes each
// loads, gzipped. Run it on one core (scripts/bench.sh pins it).
// Every call of a class takes its turn in each of the rounds (in a new random
// order each round); a cell is the fastest round's mean time per call.
//   node bench/web_bench.mjs PROJECT NATIVE_TIMES [--results FILE] [--rounds N]
// PROJECT: a folder where ecc200 (the tarball), bwip-js and zxing-wasm are
// installed (scripts/bench.sh makes build-web/bench-project).
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';

const [projectArgument, nativeTimes, ...rest] = process.argv.slice(2);
const project = resolve(projectArgument);
const option = (name, fallback) => (rest.includes(name) ? rest[rest.indexOf(name) + 1] : fallback);
const rounds = Number(option('--rounds', 15));
const results = option('--results');
const require = createRequire(join(project, 'package.json'));
const load = (name) => import(pathToFileURL(require.resolve(name)).href);

const ecc200 = await load('ecc200');
await ecc200.init();
// bwip-js's Data Matrix and SVG drawing alone, as a bundler leaves them.
const bwipBundle = join(project, 'bwip-datamatrix.mjs');
execFileSync('esbuild', ['--bundle', '--minify', '--format=esm', '--platform=neutral', '--log-level=warning',
  `--outfile=${bwipBundle}`], { cwd: project, input: "export { datamatrix, drawingSVG } from 'bwip-js/generic';\n" });
const bwip = await import(pathToFileURL(bwipBundle).href);
const zxing = await load('zxing-wasm/writer');
zxing.setZXingModuleOverrides({ wasmBinary: readFileSync(require.resolve('zxing-wasm/writer/zxing_writer.wasm')) });
await zxing.writeBarcode('warm up', { format: 'DataMatrix' });

const classes = readFileSync(nativeTimes, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
const latin1 = (bytes) => Buffer.from(bytes).toString('latin1');

// The calls of one input class: name -> function (sync or async).
// The package's own ecc200.wasm called straight, without its JavaScript
// (web/src/binding.cpp's ecc200_encode on bytes written once into the
// scratch room): what the WebAssembly costs alone.
const moduleCall = (() => {
  const file = join(project, 'node_modules', 'ecc200', 'ecc200.wasm');
  const exit = (status) => {
    throw new Error('exit ' + status);
  };
  const made = new WebAssembly.Instance(new WebAssembly.Module(readFileSync(file)), {
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: { proc_exit: exit },
  }).exports;
  made._initialize();
  return (bytes) => {
    const at = made.ecc200_scratch(bytes.length);
    new Uint8Array(made.memory.buffer).set(bytes, at);
    return () => made.ecc200_outcome_free(made.ecc200_encode(at, bytes.length, 0, 0, 0, 0, 0, 0));
  };
})();

function calls(bytes) {
  const text = latin1(bytes);
  return {
    module: moduleCall(bytes),
    encode: () => ecc200.encode(bytes),
    svg: () => ecc200.encode(bytes).svg({ scale: 1, quietZone: 1 }),
    bwip: () => bwip.datamatrix({ bcid: 'datamatrix', text, binarytext: true }, bwip.drawingSVG()),
    zxing: () => zxing.writeBarcode(bytes, { format: 'DataMatrix' }),
  };
}

async function mean(call, count) {
  const begin = process.hrtime.bigint();
  for (let k = 0; k < count; k++) {
    const r = call();
    if (r && typeof r.then === 'function') await r;
  }
  return Number(process.hrtime.bigint() - begin) / count;
}

// Calls for about 20 ms a round; failures (a peer that refuses the input) as null.
async function measure(all) {
  const counts = {};
  const best = {};
  for (const [name, call] of Object.entries(all)) {
    try {
      // 200 ms untimed first: a WebAssembly engine compiles its optimised
      // code in the background, which on one core takes a while to land.
      for (const end = performance.now() + 200; performance.now() < end; ) await mean(call, 1);
      let n = 1;
      while ((await mean(call, n)) * n < 2e7 && n < 1 << 20) n *= 2;
      counts[name] = n;
      best[name] = Infinity;
    } catch {
      best[name] = null;
    }
  }
  for (let round = 0; round < rounds; round++) {
    const names = Object.keys(counts).sort(() => Math.random() - 0.5);
    for (const name of names) best[name] = Math.min(best[name], await mean(all[name], counts[name]));
  }
  return best;
}

const micro = (ns) => (ns === null ? '–' : ns < 1e4 ? `${(ns / 1e3).toFixed(2)} µs` : `${(ns / 1e3).toFixed(0)} µs`);
const ratio = (theirs, ours) => (theirs === null ? '–' : `${(theirs / ours).toFixed(0)}×`);
const rows = [];
for (const c of classes) {
  const bytes = Uint8Array.from(Buffer.from(c.data, 'hex'));
  const t = await measure(calls(bytes));
  const toNative = (ns) => `${(ns / c.nanoseconds).toFixed(1)}×`;
  rows.push(`| ${c.name} | ${micro(c.nanoseconds)} | ${micro(t.module)} | ${toNative(t.module)} | ` +
    `${micro(t.encode)} | ${toNative(t.encode)} | ` +
    `${micro(t.svg)} | ${micro(t.bwip)} | ${ratio(t.bwip, t.svg)} | ${micro(t.zxing)} | ${ratio(t.zxing, t.svg)} |`);
  console.error(rows.at(-1));
}

const gz = (path) => gzipSync(readFileSync(path), { level: 9 }).length;
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const pkg = join(project, 'node_modules', 'ecc200');
const separate = gz(join(pkg, 'ecc200.wasm')) + gz(join(pkg, 'wasm.mjs'));
const inlined = gz(join(pkg, 'index.mjs'));
const zxingWasm = require.resolve('zxing-wasm/writer/zxing_writer.wasm');
const versionOf = (name) => JSON.parse(readFileSync(join(project, 'node_modules', name, 'package.json'), 'utf8')).version;
const versions = ['bwip-js', 'zxing-wasm'].map((n) => `${n} ${versionOf(n)}`).join(', ');

const section = `<!-- web benchmark: begin -->
## JavaScript (WebAssembly)

The npm package (\`make web\`) in Node ${process.version} against ${versions}, side by side in one process
(\`bench/web_bench.mjs\`, on one core): the fastest of ${rounds} rounds of each call's mean time, the calls of a class
taking turns in a new random order each round. *native* is \`ecc200::encode\` of the same bytes in C++
(\`ecc200_web_corpus --time\`); *module* is the package's \`ecc200.wasm\` called straight, its JavaScript left out;
*encode* and *encode + svg()* are the package's calls (SVG at one pixel a module);
bwip-js's \`datamatrix\` with \`drawingSVG\` (its \`toSVG\`, from its Data Matrix alone bundled by esbuild) and
zxing-wasm's \`writeBarcode\` (which returns an SVG among others) of the same data. Goals: *encode* within 3× of native;
*encode + svg()* at least 20× faster than each peer.

| input | native | module | ÷ native | encode | ÷ native | encode + svg() | bwip-js toSVG | ratio | zxing-wasm writeBarcode | ratio |
|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|
${rows.join('\n')}

| loaded, gzipped (level 9) | bytes | goal |
|---|---:|---:|
| ecc200, separate \`.wasm\` + \`wasm.mjs\` | ${kb(separate)} | 48 KB |
| ecc200, the inlined entry \`index.mjs\` | ${kb(inlined)} | 72 KB |
| bwip-js, its Data Matrix and SVG drawing alone (esbuild, minified) | ${kb(gz(bwipBundle))} | |
| zxing-wasm's writer module (\`zxing_writer.wasm\`) | ${kb(gz(zxingWasm))} | |
<!-- web benchmark: end -->
`;
console.log(section);
if (results) {
  let text = existsSync(results) ? readFileSync(results, 'utf8') : '';
  const begin = text.indexOf('<!-- web benchmark: begin -->');
  const end = text.indexOf('<!-- web benchmark: end -->');
  if (begin >= 0 && end > begin) text = text.slice(0, begin) + section + text.slice(end + '<!-- web benchmark: end -->\n'.length);
  else text += '\n' + section;
  writeFileSync(results, text);
}
