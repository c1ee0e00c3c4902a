// The demo page in Debian's Chromium, headless, driven by playwright-core,
// from a local server and from file://: the sample symbol, typed data and
// changed options shown (screenshots read back by ZXingReader), an invalid
// GS1 input's message, and downloads that read back.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { rasterise, readWithZxingReader } from './readers.mjs';

const demo = resolve(process.env.ECC200_WEB_DEMO);
const browserPath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
let browser, server, origin;

before(async () => {
  server = createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
    if (!['index.html', 'ecc200.global.js'].includes(name)) return response.writeHead(404).end();
    response.writeHead(200, { 'content-type': name.endsWith('.js') ? 'text/javascript' : 'text/html' });
    response.end(readFileSync(join(demo, name)));
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  origin = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: browserPath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function open(url) {
  const page = await browser.newPage({ acceptDownloads: true });
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('request', (r) => {
    if (!r.url().startsWith(url.startsWith('file:') ? 'file:' : origin) && !r.url().startsWith('blob:')) problems.push('request ' + r.url());
  });
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return { page, problems };
}

async function shown(page) {
  await page.waitForFunction(() => document.querySelector('#image')?.complete);
  return readWithZxingReader(await page.locator('#image').screenshot());
}

for (const where of ['server', 'file']) {
  test(`demo from ${where === 'server' ? 'a local server' : 'file://'}`, async () => {
    const { page, problems } = await open(where === 'server' ? origin : pathToFileURL(join(demo, 'index.html')).href);
    assert.deepEqual(await shown(page), Buffer.from('Hello from ecc200'));
    assert.match(await page.textContent('#info'), /\d+ × \d+ modules/);

    await page.fill('#data', 'Typed in the browser: 4711');
    await page.selectOption('#shape', 'rectangle');
    await page.fill('#scale', '6');
    await page.selectOption('#rotation', '90');
    assert.deepEqual(await shown(page), Buffer.from('Typed in the browser: 4711'));
    assert.match(await page.textContent('#info'), /^\d+ × \d+ modules.*encoded as /);

    await page.check('#gs1');
    await page.fill('#data', '[01]09506000134353');
    assert.match(await page.textContent('#error'), /check digit should be 2, not 3/);
    assert.equal(await page.isDisabled('#download-png'), true);
    await page.fill('#data', '[01]09506000134352[10]ABC');
    assert.equal(await page.textContent('#error'), '');

    for (const kind of ['png', 'svg', 'pdf']) {
      const [download] = await Promise.all([page.waitForEvent('download'), page.click(`#download-${kind}`)]);
      assert.equal(download.suggestedFilename(), `datamatrix.${kind}`);
      const file = readFileSync(await download.path());
      const png = kind === 'png' ? file : rasterise(kind, file);
      assert.deepEqual(readWithZxingReader(png), Buffer.from('010950600013435210ABC'), kind);
    }
    assert.deepEqual(problems, []);
    await page.close();
  });
}
