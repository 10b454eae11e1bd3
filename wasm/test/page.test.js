// The calculator page in a real browser: Debian's chromium, headless, driven by puppeteer-core,
// loads the page from a static server on 127.0.0.1 (and from the disk), types timecodes and reads
// the answers and errors from the page, copies them through the clipboard, downloads them, reloads
// it and goes offline. Every mode at a desktop and a phone size, light and dark, is checked by
// axe-core and its screenshot goes to the build folder, the paths to the test log.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, it } from 'node:test';

import axe from 'axe-core';
import puppeteer from 'puppeteer-core';

import { chromiumArguments, findChromium, outputDir, pageDir } from './tavro.js';

const contentTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };

// Serves the page's folder and nothing else.
function servePage() {
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1) || 'index.html';
    const file = path.join(pageDir, path.normalize(name));
    if (request.method !== 'GET' || !file.startsWith(pageDir + path.sep)) {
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
    // The page opened from the disk reads its own files beside it.
    const args = [...chromiumArguments(), '--allow-file-access-from-files'];
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
    await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-sanitized-write']);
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
    if (text !== '') await page.keyboard.type(text);
    await settle();
  }

  // Many lines at once, as a paste gives them.
  async function paste(text) {
    await page.$eval('#lines', (field, value) => {
      field.value = value;
      field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
    }, text);
    await settle();
  }

  // The caret to the start ('Home') or the end ('End') of the timecodes.
  async function caretTo(where) {
    await page.focus('#lines');
    await page.keyboard.down('Control');
    await page.keyboard.press(where);
    await page.keyboard.up('Control');
  }

  async function mode(value) {
    await page.click(`input[name=mode][value=${value}]`);
    await settle();
  }

  const textOf = (selector) => page.$eval(selector, (node) => node.textContent.replace(/\s+/g, ' ').trim());

  // Each result line drawn in full: its number, input, answer, error and, in the displays view, the
  // display texts by id.
  function lines() {
    return page.$$eval('#results .line', (items) => items.map((item) => ({
      line: item.dataset.line,
      input: item.querySelector('.input')?.textContent,
      answer: item.querySelector('.answer')?.textContent,
      error: item.querySelector('.error')?.textContent ?? null,
      displays: Object.fromEntries([...item.querySelectorAll('[data-display]')]
        .map((row) => [row.dataset.display, row.querySelector('dd').textContent])),
      names: Object.fromEntries([...item.querySelectorAll('[data-display]')]
        .map((row) => [row.dataset.display, row.querySelector('dt').textContent])),
    })));
  }

  it('opens with the example lines answered and the missing label refused next to its line', async () => {
    assert.equal(await page.evaluate(() => document.activeElement.id), 'lines', 'the text area has the focus');
    const shown = await lines();
    assert.equal(shown.length, 3);
    assert.equal(shown[0].answer, 'frame 107892');
    assert.equal(shown[0].displays.smpte, '01:00:00;00');
    assert.equal(shown[0].displays.frames, '107892');
    // Numbers as a person reads them: the milliseconds with their tenths, no exponent; clock time
    // without its padding blanks.
    assert.equal(shown[0].displays.ms, '3599996.4');
    assert.equal(shown[0].displays.decimal, '59:59.996');
    assert.equal(shown[1].displays.smpte, '00:59:59;29');
    assert.equal(shown[2].line, '3');
    assert.match(shown[2].error, /'00:01:00;00' does not exist at 29\.97 drop-frame: minute 1 starts at '00:01:00;02'/);
    assert.equal(await textOf('#summary'), '3 lines, 1 error, 2 displays not shown');
    assert.match(await textOf('#version'), /Tavro \d+\.\d+\.\d+/);
  });

  it('says in visible text why a display is not shown, and shows each display by its name and id', async () => {
    const notes = await page.$$eval('#notes li', (items) => items.map((item) => item.textContent));
    assert.deepEqual(notes.map((note) => note.match(/smpte-\w+/)[0]), ['smpte-fractional', 'smpte-compact']);
    assert.match(notes[0], /not shown: 29\.97df is a drop-frame rate/);
    assert.ok(await page.$eval('#notes', (node) => node.checkVisibility()), 'the reasons are on the page, not in a tooltip');
    const [first] = await lines();
    assert.equal(first.displays['smpte-fractional'], undefined, 'a display these settings leave out has no n/a rows');
    const formats = await page.evaluate(() => createTavroModule().then(({ tavro }) => tavro.formats()));
    for (const { name, title } of formats.filter(({ name }) => name in first.names)) {
      assert.ok(first.names[name].includes(name), `${name} is shown with its id`);
      if (title) assert.ok(first.names[name].startsWith(title), `${name} is shown as ${title}`);
    }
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
    assert.equal(await textOf('#summary'), '4 lines, 2 errors');
    assert.deepEqual(await page.$$eval('#notes li', (items) => items.length), 0);
  });

  it('reads leniently only when asked, and says beside the box what that changes', async () => {
    const help = await page.$eval('#lenient', (box) => document.getElementById(box.getAttribute('aria-describedby')));
    assert.ok(help, 'the checkbox is described');
    assert.match(await textOf('#lenient-help'), /“\.” starts a fraction of the last field, so 01:00:00\.00 is one minute/);
    await enter('01:00:00.00\n00:00:00:30');
    let shown = await lines();
    assert.match(shown[0].error, /./, 'strict reading refuses the "."');
    assert.match(shown[1].error, /frame 30 does not exist/);
    await page.click('#lenient');
    await settle();
    shown = await lines();
    assert.equal(shown[0].displays.smpte, '00:01:00:00', 'the example of the description');
    assert.equal(shown[1].displays.smpte, '00:00:01:00', 'a field past its range carries over');
    await page.click('#lenient');
    await settle();
  });

  it('says that an emptied field is empty, and counts in the singular and plural', async () => {
    await choose('#fps', '30');
    await enter('01:00:00:00');
    assert.equal(await textOf('#summary'), '1 line');
    await page.click('#tempo', { clickCount: 3 });
    await page.keyboard.press('Backspace');
    await settle();
    assert.match(await textOf('#musical-problem'), /^Tempo is empty/);
    assert.equal(await page.$eval('#tempo', (node) => node.getAttribute('aria-invalid')), 'true');
    const notes = await page.$$eval('#notes li', (items) => items.map((item) => item.textContent));
    assert.deepEqual(notes.map((note) => note.match(/\b(bars, beats and ticks|beats)\b/)?.[0]),
      ['beats', 'bars, beats and ticks']);
    assert.ok(notes.every((note) => note.includes('Tempo is empty')), notes.join('\n'));
    assert.equal((await lines())[0].displays.smpte, '01:00:00:00', 'the other displays stay');
    await page.type('#tempo', '0');
    await settle();
    assert.match(await textOf('#musical-problem'), /0 is not a tempo/, 'a tempo typed is the interface\'s to judge');
    await page.click('#tempo', { clickCount: 3 });
    await page.type('#tempo', '120');
    await settle();
    assert.equal(await textOf('#musical-problem'), '');
    await enter('');
    assert.equal(await textOf('#summary'), 'No lines: the timecodes field is empty.');
    await enter('  \n');
    assert.equal(await textOf('#summary'), 'No lines: every line is blank.');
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
    assert.equal(await textOf('#closing .answer'), '01:09:49:00');
    assert.equal(await textOf('#closing .detail'), '104725 frames at 25');
  });

  it('shows the difference from each line to the next, and from the first to the last', async () => {
    await mode('difference');
    await choose('#fps', '29.97df');
    await enter('00:59:00;02\n01:00:00;00\nnot a timecode\n00:59:59;29');
    const shown = await lines();
    assert.equal(shown[0].answer, 'start');
    assert.equal(shown[1].answer, '+00:00:59;28 (1798 frames) from line 1');
    assert.match(shown[2].error, /stray character 'n'/);
    assert.equal(shown[3].answer, '-00:00:00;01 (-1 frame) from line 2', 'a refused line is passed over');
    assert.equal(await textOf('#closing'), 'first to last+00:00:59;271797 frames, line 1 to line 4');
    // A keystroke in the first line: the difference after it and the span follow, the rest stays.
    await caretTo('Home');
    await page.keyboard.press('End');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('4');
    await settle();
    const edited = await lines();
    assert.equal(edited[1].answer, '+00:00:59;26 (1796 frames) from line 1');
    assert.equal(edited[3].answer, '-00:00:00;01 (-1 frame) from line 2');
    assert.equal(await textOf('#closing'), 'first to last+00:00:59;251795 frames, line 1 to line 4');
  });

  it('has one polite live region, with a short summary, and no alerts', async () => {
    await mode('displays');
    await enter('01:00:00;00\n00:01:00;00\n00:02:00;00');
    const regions = await page.$$eval('[aria-live], [role=status], [role=alert], [role=log]', (nodes) =>
      nodes.map((node) => [node.id, node.getAttribute('role'), node.getAttribute('aria-live')]));
    assert.deepEqual(regions, [['summary', 'status', null]], 'role=status is a polite live region');
    assert.equal(await textOf('#summary'), '3 lines, 2 errors, 2 displays not shown');
    // The summary is written only when it changes, so that a keystroke that changes no count says nothing.
    await page.evaluate(() => {
      window.announced = [];
      new MutationObserver(() => window.announced.push(document.getElementById('summary').textContent))
        .observe(document.getElementById('summary'), { childList: true, characterData: true, subtree: true });
    });
    await caretTo('End');
    for (const key of ['0', 'Backspace', 'Enter']) {
      await page.keyboard.press(key);
      await settle();
    }
    await page.keyboard.type('1');
    await settle();
    assert.deepEqual(await page.evaluate(() => window.announced), ['4 lines, 2 errors, 2 displays not shown']);
  });

  it('keeps many lines with few elements, every answer in the text, and redraws only what changed', async () => {
    await mode('convert');
    await choose('#fps', '25');
    const many = Array.from({ length: 3000 }, (_, i) => (i === 2900 ? '00:00:00:25' : String(i * 25)));
    await paste(many.join('\n'));
    assert.equal(await textOf('#summary'), '3,000 lines, 1 error');
    const counts = await page.evaluate(() => ({
      elements: document.getElementsByTagName('*').length,
      drawn: document.querySelectorAll('#results .line').length,
    }));
    assert.ok(counts.elements < 1000, `${counts.elements} elements for 3000 lines`);
    assert.ok(counts.drawn > 0 && counts.drawn < 500, `${counts.drawn} lines drawn in full`);
    // Far lines are in the page's text, for find-in-page and screen readers.
    const text = await page.$eval('#results', (node) => node.textContent);
    assert.ok(text.includes("line 2901  00:00:00:25  ⚠ '00:00:00:25': frame 25 does not exist at 25 fps"), 'a far error');
    assert.ok(text.includes('line 3000  74975  → 00:49:59:00 at 25'), 'the last line');
    // A keystroke in the first line redraws that line alone.
    await page.evaluate(() => document.querySelector('#results .line[data-line="2"]').classList.add('marked'));
    await caretTo('Home');
    await page.keyboard.type('1');
    await settle();
    assert.equal((await lines())[0].answer, '→ 00:00:00:10 at 25');
    assert.equal(await page.$$eval('#results .marked', (nodes) => nodes.length), 1, 'line 2 was left alone');
    // In Sum a keystroke at the top moves every total below it: the far lines' text follows.
    await mode('sum');
    const before = await textOf('#closing .answer');
    await caretTo('Home');
    await page.keyboard.type('1');
    await settle();
    const total = await textOf('#closing .answer');
    assert.notEqual(total, before);
    await page.waitForFunction((last) => document.getElementById('results').textContent.includes(last),
      { timeout: 5000 }, `line 3000  74975  running total ${total}`);
    await mode('convert');
    // Lines scrolled to are drawn in full.
    await page.$eval('#closing', (node) => node.scrollIntoView());
    await page.$eval('#results .chunk:last-child', (node) => node.scrollIntoView({ block: 'end' }));
    await page.waitForSelector('#results .line[data-line="3000"]');
  });

  it('copies the answers as text, one line of answers per line of input, by button and by key', async () => {
    await mode('convert');
    await choose('#fps', '30');
    await choose('#to-fps', '25');
    await enter('01:00:00:00\n\n00:00:00:99\n00:00:00:01');
    await page.click('#copy');
    await page.waitForFunction(() => document.getElementById('summary').textContent.startsWith('Copied'));
    const expected = "01:00:00:00\n\nerror: '00:00:00:99': frame 99 does not exist at 30 fps (frames run 0 to 29)\n00:00:00:01";
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), expected);
    assert.equal(await textOf('#summary'), 'Copied the answers of 3 lines as text.');

    await mode('displays');
    await choose('#sample-rate', '48000');
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.focus('#lines');
    await page.keyboard.down('Alt');
    await page.keyboard.down('Shift');
    await page.keyboard.press('KeyC');
    await page.keyboard.up('Shift');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => navigator.clipboard.readText().then((text) => text !== ''));
    const copied = (await page.evaluate(() => navigator.clipboard.readText())).split('\n');
    assert.equal(copied.length, 4);
    assert.equal(copied[1], '');
    const first = copied[0].split('\t');
    assert.deepEqual(first.slice(0, 4), ['108000', '1:00:00.000', '172800000', '01:00:00:00'],
      'the frame, then the displays in their order');
    assert.equal(await page.$eval('#lines', (node) => node.value), '01:00:00:00\n\n00:00:00:99\n00:00:00:01',
      'the shortcut typed nothing');
  });

  it('downloads the answers as TSV and CSV', async () => {
    const folder = mkdtempSync(path.join(tmpdir(), 'tavro-downloads-'));
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
    async function download(button) {
      const done = new Promise((resolve) => session.on('Browser.downloadProgress', function progress(event) {
        if (event.state !== 'completed') return;
        session.off('Browser.downloadProgress', progress);
        resolve(event.guid);
      }));
      const [suggested] = await Promise.all([
        new Promise((resolve) => session.once('Browser.downloadWillBegin', (event) => resolve(event.suggestedFilename))),
        page.click(button),
      ]);
      return [suggested, readFileSync(path.join(folder, await done), 'utf8')];
    }
    try {
      await mode('difference');
      await choose('#fps', '25');
      await enter('00:00:01:00\n"x", y\n00:00:00:00');
      const refused = await page.evaluate(() => createTavroModule().then(({ tavro }) => {
        try {
          tavro.Timecode.evaluate('"x", y', 25);
        } catch (error) {
          return error.message;
        }
      }));
      assert.match(refused, /stray character/);
      const [tsvName, tsv] = await download('#download-tsv');
      assert.equal(tsvName, 'timecodes-difference.tsv');
      assert.equal(tsv, ['line\tinput\tdifference\tframes\tfrom line\terror', '1\t00:00:01:00\t\t\t\t',
        `2\t\"\"\"x\"\", y\"\t\t\t\t${refused.includes('"') ? `"${refused.replaceAll('"', '""')}"` : refused}`,
        '3\t00:00:00:00\t-00:00:01:00\t-25\t1\t', 'first to last\t\t-00:00:01:00\t\t\t', ''].join('\r\n'));
      const [csvName, csv] = await download('#download-csv');
      assert.equal(csvName, 'timecodes-difference.csv');
      assert.equal(csv.split('\r\n')[2], `2,\"\"\"x\"\", y\",,,,"${refused.replaceAll('"', '""')}"`);
    } finally {
      await session.detach();
      rmSync(folder, { recursive: true, force: true });
    }
  });

  it('keeps the lines, the settings and the view across a reload, until told to clear them', async () => {
    await mode('displays');
    await page.click('#tempo', { clickCount: 3 });
    await page.type('#tempo', '90');
    await mode('sum');
    await choose('#fps', '25');
    await choose('#sample-rate', '96000');
    await page.click('#lenient');
    await enter('01:00:00:00\n00:00:10:00');
    await page.waitForFunction(() => JSON.parse(localStorage.getItem('tavro-calculator') ?? '{}').lines?.endsWith('10:00'));
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    const fields = () => page.evaluate(() => ({
      mode: document.querySelector('input[name=mode]:checked').value,
      fps: document.getElementById('fps').value,
      sampleRate: document.getElementById('sample-rate').value,
      lenient: document.getElementById('lenient').checked,
      tempo: document.getElementById('tempo').value,
      lines: document.getElementById('lines').value,
    }));
    assert.deepEqual(await fields(), { mode: 'sum', fps: '25', sampleRate: '96000', lenient: true, tempo: '90',
      lines: '01:00:00:00\n00:00:10:00' });
    assert.equal(await textOf('#closing .answer'), '01:00:10:00', 'and answered at once');

    page.once('dialog', (dialog) => dialog.accept());
    await page.click('#forget');
    await settle();
    const first = { mode: 'displays', fps: '29.97df', sampleRate: '48000', lenient: false, tempo: '120',
      lines: '01:00:00;00\n00:59:59;29\n00:01:00;00' };
    assert.deepEqual(await fields(), first);
    assert.equal(await page.evaluate(() => localStorage.getItem('tavro-calculator')), null);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.deepEqual(await fields(), first);
  });

  it('shows every mode at a desktop and a phone size, light and dark, with nothing axe-core finds; screenshots in the log',
    async () => {
      const sizes = { desktop: { width: 1280, height: 800 },
        phone: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true } };
      const examples = {
        displays: ['29.97df', '01:00:00;00\n00:59:59;29\n00:01:00;00'],
        convert: ['23.976', '01:00:00:00\n00:59:59:23\n01:00:00:24'],
        sum: ['25', '01:00:00:00\n00:10:00:00 - 250\n00:00:00:25 +\n-00:00:01:00'],
        difference: ['29.97df', '00:59:00;02\n01:00:00;00\n00:59:59;29'],
      };
      const shots = [];
      const faults = [];
      for (const [size, viewport] of Object.entries(sizes)) {
        await page.setViewport(viewport);
        for (const scheme of ['light', 'dark']) {
          await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
          for (const [view, [fps, text]] of Object.entries(examples)) {
            await mode(view);
            await choose('#fps', fps);
            await paste(text);
            const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
            assert.ok(overflow <= 0, `nothing sticks out sideways in ${view} at ${size} size (${overflow} px)`);
            // axe-core is put into the page by the browser's own tools (the page's Content-Security-Policy
            // allows no script it does not serve), again after the phone size reloads the page.
            if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(axe.source);
            const found = await page.evaluate(() => axe.run(document).then(({ violations }) => violations.map(
              ({ id, help, nodes }) => `${id} (${help}): ${nodes.map(({ target }) => target.join(' ')).join(', ')}`)));
            faults.push(...found.map((fault) => `${view}, ${size}, ${scheme}: ${fault}`));
            const shot = path.join(outputDir, `page-${view}-${size}${scheme === 'dark' ? '-dark' : ''}.png`);
            await page.screenshot({ path: shot, fullPage: true });
            shots.push(shot);
          }
        }
      }
      await page.emulateMediaFeatures([]);
      await page.setViewport({ width: 1100, height: 900 });
      console.log(`screenshots: ${shots.join(' ')}`);
      assert.deepEqual(faults, []);
    });

  it('asks for nothing but its own files', () => {
    const foreign = requests.filter((url) => !url.startsWith(`${origin}/`) && !url.startsWith('data:') &&
      !url.startsWith('blob:'));
    assert.deepEqual(foreign, []);
    assert.deepEqual(problems, []);
  });

  it('works opened straight from the disk, with no manifest or service worker asked for', async () => {
    const local = await browser.newPage();
    const errors = [];
    local.on('pageerror', (error) => errors.push(error.message));
    local.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warn') errors.push(message.text());
    });
    await local.goto(pathToFileURL(path.join(pageDir, 'index.html')).href);
    await local.waitForSelector('body[data-ready="true"]', { timeout: 10000 });
    assert.equal(await local.$eval('#results [data-display="smpte"] dd', (node) => node.textContent), '01:00:00;00');
    assert.equal(await local.$('link[rel=manifest]'), null);
    assert.equal(await local.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
    assert.deepEqual(errors, []);
    await local.close();
  });

  it('installs for offline use when served, and works with the server gone', async () => {
    assert.equal(await page.$eval('link[rel=manifest]', (node) => node.href), `${origin}/manifest.webmanifest`);
    const manifest = JSON.parse(readFileSync(path.join(pageDir, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.start_url, './');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the service worker serves the page');
    const summary = await textOf('#summary');
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    server = null;
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await textOf('#summary'), summary);
  });
});
