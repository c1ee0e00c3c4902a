// Our Digital Link verdicts against GS1's own toolkit (npm's digital-link.js):
// every URI of the tests' tables and a few hundred generated ones (valid
// ones, and ones with one fault of a kind both check: check digits, lengths,
// characters, percent-encoding, the order of the key qualifiers, AIs out of
// place) must get the same verdict from both, but for the known differences
// listed below, where the toolkit is expected to give the other verdict.
//
//   ECC200_NODE_MODULES=DIR node digital_link_peer.js VERDICTS
//
// DIR holds node_modules with digital-link.js (scripts/test.d/12-digital-link.sh
// installs it); VERDICTS is the digital_link_verdicts program. Without
// ECC200_NODE_MODULES the check is skipped (exit status 77).
'use strict';
const { execFileSync } = require('child_process');
const path = require('path');

const SKIP = 77;
const modules = process.env.ECC200_NODE_MODULES;
if (!modules) {
  console.log('ECC200_NODE_MODULES names no folder holding digital-link.js: skipped');
  process.exit(SKIP);
}
const { DigitalLink } = require(path.join(modules, 'digital-link.js'));
const verdicts = process.argv[2];

// Cases of the tables where the toolkit gives the other verdict, and why.
const knownDifferences = {
  ThirdPartySerial: 'its grammar takes (01) with (22) (10) (21) and never tries (235) after (01)',
  Giai: 'it refuses every GIAI (8004) primary key',
  ItipWithBatch: 'it refuses this ITIP (8006), whose check digit is the 14th of its 18 digits',
  CapitalScheme: 'it takes the scheme in small letters only',
  SemicolonsBetweenAttributes: "it takes only '&' between query parameters, not the grammar's ';'",
  NoHost: 'it lets the host name be empty, as the generic URI syntax does but http and https URIs do not',
  AttributeDate: 'it checks the grammar and check digits, not whether a date exists',
  Pairing: 'it checks the grammar and check digits, not the pairing rules',
};

function peerVerdict(uri) {
  try {
    return DigitalLink(uri).isValid();
  } catch (e) {
    return false; // "URI malformed" and the like
  }
}

function ourVerdicts(uris) {
  const out = execFileSync(verdicts, [], { input: uris.join('\n') + '\n', encoding: 'utf8' });
  return out.trimEnd().split('\n').map((line) => {
    const [verdict, reason] = line.split('\t');
    return { valid: verdict === 'valid', reason: reason || '' };
  });
}

// A fixed-seed generator (mulberry32): the same URIs on every run.
let seed = 20240531;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];
const digits = (n) => Array.from({ length: n }, () => pick('0123456789')).join('');

function checkDigit(body) {
  let sum = 0;
  for (let i = 0; i < body.length; ++i)
    sum += Number(body[body.length - 1 - i]) * (i % 2 === 0 ? 3 : 1);
  return String((10 - (sum % 10)) % 10);
}
const withCheck = (body) => body + checkDigit(body);

// A value of CSET 82 characters as a URI writes them, and how many
// characters of data it holds.
const ENCODED = ['%21', '%25', '%26', '%27', '%28', '%29', '%2A', '%2B', '%2C', '%2F', '%3A', '%3B', '%3C',
  '%3D', '%3E', '%3F'];
function value(length) {
  let text = '';
  for (let i = 0; i < length; ++i)
    text += random() < 0.15 ? pick(ENCODED) : pick('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._');
  return text;
}
const date = () => digits(2) + String(1 + Math.floor(random() * 12)).padStart(2, '0') +
  String(1 + Math.floor(random() * 28)).padStart(2, '0');

// One URI: a key, some of its qualifiers in order, some data attributes.
function validParts() {
  const kind = pick(['gtin', 'gtin', 'gtin', 'sscc', 'gln']);
  const parts = { stem: pick(['https://id.gs1.org', 'https://example.com', 'https://example.com/shop/p',
    'http://brand.example']), qualifiers: [], attributes: [] };
  if (kind === 'gtin') {
    const gtin = withCheck('0' + digits(12));
    parts.key = ['01', random() < 0.2 ? gtin.slice(1) : gtin];
    for (const ai of ['22', '10', '21'])
      if (random() < 0.5) parts.qualifiers.push([ai, value(1 + Math.floor(random() * 20))]);
    for (const [ai, make] of [['17', date], ['11', date], ['15', date], ['3103', () => digits(6)],
      ['99', () => value(1 + Math.floor(random() * 30))]])
      if (random() < 0.3) parts.attributes.push([ai, make()]);
  } else if (kind === 'sscc') {
    parts.key = ['00', withCheck(digits(17))];
    for (const [ai, make] of [['3300', () => digits(6)], ['4321', () => pick('01')]])
      if (random() < 0.4) parts.attributes.push([ai, make()]);
  } else {
    parts.key = ['414', withCheck(pick('123456789') + digits(11))];
    if (random() < 0.5) parts.qualifiers.push(['254', value(1 + Math.floor(random() * 20))]);
  }
  if (random() < 0.2) parts.attributes.push(['linkType', 'gs1:pip']);
  return parts;
}

function uriOf(p) {
  let uri = p.stem + '/' + p.key.join('/');
  for (const q of p.qualifiers) uri += '/' + q.join('/');
  if (p.attributes.length) uri += '?' + p.attributes.map((a) => a.join('=')).join('&');
  return uri + (p.fragment || '');
}

// One fault of a kind both sides check, where the parts allow it.
const faults = [
  (p) => { const k = p.key[1]; p.key[1] = k.slice(0, -1) + String((Number(k.slice(-1)) + 1) % 10); },
  (p) => { p.key[1] = p.key[1].slice(1); },
  (p) => { p.key[1] = p.key[1].slice(0, 4) + 'A' + p.key[1].slice(5); },
  (p) => { if (p.qualifiers.length < 2) return false; p.qualifiers.reverse(); },
  (p) => { if (!p.qualifiers.length) return false; p.qualifiers[0][1] = 'ABCDEFGHIJKLMNOPQRSTU'; },
  (p) => { if (!p.qualifiers.length) return false; p.qualifiers[0][1] += pick(['!', '(', '*', ',']); },
  (p) => { if (!p.qualifiers.length) return false; p.qualifiers[0][1] += pick(['%4', '%G1', '%']); },
  (p) => { if (!p.qualifiers.length) return false; p.qualifiers[0][1] = '%41' + p.qualifiers[0][1]; },
  (p) => { p.attributes.push(['23', '1']); },
  (p) => { if (p.key[0] !== '01') return false; p.attributes.push(['21', '123']); },
  (p) => { if (p.key[0] !== '01') return false; p.attributes.push(['17', digits(5)]); },
  (p) => { if (p.key[0] !== '01') return false; p.qualifiers.push(['17', date()]); },
  (p) => { p.fragment = '#top'; },
];

function generated(count) {
  const uris = [];
  while (uris.length < count) {
    const parts = validParts();
    if (random() < 0.6 && pick(faults)(parts) === false) continue;
    uris.push(uriOf(parts));
  }
  return uris;
}

const table = execFileSync(verdicts, ['--table'], { encoding: 'utf8' }).trimEnd().split('\n')
  .map((line) => { const [name, uri] = line.split('\t'); return { name, uri }; });
const cases = table.concat(generated(400).map((uri, i) => ({ name: 'generated ' + (i + 1), uri })));
const ours = ourVerdicts(cases.map((c) => c.uri));
let failed = 0, differing = 0, valid = 0;
cases.forEach((c, i) => {
  const peer = peerVerdict(c.uri);
  valid += ours[i].valid;
  const known = knownDifferences[c.name];
  const expected = known ? !ours[i].valid : ours[i].valid;
  differing += Boolean(known);
  if (peer !== expected) {
    ++failed;
    console.log(`FAIL ${c.name}: ${c.uri}\n  ours: ${ours[i].valid ? 'valid' : 'invalid: ' + ours[i].reason}` +
      `\n  digital-link.js: ${peer ? 'valid' : 'invalid'}${known ? ' (a known difference: ' + known + ')' : ''}`);
  }
});
const unused = Object.keys(knownDifferences).filter((name) => !table.some((c) => c.name === name));
for (const name of unused) { ++failed; console.log(`FAIL the known difference ${name} names no case`); }
console.log(`${cases.length} URIs (${valid} valid by our reading), ${differing} known differences`);
console.log(`${cases.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
