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
// The outcome's record (web/src/binding.cpp): error code, message, count of
// symbols, then 15 ints a symbol; a drawing's address and size.
const RecordHead = 3, SymbolFields = 15, SegmentFields = 5;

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
    env: {
      emscripten_notify_memory_growth() {
        grown = true;
      },
    },
    wasi_snapshot_preview1: {
      proc_exit(status) {
        throw new Stopped('exit ' + status);
      },
    },
  };
}

// What one instance keeps: its exports, views of its memory (made again
// when the module says its memory grew), its scratch room, the library's
// names asked once.
let e = null;
let grown = true;
let heap8 = new Uint8Array(0);
let heap32 = new Int32Array(0);
let scratchAt = 0;
let scratchRoom = 0;
const names = { errors: [], schemes: [] };

function start(module) {
  const made = new WebAssembly.Instance(module, imports());
  made.exports._initialize();
  e = made.exports;
  grown = true;
  scratchAt = scratchRoom = 0;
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

function views() {
  if (grown) {
    grown = false;
    heap8 = new Uint8Array(e.memory.buffer);
    heap32 = new Int32Array(e.memory.buffer);
  }
}

// The scratch room for `size` bytes of input, its address.
function scratch(size) {
  if (size > scratchRoom) {
    const at = e.ecc200_scratch(size);
    if (!at) throw new Ecc200Error('OutOfMemory', 'out of memory');
    scratchAt = at;
    scratchRoom = size;
  }
  views();
  return scratchAt;
}

// Writes a string as UTF-8 (at most three bytes a UTF-16 unit) or bytes at
// `at`; their length.
function put(value, at) {
  if (typeof value !== 'string') {
    heap8.set(value, at);
    return value.length;
  }
  return value.length ? textEncoder.encodeInto(value, heap8.subarray(at, at + 3 * value.length)).written : 0;
}

const room = (value) => (typeof value === 'string' ? 3 * value.length : value.length);

function ready() {
  if (!instance) throw new Ecc200Error('NotInitialized', 'ecc200: await init() before the first call');
}

// What a call that failed throws: a module that stopped (memory exhausted,
// a trap) is started afresh and the call fails as out of memory.
function failure(error) {
  if (!(error instanceof Stopped || error instanceof WebAssembly.RuntimeError)) return error;
  try {
    instance = start(compiled);
  } catch {
    instance = null;
    loading = null;
  }
  return new Ecc200Error('OutOfMemory', 'out of memory');
}

function cString(at) {
  let end = at;
  while (heap8[end]) end++;
  return textDecoder.decode(heap8.subarray(at, end));
}

const errorName = (code) => (names.errors[code] ??= cString(e.ecc200_error_name(code)));
const schemeName = (scheme) => (names.schemes[scheme] ??= cString(e.ecc200_scheme_name(scheme)));

// The outcome's record as an index into heap32, after throwing its error.
function record(outcome) {
  const at = e.ecc200_outcome_record(outcome);
  if (!at) throw new Ecc200Error('OutOfMemory', 'out of memory');
  views();
  const r = at >> 2;
  if (heap32[r]) throw new Ecc200Error(errorName(heap32[r]), cString(heap32[r + 1]));
  return r;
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

// The data as the module takes them: a string (text) or bytes.
function dataBytes(data) {
  if (typeof data === 'string' || data instanceof Uint8Array) return data;
  if (data instanceof ArrayBuffer || ArrayBuffer.isView(data))
    return new Uint8Array(data.buffer || data, data.byteOffset || 0, data.byteLength);
  throw new TypeError('ecc200: data must be a string (text) or a Uint8Array (bytes)');
}

// A copy of `count` bytes of the module's memory at `at`. Small ones share
// pools of 8 KB, as Node's Buffer does: a typed array of its own over 64
// bytes costs an allocation outside the JavaScript heap, several times the
// encode of a small symbol.
const PoolSize = 8192;
let pool = new Uint8Array(0);
let pooled = 0;
function copied(at, count) {
  if (count > PoolSize / 2) return heap8.slice(at, at + count);
  if (pooled + count > pool.length) {
    pool = new Uint8Array(PoolSize);
    pooled = 0;
  }
  const out = pool.subarray(pooled, pooled + count);
  out.set(heap8.subarray(at, at + count));
  pooled += (count + 7) & ~7;
  return out;
}

class Ecc200Symbol {
  #layout;
  // From the record's fields at heap32[f].
  constructor(f, layout) {
    const rows = heap32[f];
    const cols = heap32[f + 1];
    this.rows = rows;
    this.cols = cols;
    this.dmre = heap32[f + 2] === 1;
    this.regions = { rows: heap32[f + 3], cols: heap32[f + 4] };
    this.regionSize = { rows: heap32[f + 5], cols: heap32[f + 6] };
    this.dataCodewords = heap32[f + 7];
    this.usedDataCodewords = heap32[f + 8];
    this.blocks = heap32[f + 9];
    this.modules = copied(heap32[f + 12], rows * cols);
    this.codewords = copied(heap32[f + 13], heap32[f + 10]);
    this.segments = [];
    for (let s = heap32[f + 14] >> 2, end = s + SegmentFields * heap32[f + 11]; s < end; s += SegmentFields)
      this.segments.push({
        scheme: schemeName(heap32[s]),
        inputBegin: heap32[s + 1],
        inputEnd: heap32[s + 2],
        codewordBegin: heap32[s + 3],
        codewordEnd: heap32[s + 4],
      });
    this.#layout = layout;
  }

  dark(row, col) {
    return this.modules[row * this.cols + col] === 1;
  }

  svg(layout) {
    return drawn(this, this.#layout, 'svg', layout, true);
  }
  eps(layout) {
    return drawn(this, this.#layout, 'eps', layout, true);
  }
  pdf(layout) {
    return drawn(this, this.#layout, 'pdf', layout, false);
  }
  png(layout) {
    return drawn(this, this.#layout, 'png', layout, false);
  }
}

// The file of a symbol in `format`: text, or bytes. The options given to
// encode come first, so that the layout's own win.
function drawn(symbol, given, format, layout, text) {
  const lines = given + optionLines(layout);
  ready();
  const m = e; // the instance that makes the outcome: a new one after a stop frees nothing of it
  let outcome = 0;
  try {
    const n = symbol.modules.length;
    const at = scratch(n + room(lines));
    heap8.set(symbol.modules, at);
    const size = put(lines, at + n);
    outcome = e.ecc200_draw(Formats[format], symbol.rows, symbol.cols, at, at + n, size);
    const r = record(outcome) + RecordHead;
    const bytes = heap8.subarray(heap32[r], heap32[r] + heap32[r + 1]);
    return text ? textDecoder.decode(bytes) : bytes.slice();
  } catch (error) {
    throw failure(error);
  } finally {
    if (outcome && m === e) m.ecc200_outcome_free(outcome);
  }
}

// The symbols of one encode: mode Encode, Append or Segments (eciList then
// holds pairs of ECI and length).
function run(data, options, mode, eciList) {
  const lines = optionLines(options);
  const input = dataBytes(data);
  ready();
  const m = e; // the instance that makes the outcome: a new one after a stop frees nothing of it
  let outcome = 0;
  try {
    const count = eciList ? eciList.length / 2 : 0;
    const inputRoom = room(input);
    const at = scratch(inputRoom + room(lines) + 4 * count + 4);
    const size = put(input, at);
    const optionsSize = put(lines, at + inputRoom);
    const list = (at + inputRoom + optionsSize + 3) & ~3;
    if (count) heap32.set(eciList, list >> 2);
    const text = typeof input === 'string' ? 1 : 0;
    outcome = e.ecc200_encode(at, size, text, at + inputRoom, optionsSize, mode, list, count);
    const r = record(outcome);
    const symbols = [];
    for (let k = 0; k < heap32[r + 2]; k++) symbols.push(new Ecc200Symbol(r + RecordHead + k * SymbolFields, lines));
    return symbols;
  } catch (error) {
    throw failure(error);
  } finally {
    if (outcome && m === e) m.ecc200_outcome_free(outcome);
  }
}

// data: a string (text), a Uint8Array (bytes), or a list of segments
// [{eci, data}, ...], each behind its own ECI designator.
function encode(data, options) {
  if (!Array.isArray(data)) return run(data, options, Encode)[0];
  const pieces = data.map((s) => (typeof s.data === 'string' ? textEncoder.encode(s.data) : dataBytes(s.data)));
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
