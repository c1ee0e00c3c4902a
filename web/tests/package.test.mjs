// The npm package as installed from its tarball: every option, text and
// bytes, every output format and layout, every error; each symbol read back
// by zxing-wasm and (its PNGs) by zxing-cpp's ZXingReader to exactly the
// data that went in.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { inflateSync } from 'node:zlib';
import { before, test } from 'node:test';
import * as ecc200 from 'ecc200';
import { rasterise, readWithZxingReader, readWithZxingWasm } from './readers.mjs';

const require = createRequire(import.meta.url);
const { encode, encodeStructuredAppend, init, Ecc200Error } = ecc200;
const GS = '\x1d';

before(async () => {
  await Promise.all([init(), init()]);
  await init(); // again: harmless
});

const bytes = (text) => Buffer.from(text, 'latin1');
const every = Uint8Array.from({ length: 256 }, (_, k) => k);
const industry144 = '1'.repeat(3116);

// name, data, options, the bytes a reader gives back (default: the data's).
const cases = [
  ['text ASCII', 'Hello, world', {}],
  ['bytes, every value', every, {}, Buffer.from(every)],
  ['text with ECI 26 is UTF-8', 'Grüße, 東京 🙂', { eci: 26 }, Buffer.from('Grüße, 東京 🙂')],
  ['shape rectangle', 'SN12345678', { shape: 'rectangle' }],
  ['shape rect', 'SN12345678', { shape: 'rect' }],
  ['shape any', 'SN12345678', { shape: 'any' }],
  ['DMRE', 'LOT 4711 EXP 2026', { size: '8x64', dmre: true }],
  ['size as text', 'ABC123', { size: '16x48' }],
  ['size as a pair', 'ABC123', { size: [16, 48] }],
  ['minimum size as rows and cols', 'ABC', { minSize: { rows: 18, cols: 18 } }],
  ...['standard', 'optimal', 'ascii', 'c40', 'text', 'x12', 'edifact', 'base256'].map((e) => [
    `encodation ${e}`,
    'ABC123 DEF*456>GHI',
    { encodation: e },
  ]),
  ['GS1 bracketed', '[01]09506000134352[17]201225[10]ABC123[21]12345', { gs1: true },
    bytes(`010950600013435217201225` + `10ABC123${GS}2112345`)],
  ['GS1 without validation', '[99]X[7777]NEW', { gs1: true, gs1Validation: false }, bytes(`99X${GS}7777NEW`)],
  ['ECI 3', bytes('caf\xe9'), { eci: 3 }, bytes('caf\xe9')],
  ['tilde escapes', 'A~066C', { tildeEscapes: true }, bytes('ABC')],
  ['macros', `[)>\x1e05${GS}ABC\x1e\x04`, { macros: true }],
  ['no macros', `[)>\x1e05${GS}ABC\x1e\x04`, { macros: false }],
  ['144 x 144, industry order', industry144, { dm144Order: 'industry' }],
  ['GS1 with the GS separator', '[01]09506000134352[10]ABC[21]123', { gs1: true, gsSeparator: true },
    bytes(`0109506000134352` + `10ABC${GS}21123`)],
  ['GS1 Digital Link', 'https://id.gs1.org/01/09506000134352/10/ABC123?17=201225', { gs1DigitalLink: true }],
  ['HIBC', 'A123BJC5D6E71/$$52001510X3', { hibc: true }, bytes('+A123BJC5D6E71/$$52001510X3C')],
];

for (const [name, data, options, expected] of cases) {
  test(`encode: ${name}`, async () => {
    const symbol = encode(data, options);
    const want = expected ?? Buffer.from(typeof data === 'string' ? Buffer.from(data) : data);
    assert.equal(symbol.modules.length, symbol.rows * symbol.cols);
    const png = symbol.png({ scale: 3 });
    const [read] = await readWithZxingWasm(png);
    assert.ok(read, 'zxing-wasm read nothing');
    assert.deepEqual(read.bytes, want);
    assert.deepEqual(readWithZxingReader(png), want);
  });
}

test('options reach the symbol', () => {
  assert.deepEqual([encode('ABC123', { size: '16x48' }).rows, encode('ABC123', { size: '16x48' }).cols], [16, 48]);
  assert.ok(encode('LOT 4711', { size: '8x64', dmre: true }).dmre);
  assert.ok(encode('ABC', { minSize: '18x18' }).rows >= 18);
  assert.deepEqual(encode('AB', { encodation: 'base256' }).segments.map((s) => s.scheme), ['base256']);
  const rp = encode('PROGRAM', { readerProgramming: true });
  assert.equal(rp.codewords[0], 234);
  assert.equal(encode('[01]09506000134352', { gs1: true }).codewords[0], 232);
  const s = encode('Hello, world');
  assert.equal(s.dark(s.rows - 1, 0), true);
  assert.deepEqual(s.regions, { rows: 1, cols: 1 });
  assert.ok(s.usedDataCodewords <= s.dataCodewords && s.blocks >= 1);
});

test('reader programming reads back as such', async () => {
  const [read] = await readWithZxingWasm(encode('PROGRAM', { readerProgramming: true }).png({ scale: 3 }));
  assert.equal(read.result.readerInit, true);
  assert.equal(read.text, 'PROGRAM');
});

const layouts = [
  ['millimetres at 300 dpi (defaults)', {}],
  ['millimetres at 600 dpi', { moduleSize: 0.5, marginX: 2, marginY: 3, dpi: 600 }],
  ['whole pixels', { scale: 5, quietZone: 4 }],
  ['colours with alpha', { scale: 4, foreground: '1a237e', background: '#ffffff00' }],
  ['rotation 90', { scale: 3, rotation: 90 }],
  ['rotation 180', { scale: 3, rotation: 180 }],
  ['rotation 270', { scale: 3, rotation: 270 }],
  ['printer units in whole dots', { moduleSize: '13mil', marginX: '1mm', marginY: '0.04in', dpi: '12dpmm' }],
  ['the KZPB7 pixel rule', { moduleSize: 0.3, marginX: 1, marginY: 1, dpi: 203, pixelRule: 'kzpb7' }],
  ['ink spread', { moduleSize: 0.5, marginX: 1, marginY: 1, dpi: 600, inkSpread: 0.15 }],
  ['8-bit grey', { scale: 3, depth: 8 }],
  ['8-bit palette, turned', { scale: 3, depth: 8, foreground: '1a237e', rotation: 90 }],
];

test('printer units are the numbers they name, and CMYK reaches the PDF', () => {
  const symbol = encode('UNITS');
  assert.deepEqual(Buffer.from(symbol.png({ moduleSize: '13mil', dpi: '8dpmm' })),
    Buffer.from(symbol.png({ moduleSize: 0.3302, dpi: 203.2 })));
  // The page's content is a FlateDecode stream.
  const pdf = Buffer.from(symbol.pdf({ foreground: '0,0,0,100' }));
  const start = pdf.indexOf('stream\n') + 7;
  const content = inflateSync(pdf.subarray(start, pdf.indexOf('\nendstream', start))).toString('latin1');
  assert.match(content, /\n0 0 0 1 k\n/);
});

for (const [name, layout] of layouts) {
  test(`layout: ${name}, as PNG, SVG, PDF and EPS`, async () => {
    const data = 'LAYOUT 4711';
    const symbol = encode(data);
    const want = Buffer.from(data);
    const png = symbol.png(layout);
    assert.deepEqual((await readWithZxingWasm(png))[0]?.bytes, want, 'PNG by zxing-wasm');
    assert.deepEqual(readWithZxingReader(png), want, 'PNG by ZXingReader');
    const svg = symbol.svg(layout);
    assert.match(svg, /^<\?xml[^]*<svg [^]*<\/svg>\n$/);
    const pdf = symbol.pdf(layout);
    assert.equal(Buffer.from(pdf.subarray(0, 8)).toString('latin1'), '%PDF-1.4');
    const files = { svg, pdf };
    if (!layout.background?.endsWith('00')) files.eps = symbol.eps(layout);
    for (const [kind, file] of Object.entries(files))
      assert.deepEqual(readWithZxingReader(rasterise(kind, file)), want, kind);
  });
}

test('the layout given to encode is the default of every drawing', () => {
  const symbol = encode('ABC', { scale: 2, quietZone: 1 });
  assert.deepEqual(Buffer.from(symbol.png()), Buffer.from(encode('ABC').png({ scale: 2, quietZone: 1 })));
  assert.notDeepEqual(Buffer.from(symbol.png({ scale: 3 })), Buffer.from(symbol.png()));
});

test('structured append: every symbol reads back with its place in the set', async () => {
  const data = 'STRUCTURED APPEND '.repeat(12);
  const set = encodeStructuredAppend(data, { symbols: 3, fileId: 4711 });
  assert.equal(set.length, 3);
  let joined = '';
  for (const [k, symbol] of set.entries()) {
    const [read] = await readWithZxingWasm(symbol.png({ scale: 3 }));
    assert.equal(read.result.sequenceIndex, k);
    assert.equal(read.result.sequenceSize, 3);
    joined += read.text;
  }
  assert.equal(joined, data);
  assert.ok(encodeStructuredAppend(data).length >= 2);
});

test('a string is text: ISO-8859-1 or the ECI sets of the smallest symbol, read back as typed', async () => {
  for (const text of ['café crème', 'Жизнь прекрасна', '日本語のテキスト', 'Grüße, 東京 🙂']) {
    const [read] = await readWithZxingWasm(encode(text).png({ scale: 3 }));
    assert.equal(read.text, text);
  }
  assert.equal(encode('café').rows, 12); // ISO-8859-1, no designator
});

test('ECI segments: each behind its own designator', async () => {
  const symbol = encode([{ eci: 3, data: bytes('caf\xe9 ') }, { eci: 26, data: 'Grüße' }]);
  const [read] = await readWithZxingWasm(symbol.png({ scale: 3 }));
  assert.equal(read.text, 'café Grüße');
});

// name, call, code, message (a pattern)
const errors = [
  ['input too long', () => encode('x'.repeat(4096)), 'InputTooLong', /more than 4095 bytes/],
  ['data too long for the size', () => encode('5'.repeat(114), { size: '16x48' }), 'DataTooLong', /holds 49/],
  ['data too long for any size', () => encode(new Uint8Array(3000).fill(255)), 'DataTooLong', /data codewords/],
  ['a size none of the table', () => encode('A', { size: '15x15' }), 'InvalidSize', /^15x15 is not a Data Matrix size/],
  ['a DMRE size without dmre', () => encode('A', { size: '8x48' }), 'InvalidSize', /^8x48 is a DMRE size/],
  ['size and minimum size', () => encode('A', { size: '10x10', minSize: '12x12' }), 'InvalidOption', /./],
  ['an unknown option', () => encode('A', { colour: 'red' }), 'InvalidOption', /unknown option 'colour'/],
  ['a misspelt shape', () => encode('A', { shape: 'round' }), 'InvalidOption', /^shape: 'round' is none of square, rectangle, rect, any$/],
  ['an encodation that is none', () => encode('A', { encodation: 'qr' }), 'InvalidOption', /^encodation: 'qr' is none of standard, optimal/],
  ['a size that is no size', () => encode('A', { size: 'big' }), 'InvalidSize', /^size: 'big' is not ROWSxCOLUMNS/],
  ['a yes/no that is neither', () => encode('A', { gs1: 'yes' }), 'InvalidOption', /^gs1: 'yes' is not true or false$/],
  ['ECI out of range', () => encode('A', { eci: 1000000 }), 'InvalidOption', /^eci: 1000000 is out of range \(0 to 999999\)$/],
  ['ECI that is no number', () => encode('A', { eci: 'x' }), 'InvalidOption', /^eci: 'x' is not a whole number in decimal digits/],
  ['a value with a line end', () => encode('A', { shape: 'square\nscale=3' }), 'InvalidOption', /^shape: 'square\\nscale=3' is none of/],
  ['GS1 check digit', () => encode('[01]09506000134353', { gs1: true }), 'InvalidGs1', /check digit should be 2, not 3/],
  ['Digital Link check digit', () => encode('https://id.gs1.org/01/09506000134353', { gs1DigitalLink: true }),
    'InvalidGs1', /^primary key \(01\) GTIN: check digit should be 2, not 3/],
  ['HIBC unit of measure', () => encode('A123BJC5D6E7X', { hibc: true }), 'InvalidHibc',
    /^unit of measure: 'X' is not a digit \(character 13\)$/],
  ['GS1 with reader programming', () => encode('[01]09506000134352', { gs1: true, readerProgramming: true }),
    'InvalidOption', /reader programming/],
  ['structured append of 17', () => encodeStructuredAppend('A'.repeat(100), { symbols: 17 }), 'InvalidOption',
    /^symbols: 17 is out of range \(0 to 16\)$/],
  ['structured append file id', () => encodeStructuredAppend('A'.repeat(100), { fileId: 70000 }), 'InvalidOption',
    /^fileId: 70000 is out of range/],
  ['a negative scale', () => encode('A').png({ scale: -1 }), 'InvalidOption', /^scale: -1 is out of range/],
  ['dpi 0', () => encode('A').svg({ dpi: 0 }), 'InvalidOption', /^dpi: 0 is not a finite number greater than 0$/],
  ['a module under a pixel', () => encode('A').png({ moduleSize: 0.01 }), 'InvalidOption', /pixels at/],
  ['a colour that is none', () => encode('A').svg({ foreground: 'blue' }), 'InvalidOption', /^foreground: 'blue' is not RRGGBB or RRGGBBAA/],
  ['a PNG depth of 4', () => encode('A').png({ depth: 4 }), 'InvalidOption', /^the PNG depth must be 1 or 8 bits, not 4$/],
  ['a rotation of 45', () => encode('A').svg({ rotation: 45 }), 'InvalidOption', /^rotation: 45 is none of 0, 90, 180, 270/],
  ['a page too large', () => encode('A').pdf({ moduleSize: 1000 }), 'InvalidOption', /more than 5080 mm/],
  ['EPS with partial alpha', () => encode('A').eps({ foreground: '00000080' }), 'InvalidOption', /EPS draws only/],
  ['a length of an unknown unit', () => encode('A').svg({ moduleSize: '1cm' }), 'InvalidOption',
    /^moduleSize: '1cm' is not a length: give millimetres/],
  ['a pixel rule that is none', () => encode('A').svg({ pixelRule: 'round' }), 'InvalidOption',
    /^pixelRule: 'round' is none of whole, kzpb7$/],
  ['CMYK in a PNG', () => encode('A').png({ foreground: '0,0,0,100' }), 'InvalidOption', /^png has no CMYK colours/],
  ['an ink spread of half a module', () => encode('A').png({ inkSpread: 0.5 }), 'InvalidOption',
    /^the ink spread must be a fraction of a module from 0 to under 0.5/],
];

for (const [name, call, code, message] of errors) {
  test(`error: ${name}`, () => {
    assert.throws(call, (e) => e instanceof Ecc200Error && e.code === code && message.test(e.message));
  });
}

test('errors of the caller\'s own types', () => {
  assert.throws(() => encode(42), TypeError);
  assert.throws(() => encode('A', 'gs1'), TypeError);
});

test('the module keeps working after every error and many calls', () => {
  for (let k = 0; k < 2000; k++) {
    assert.throws(() => encode('A', { shape: 'round' }));
    encode(`ITEM ${k}`).svg();
  }
  assert.deepEqual(encode('still here').modules, encode('still here').modules);
});

test('the CommonJS entry and the separate .wasm entries give the same symbols', async () => {
  const cjs = require('ecc200');
  assert.throws(() => cjs.encode('x'), { name: 'Ecc200Error', code: 'NotInitialized' });
  await cjs.init();
  const wasmEsm = await import('ecc200/wasm');
  await wasmEsm.init();
  const wasmCjs = require('ecc200/wasm');
  await wasmCjs.init();
  const own = await import('ecc200');
  const bytesOfModule = readFileSync(require.resolve('ecc200/ecc200.wasm'));
  assert.ok(bytesOfModule.length > 1000);
  for (const entry of [cjs, wasmEsm, wasmCjs])
    assert.deepEqual(entry.encode('SAME').modules, own.encode('SAME').modules);
  assert.equal(cjs.version, own.version);
  assert.match(own.version, /^\d+\.\d+\.\d+$/);
});
