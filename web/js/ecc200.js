// ecc200 for JavaScript: Data Matrix ECC 200 symbols from the library's own
// WebAssembly module. The body of every entry of the npm package: pack.mjs
// wraps it as an ES module, a CommonJS module and a script, each with a
// `wasmSource()` of its own (the module inlined, or the .wasm file beside it).
//
// await init() once (again is harmless), then everything is synchronous:
// encode(data, options) -> a symbol {rows, cols, modules, segments, ...} with
// svg(), png(), pdf(), eps(); errors are Ecc200Error {code, message} with the
// library's code and message. A string is text (UTF-8; ECI 26 when beyond
// ASCII unless `eci` is given), a Uint8Array is bytes. Options go to the
// library as they are, under the C++ names ({gs1: true, shape: "rectangle"}),
// and are read by its own parsers.

const Encode = 0, Append = 1, Segments = 2;
const Formats = { svg: 0, eps: 1, pdf: 2, png: 3 };
const InfoFields = 12;

let instance = null;
let compiled = null;
let loading = null;
const textEncoder = new TextEncoder();
const textDecoder = new TextDecoder();

class Ecc200Error extends Error {
  constructor(code, message) {
    super(message);
    this.name = 'Ecc200Error';
    this.code = code;
  }
}

// The module stops (memory exhausted, a trap) only by throwing this.
class Stopped extends Error {}

function imports() {
  return {
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: {
      proc_exit(status) {
        throw new Stopped('exit ' + status);
      },
    },
  };
}

function start(module) {
  const made = new WebAssembly.Instance(module, imports());
  made.exports._initialize();
  return made;
}

// source: nothing (the package's own module), bytes (ArrayBuffer or a view),
// a WebAssembly.Module, a Response (or a promise of one) or a URL to fetch.
async function init(source) {
  if (instance) return;
  if (!loading) {
    loading = (async () => {
      let s = await (source === undefined ? wasmSource() : source);
      if (typeof s === 'string' || (typeof URL !== 'undefined' && s instanceof URL)) s = await fetch(s);
      if (typeof Response !== 'undefined' && s instanceof Response) s = await s.arrayBuffer();
      compiled = s instanceof WebAssembly.Module ? s : await WebAssembly.compile(s);
      instance = start(compiled);
    })();
  }
  try {
    await loading;
  } catch (error) {
    loading = null;
    throw error;
  }
}

function exports_() {
  if (!instance) throw new Ecc200Error('NotInitialized', 'ecc200: await init() before the first call');
  return instance.exports;
}

// Runs call(exports) with the given byte arrays copied into the module's
// memory (their addresses as arguments), frees them after; a module that
// stopped is started afresh and the call fails as out of memory.
function withMemory(arrays, call) {
  const e = exports_();
  const addresses = [];
  try {
    for (const bytes of arrays) {
      // A string goes in as UTF-8, at most three bytes a UTF-16 unit.
      const room = typeof bytes === 'string' ? 3 * bytes.length : bytes.length;
      const at = room ? e.ecc200_alloc(room) : 0;
      if (room && !at) throw new Ecc200Error('OutOfMemory', 'out of memory');
      addresses.push(at, room);
      if (typeof bytes !== 'string') memory(e).set(bytes, at);
      else addresses[addresses.length - 1] = textEncoder.encodeInto(bytes, memory(e).subarray(at, at + room)).written;
    }
    return call(e, addresses);
  } catch (error) {
    if (!(error instanceof Stopped || error instanceof WebAssembly.RuntimeError)) throw error;
    try {
      instance = start(compiled);
    } catch {
      instance = null;
      loading = null;
    }
    throw new Ecc200Error('OutOfMemory', 'out of memory');
  } finally {
    if (instance && instance.exports === e) for (let k = 0; k < addresses.length; k += 2) e.ecc200_release(addresses[k]);
  }
}

// A view of the module's memory, made again only when the memory grew.
let heap = new Uint8Array(0);
function memory(e) {
  if (heap.buffer !== e.memory.buffer) heap = new Uint8Array(e.memory.buffer);
  return heap;
}

function cString(e, at) {
  const m = memory(e);
  let end = at;
  while (m[end]) end++;
  return textDecoder.decode(m.subarray(at, end));
}

function ints(e, at, count) {
  return new Int32Array(e.memory.buffer, at, count).slice();
}

function bytes(e, at, count) {
  const out = new Uint8Array(count);
  out.set(memory(e).subarray(at, at + count));
  return out;
}

// The library's names of its schemes, asked once each.
const schemeNames = [];
function schemeName(e, scheme) {
  return (schemeNames[scheme] ??= cString(e, e.ecc200_scheme_name(scheme)));
}

// The outcome's error as an Ecc200Error, else read(); the outcome freed.
function take(e, outcome, read) {
  try {
    const code = e.ecc200_outcome_error(outcome);
    if (code) throw new Ecc200Error(cString(e, e.ecc200_error_name(code)), cString(e, e.ecc200_outcome_message(outcome)));
    return read();
  } finally {
    e.ecc200_outcome_free(outcome);
  }
}

// "name=value" lines of the options the object sets (undefined: not set).
function optionLines(options) {
  if (options === undefined || options === null) return '';
  if (typeof options !== 'object' || Array.isArray(options)) throw new TypeError('ecc200: options must be an object');
  let lines = '';
  for (const name of Object.keys(options)) {
    let value = options[name];
    if (value === undefined) continue;
    if (Array.isArray(value)) value = value.join('x');
    else if (value && typeof value === 'object' && 'rows' in value) value = value.rows + 'x' + value.cols;
    lines += name + '=' + String(value).replace(/\n/g, '\\n') + '\n';
  }
  return lines;
}

function dataBytes(data) {
  if (typeof data === 'string') return { bytes: data, text: 1 };
  if (data instanceof Uint8Array) return { bytes: data, text: 0 };
  if (data instanceof ArrayBuffer || ArrayBuffer.isView(data))
    return { bytes: new Uint8Array(data.buffer || data, data.byteOffset || 0, data.byteLength), text: 0 };
  throw new TypeError('ecc200: data must be a string (text) or a Uint8Array (bytes)');
}

class Ecc200Symbol {
  constructor(e, outcome, index, lines) {
    const at = e.ecc200_alloc(4 * InfoFields);
    e.ecc200_symbol_info(outcome, index, at);
    const info = ints(e, at, InfoFields);
    e.ecc200_release(at);
    const [rows, cols, dmre, regionRows, regionCols, sizeRows, sizeCols, data, used, blocks, codewords, segments] =
      info;
    this.rows = rows;
    this.cols = cols;
    this.dmre = dmre === 1;
    this.regions = { rows: regionRows, cols: regionCols };
    this.regionSize = { rows: sizeRows, cols: sizeCols };
    this.dataCodewords = data;
    this.usedDataCodewords = used;
    this.blocks = blocks;
    const modules = bytes(e, e.ecc200_symbol_modules(outcome, index), rows * cols);
    for (let k = 0; k < modules.length; k++) modules[k] &= 1; // '0'/'1' to 0/1
    this.modules = modules;
    this.codewords = bytes(e, e.ecc200_symbol_codewords(outcome, index), codewords);
    const s = ints(e, e.ecc200_symbol_segments(outcome, index), 5 * segments);
    this.segments = [];
    for (let k = 0; k < 5 * segments; k += 5)
      this.segments.push({
        scheme: schemeName(e, s[k]),
        inputBegin: s[k + 1],
        inputEnd: s[k + 2],
        codewordBegin: s[k + 3],
        codewordEnd: s[k + 4],
      });
    Object.defineProperty(this, 'options', { value: lines });
  }

  dark(row, col) {
    return this.modules[row * this.cols + col] === 1;
  }

  svg(layout) {
    return textDecoder.decode(drawn(this, 'svg', layout));
  }
  eps(layout) {
    return textDecoder.decode(drawn(this, 'eps', layout));
  }
  pdf(layout) {
    return drawn(this, 'pdf', layout);
  }
  png(layout) {
    return drawn(this, 'png', layout);
  }
}

// The file of a symbol in `format`, as bytes.
function drawn(symbol, format, layout) {
  const lines = symbol.options + optionLines(layout);
  return withMemory([symbol.modules, lines], (e, [modules, , text, size]) => {
    const outcome = e.ecc200_draw(Formats[format], symbol.rows, symbol.cols, modules, text, size);
    return take(e, outcome, () => bytes(e, e.ecc200_outcome_bytes(outcome), e.ecc200_outcome_size(outcome)));
  });
}

function run(data, options, mode, eciList) {
  const lines = optionLines(options);
  const { bytes: input, text } = dataBytes(data);
  const list = new Uint8Array(new Int32Array(eciList || []).buffer);
  return withMemory([input, lines, list], (e, [at, size, o, oSize, l]) => {
    const outcome = e.ecc200_encode(at, size, text, o, oSize, mode, l, eciList ? eciList.length / 2 : 0);
    return take(e, outcome, () => {
      const symbols = [];
      for (let k = 0; k < e.ecc200_outcome_symbols(outcome); k++) symbols.push(new Ecc200Symbol(e, outcome, k, lines));
      return symbols;
    });
  });
}

// data: a string (text), a Uint8Array (bytes), or a list of segments
// [{eci, data}, ...], each behind its own ECI designator.
function encode(data, options) {
  if (!Array.isArray(data)) return run(data, options, Encode)[0];
  const pieces = data.map((s) => (typeof s.data === 'string' ? textEncoder.encode(s.data) : dataBytes(s.data).bytes));
  const all = new Uint8Array(pieces.reduce((n, p) => n + p.length, 0));
  const eciList = [];
  let at = 0;
  data.forEach((s, k) => {
    all.set(pieces[k], at);
    at += pieces[k].length;
    eciList.push(s.eci === undefined ? -1 : s.eci, pieces[k].length);
  });
  return run(all, options, Segments, eciList)[0];
}

// The data split over 2 to 16 symbols (options.symbols, 0 or absent: as few
// as needed; options.fileId), in order.
function encodeStructuredAppend(data, options) {
  return run(data, options, Append);
}
