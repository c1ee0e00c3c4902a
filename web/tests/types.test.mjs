// The package's TypeScript types, as a user's strict compile sees them: the
// calls of the README type-check, misuse does not, and the names are the
// library's.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const tsc = require.resolve('typescript/bin/tsc');

function compile(source) {
  const folder = mkdtempSync(join(process.cwd(), '.types-'));
  writeFileSync(join(folder, 'check.mts'), source);
  const flags = ['--noEmit', '--strict', '--module', 'nodenext', '--moduleResolution', 'nodenext', '--target', 'es2022',
    '--lib', 'es2022,dom', join(folder, 'check.mts')];
  return spawnSync(process.execPath, [tsc, ...flags], { encoding: 'utf8' });
}

test('the types accept the documented calls', () => {
  const result = compile(`
import { init, encode, encodeStructuredAppend, Ecc200Error, version, type Ecc200Symbol } from 'ecc200';
import * as separate from 'ecc200/wasm';
await init();
await separate.init(new Uint8Array(0));
const s: Ecc200Symbol = encode('[01]09506000134352', { gs1: true, shape: 'rectangle', size: [16, 48], scale: 4 });
const rows: number = s.rows, modules: Uint8Array = s.modules, svg: string = s.svg({ rotation: 90 });
const png: Uint8Array = s.png({ foreground: '1a237e' }), pdf: Uint8Array = s.pdf();
const parts: Ecc200Symbol[] = encodeStructuredAppend(new Uint8Array([1, 2]), { symbols: 2, fileId: 7 });
const scheme: string = s.segments[0].scheme;
encode([{ eci: 26, data: 'é' }]);
try { encode('x'); } catch (e) { if (e instanceof Ecc200Error) { const code: string = e.code; } }
console.log(rows, modules, svg, png, pdf, parts, scheme, version);
`);
  assert.equal(result.status, 0, result.stdout + result.stderr);
});

test('the types refuse what the library refuses', () => {
  const result = compile(`
import { encode } from 'ecc200';
encode(42);
encode('x', { shape: 'round' });
encode('x').svg({ scale: 'big' });
`);
  assert.notEqual(result.status, 0);
  assert.equal(result.stdout.match(/error TS/g)?.length, 3, result.stdout);
});

// The unions of the option names are the library's tables (<ecc200/options.h>),
// as its message for a name that is none lists them, and the segments' schemes
// are those its symbols name.
test('the types name what the library names', async () => {
  const { init, encode } = await import('ecc200');
  await init();
  const types = readFileSync(join(dirname(require.resolve('ecc200')), 'index.d.ts'), 'utf8');
  const union = (field) => [...types.match(new RegExp(`\\b${field}\\??: ([^;]*);`))[1].matchAll(/'(\w+)'/g)].map((m) => m[1]);
  const listed = (option) => {
    try {
      encode('A', { [option]: '?' });
    } catch (e) {
      return e.message.match(/is none of (.*)$/)[1].split(', ');
    }
  };
  for (const option of ['shape', 'encodation', 'dm144Order']) assert.deepEqual(union(option), listed(option), option);
  const forced = listed('encodation').slice(2);
  for (const scheme of forced)
    assert.ok(encode('ABCDEFGHIJKL', { encodation: scheme }).segments.some((g) => g.scheme === scheme), scheme);
  assert.deepEqual(union('scheme'), forced);
});
