// The same modules as the native library: the benchmark's input classes and
// its corpus of 400 labels under five option sets, native (the lines of
// ecc200_web_corpus --modules, in ECC200_WEB_CORPUS) and WASM side by side.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { encode, init } from 'ecc200';

const lines = readFileSync(process.env.ECC200_WEB_CORPUS, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
const errorNames = ['None', 'InputTooLong', 'DataTooLong', 'InvalidSize', 'InvalidOption', 'InvalidGs1', 'OutOfMemory'];

test('the native modules of every input and option set', async () => {
  await init();
  assert.ok(lines.length >= 2000);
  let compared = 0;
  for (const { set, name, data, options, rows, cols, modules, error } of lines) {
    const bytes = Uint8Array.from(Buffer.from(data, 'hex'));
    const what = `${set} ${name} ${JSON.stringify(options)} ${data.slice(0, 40)}`;
    if (error !== undefined) {
      assert.throws(() => encode(bytes, options), { code: errorNames[error] }, what);
      continue;
    }
    const symbol = encode(bytes, options);
    assert.deepEqual([symbol.rows, symbol.cols], [rows, cols], what);
    assert.equal(Buffer.from(symbol.modules.map((m) => 48 + m)).toString('latin1'), modules, what);
    compared++;
  }
  assert.ok(compared > lines.length / 2, `${compared} of ${lines.length} compared`);
});
