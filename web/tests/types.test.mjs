// The package's TypeScript types, as a user's strict compile sees them: the
// calls of the README type-check, and misuse does not.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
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
