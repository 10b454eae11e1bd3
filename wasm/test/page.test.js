// The calculator page in a real browser: Debian's chromium, headless, driven by puppeteer-core,
// loads the page from a static server on 127.0.0.1 (and from the disk), types timecodes and reads
// the answers and errors from the page. Screenshots at a desktop and a phone width go to the build
// folder, and their paths to the test log.
import assert from 'node:assert/strict';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, it } from 'node:test';

import puppeteer from 'puppeteer-core';

import { outputDir, packageDir, pageDir } from './tavro.js';

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not in this folder
      }
    }
  }
  return null;
}

const contentTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8' };

// Serves the page's folder, and the npm package's under /package/, and nothing else.
function servePage() {
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1) || 'index.html';
    const [folder, rest] = name.startsWith('package/') ? [packageDir, name.slice('package/'.length)] : [pageDir, name];
    const file = path.join(folder, path.normalize(rest));
    if (request.method !== 'GET' || !file.startsWith(folder + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = readFileSync(file);
      response.writeHead(200, { 'content-type': contentTypes[path.extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const chromium = findChromium();

describe('calculator page', { skip: chromium ? false : 'no chromium on PATH (CHROMIUM names it)' }, () => {
  let server;
  let browser;
  let page;
  let origin;
  let profile;
  const requests = [];
  const problems = [];

  before(async () => {
    server = await servePage();
    origin = `http://127.0.0.1:${server.address().port}`;
    profile = mkdtempSync(path.join(tmpdir(), 'tavro-chromium-'));
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--allow-file-access-from-files'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
    page = await browser.newPage();
    page.on('request', (request) => requests.push(request.url()));
    page.on('pageerror', (error) => problems.push(error.message.slice(0, 200)));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(message.text().slice(0, 200));
    });
    await page.setViewport({ width: 1100, height: 900 });
    await page.goto(`${origin}/`);
    await page.waitForSelector('body[data-ready="true"]');
  });

  after(async () => {
    await browser?.close();
    server?.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
  });

  // Waits for the page's next rendering, which follows every change of a setting or the text.
  function settle() {
    return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  }

  async function choose(selector, value) {
    await page.select(selector, value);
    await settle();
  }

  async function enter(text) {
    await page.click('#lines', { clickCount: 3 });
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(text);
    await settle();
  }

  async function mode(value) {
    await page.click(`input[name=mode][value=${value}]`);
    await settle();
  }

  // Each result line: its number, input, answer, error and, in the displays view, the display texts.
  function lines() {
    return page.$$eval('#results > li', (items) => items.map((item) => ({
      line: item.dataset.line,
      input: item.querySelector('.input')?.textContent,
      answer: item.querySelector('.answer')?.textContent,
      error: item.querySelector('.error')?.textContent ?? null,
      displays: Object.fromEntries([...item.querySelectorAll('[data-display]')]
        .map((row) => [row.dataset.display, row.querySelector('dd').textContent])),
    })));
  }

  it('opens with the example lines answered and the missing label refused next to its line', async () => {
    assert.equal(await page.evaluate(() => document.activeElement.id), 'lines', 'the text area has the focus');
    const shown = await lines();
    assert.equal(shown.length, 3);
    assert.equal(shown[0].answer, 'frame 107892');
    assert.equal(shown[0].displays.smpte, '01;00;00;00');
    assert.equal(shown[0].displays.frames, '107892');
    assert.equal(shown[0].displays.decimal.trim(), '59:59.996');
    assert.equal(shown[1].displays.smpte, '00;59;59;29');
    assert.equal(shown[2].line, '3');
    assert.match(shown[2].error, /00:01:00;00 does not exist at 29\.97 drop-frame: minute 1 starts at 00:01:00;02/);
    assert.match(await page.$eval('#status', (node) => node.textContent), /3 lines, 1 with an error/);
    assert.match(await page.$eval('#version', (node) => node.textContent), /Tavro \d+\.\d+\.\d+/);
  });

  it('answers what is typed, at the rates chosen, with each error beside its line', async () => {
    await choose('#fps', '30');
    await choose('#sample-rate', '44100');
    await enter('00:00:00:30\n\n01:00:00:00\n1:2:3\n-00:00:01:00');
    const shown = await lines();
    assert.deepEqual(shown.map(({ line }) => line), ['1', '3', '4', '5'], 'blank lines are skipped, numbers kept');
    assert.match(shown[0].error, /frame 30 does not exist at 30 fps/);
    assert.equal(shown[1].error, null);
    assert.equal(shown[1].displays.smpte, '01:00:00:00');
    assert.equal(shown[1].displays.samples, '158760000');
    assert.equal(shown[1].displays['feet-frames'], '6750+00');
    assert.match(shown[2].error, /./);
    assert.equal(shown[3].displays.smpte, '-00:00:01:00');

    await page.click('#lenient');
    await settle();
    const lenient = await lines();
    assert.equal(lenient[0].error, null, 'lenient reading takes frame 30');
    assert.equal(lenient[0].displays.smpte, '00:00:01:00');
    await page.click('#lenient');
    await settle();
  });

  it('converts to another rate with the rounding chosen', async () => {
    await mode('convert');
    await choose('#fps', '30');
    await choose('#to-fps', '25');
    await enter('01:00:00:00\n00:00:00:01\n00:00:00:99');
    let shown = await lines();
    assert.equal(shown[0].answer, '→ 01:00:00:00 at 25');
    assert.equal(shown[1].answer, '→ 00:00:00:01 at 25');
    assert.match(shown[2].error, /frame 99 does not exist at 30 fps/);
    await choose('#rounding', 'down');
    shown = await lines();
    assert.equal(shown[1].answer, '→ 00:00:00:00 at 25');
    await choose('#rounding', 'nearest');
  });

  it('sums lines, each of which may be a sum itself', async () => {
    await mode('sum');
    await choose('#fps', '25');
    await enter('01:00:00:00\n00:10:00:00 - 250\n00:00:00:25 +\n-00:00:01:00');
    const shown = await lines();
    assert.equal(shown[0].answer, 'running total 01:00:00:00');
    assert.equal(shown[1].answer, 'running total 01:09:50:00');
    assert.match(shown[2].error, /./);
    assert.equal(shown[3].answer, 'running total 01:09:49:00');
    assert.equal(shown.at(-1).line, 'total');
    assert.equal(shown.at(-1).answer, '01:09:49:00');
  });

  it('shows the difference from each line to the next', async () => {
    await mode('difference');
    await choose('#fps', '29.97df');
    await enter('00:59:00;02\n01:00:00;00\n00:59:59;29');
    const shown = await lines();
    assert.equal(shown[0].answer, 'start');
    assert.equal(shown[1].answer, '+00:00:59;28 (1798 frames) from line 1');
    assert.equal(shown[2].answer, '-00:00:00;01 (-1 frames) from line 2');
  });

  it('is readable at a desktop and a phone width; screenshots in the log', async () => {
    await mode('displays');
    await choose('#fps', '29.97df');
    await choose('#sample-rate', '48000');
    await enter('01:00:00;00\n00:59:59;29\n00:01:00;00');
    const desktop = path.join(outputDir, 'page-desktop.png');
    await page.screenshot({ path: desktop, fullPage: true });
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await settle();
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `nothing sticks out sideways at a phone width (${overflow} px)`);
    const phone = path.join(outputDir, 'page-phone.png');
    await page.screenshot({ path: phone, fullPage: true });
    console.log(`screenshots: ${desktop} ${phone}`);
    await page.setViewport({ width: 1100, height: 900 });
  });

  it('asks for nothing but its own files', () => {
    const foreign = requests.filter((url) => !url.startsWith(`${origin}/`) && !url.startsWith('data:'));
    assert.deepEqual(foreign, []);
    assert.deepEqual(problems, []);
  });

  it('works opened straight from the disk', async () => {
    const local = await browser.newPage();
    const errors = [];
    local.on('pageerror', (error) => errors.push(error.message));
    await local.goto(pathToFileURL(path.join(pageDir, 'index.html')).href);
    await local.waitForSelector('body[data-ready="true"]', { timeout: 10000 });
    assert.equal(await local.$eval('#results [data-display="smpte"] dd', (node) => node.textContent), '01;00;00;00');
    assert.deepEqual(errors, []);
    await local.close();
  });
});
