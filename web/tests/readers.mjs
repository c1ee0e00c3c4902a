// The independent readers of the package's tests: zxing-wasm in this
// process (its module's bytes handed over, so that it fetches nothing) and
// zxing-cpp's ZXingReader on a file; vector files rasterised first by
// rsvg-convert (SVG), pdftoppm (PDF) and Ghostscript (EPS).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { readBarcodes, setZXingModuleOverrides } from 'zxing-wasm/reader';

const require = createRequire(import.meta.url);
setZXingModuleOverrides({ wasmBinary: readFileSync(require.resolve('zxing-wasm/reader/zxing_reader.wasm')) });
const scratch = mkdtempSync(join(tmpdir(), 'ecc200-web-'));
let files = 0;

// Every symbol zxing-wasm finds in a PNG (or other image file's bytes).
export async function readWithZxingWasm(png) {
  const results = await readBarcodes(png, { formats: ['DataMatrix'], tryHarder: true, maxNumberOfSymbols: 4 });
  return results.map((r) => ({ bytes: Buffer.from(r.bytes), text: r.text, identifier: r.symbologyIdentifier, result: r }));
}

// zxing-cpp's ZXingReader on a PNG file: the bytes of the first symbol, or null.
export function readWithZxingReader(pngOrPath) {
  let path = pngOrPath;
  if (typeof pngOrPath !== 'string') {
    path = join(scratch, `image-${files++}.png`);
    writeFileSync(path, pngOrPath);
  }
  const out = execFileSync('ZXingReader', ['-format', 'DataMatrix', path], { encoding: 'utf8' });
  const bytes = /^Bytes:\s*(.*)$/m.exec(out);
  return bytes ? Buffer.from(bytes[1].trim().split(/\s+/).filter(Boolean).map((h) => parseInt(h, 16))) : null;
}

// A vector file as a PNG, at `dpi`, on white.
export function rasterise(kind, file, dpi = 600) {
  const input = join(scratch, `vector-${files++}.${kind}`);
  writeFileSync(input, file);
  const output = input + '.png';
  if (kind === 'svg') execFileSync('rsvg-convert', ['-b', 'white', '--dpi-x', String(dpi), '--dpi-y', String(dpi), '-o', output, input]);
  else if (kind === 'pdf') execFileSync('pdftoppm', ['-png', '-r', String(dpi), '-singlefile', input, output.slice(0, -4)]);
  else execFileSync('gs', ['-q', '-dSAFER', '-dBATCH', '-dNOPAUSE', '-dEPSCrop', '-sDEVICE=pnggray', `-r${dpi}`, `-sOutputFile=${output}`, input]);
  return readFileSync(output);
}
