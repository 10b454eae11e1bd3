// The calculator page with many lines, in Debian's chromium, headless: in each mode, 10,000 lines
// pasted at once, then one keystroke at the end of the text and one at its start. Times run from
// the event to the first frame painted after the page has drawn its answer; a keystroke's time
// also from the key press, which includes the browser's own editing of a 10,000-line text area,
// measured alone as well: a text area by itself holding the same text. The most elements the page
// held is counted after each answer and at each step of a scroll through the results. Prints the
// medians of the rounds, interleaved by mode, each against its goal (1 s for the paste, 100 ms for
// a keystroke, 20,000 elements; below 1 meets it) and a keystroke against the text area alone;
// where TAVRO_BENCH_ROWS names a file, appends them to make bench's table there.
// make bench runs it on two cores (taskset): the page's script and the browser's painting each get
// one, as on the smallest machine that runs it.
//   node wasm/bench/page.js [rounds]
import { appendFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import puppeteer from 'puppeteer-core';

import { chromiumArguments, findChromium, pageDir } from '../test/tavro.js';

const rounds = Number(process.argv[2] ?? 3);
const lineCount = 10_000;
const alone = 'text area alone';
const modes = ['displays', 'convert', 'sum', 'difference', alone];
const goals = { paste: 1000, keyAtEnd: 100, keyAtStart: 100, elements: 20_000 };

const chromium = findChromium();
if (!chromium) {
  console.log('page benchmark: no chromium (CHROMIUM names it); skipped');
  process.exit(0);
}

// Frame counts and timecodes at 29.97 drop-frame, one in 500 a label that does not exist.
const text = Array.from({ length: lineCount }, (_, i) => {
  if (i % 500 === 7) return '00:01:00;00';
  return i % 2 ? String((i * 7919) % 2589408) : `0${i % 10}:${String(i % 60).padStart(2, '0')}:1${i % 10};${String(i % 30).padStart(2, '0')}`;
}).join('\n');

const profile = mkdtempSync(path.join(tmpdir(), 'tavro-page-bench-'));
const args = [...chromiumArguments(), '--allow-file-access-from-files'];
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });

// A text area alone, as the page's is, holding the same text: what the browser's own editing and
// painting of it take, the least a keystroke in the page can take.
const bare = `<!doctype html><meta charset="utf-8"><body style="max-width: 60rem; margin: 0 auto; padding: 1rem">
<textarea id="lines" rows="6" spellcheck="false" style="display: block; width: 100%; padding: 0.4rem 0.6rem;
font: 1.05rem ui-monospace, 'DejaVu Sans Mono', monospace"></textarea>`;

// In the page: \`nextPaint()\` resolves to the time of the frame painted after the next drawing of the
// answers (in the bare text area, after the next input); elements are counted at each drawing.
function instrument(alone) {
  window.mostElements = 0;
  const waiting = [];
  // Posted while a frame is being made (the page draws inside an animation frame), a task runs once
  // that frame is painted.
  function afterPaint() {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => waiting.splice(0).forEach((resolve) => resolve(performance.now()));
    channel.port2.postMessage(null);
  }
  if (alone) {
    document.addEventListener('input', () => requestAnimationFrame(afterPaint));
  } else {
    new MutationObserver(() => {
      window.mostElements = Math.max(window.mostElements, document.getElementsByTagName('*').length);
      afterPaint();
    }).observe(document.body, { attributes: true, attributeFilter: ['data-rendered'] });
  }
  window.nextPaint = () => new Promise((resolve) => waiting.push(resolve));
  document.addEventListener('keydown', () => { window.keyAt = performance.now(); }, true);
  document.addEventListener('input', () => { window.inputAt = performance.now(); }, true);
}

async function round(page, mode) {
  if (mode === alone) {
    await page.goto('about:blank');
    await page.setContent(bare);
  } else {
    await page.goto(pathToFileURL(path.join(pageDir, 'index.html')).href);
    await page.waitForSelector('body[data-ready="true"]');
  }
  await page.evaluate(instrument, mode === alone);
  if (mode !== alone) await page.click(`input[name=mode][value=${mode}]`);
  const paste = await page.evaluate(async (value) => {
    const field = document.getElementById('lines');
    const painted = nextPaint();
    const start = performance.now();
    field.value = value;
    field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
    return (await painted) - start;
  }, text);
  const keys = {};
  for (const [name, where] of [['keyAtEnd', 'End'], ['keyAtStart', 'Home']]) {
    await page.focus('#lines');
    await page.keyboard.down('Control');
    await page.keyboard.press(where);
    await page.keyboard.up('Control');
    const painted = page.evaluate(() => nextPaint());
    await page.keyboard.press('Digit1');
    const at = await painted;
    const [fromKey, fromInput] = await page.evaluate((end) => [end - keyAt, end - inputAt], at);
    keys[name] = fromKey;
    keys[`${name}FromInput`] = fromInput;
  }
  // Through the results in 24 steps from top to bottom, counting the elements at each.
  const elements = await page.evaluate(async () => {
    let most = window.mostElements;
    for (let step = 0; step <= 24; ++step) {
      scrollTo(0, (document.documentElement.scrollHeight * step) / 24);
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      most = Math.max(most, document.getElementsByTagName('*').length);
    }
    return most;
  });
  return { paste, ...keys, elements };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const results = Object.fromEntries(modes.map((mode) => [mode, []]));
  for (let r = 0; r < rounds; ++r) {
    for (const mode of modes) results[mode].push(await round(page, mode));
  }
  console.log(`calculator page, ${lineCount} lines, medians of ${rounds} rounds: times in ms, each against its goal`
    + ' (/goal) and a keystroke against the text area alone (/alone); "input" is from the input event');
  const columns = ['mode', 'paste', '/goal', 'key at end', '/goal', '/alone', 'input', 'key at start', '/goal', '/alone',
    'input', 'elements', '/goal'];
  console.log(columns.map((title, i) => (i === 0 ? title.padEnd(16) : title.padStart(i % 4 === 3 ? 12 : 7))).join(' '));
  const m = (mode, key) => median(results[mode].map((result) => result[key]));
  for (const mode of modes) {
    const ratio = (value, to) => (value / to).toFixed(2);
    const key = (name) => [m(mode, name).toFixed(0), ratio(m(mode, name), goals[name]),
      ratio(m(mode, name), m(alone, name)), m(mode, `${name}FromInput`).toFixed(0)];
    const elements = mode === alone ? ['', ''] : [m(mode, 'elements'), ratio(m(mode, 'elements'), goals.elements)];
    const cells = [mode, m(mode, 'paste').toFixed(0), ratio(m(mode, 'paste'), goals.paste), ...key('keyAtEnd'),
      ...key('keyAtStart'), ...elements];
    console.log(cells.map((cell, i) => (i === 0 ? cell.padEnd(16) : String(cell).padStart(i % 4 === 3 ? 12 : 7)))
      .join(' '));
  }
  if (process.env.TAVRO_BENCH_ROWS) {
    // make bench's table: each mode's figures against their goals, and the text area alone's
    // keystrokes for what the browser itself takes.
    const rows = [];
    const ms = (value) => `${value.toFixed(0)} ms`;
    const shown = { displays: 'every display', convert: 'converted', sum: 'sum', difference: 'differences' };
    for (const mode of modes) {
      const keys = [['keyAtEnd', 'a key at the end'], ['keyAtStart', 'a key at the start']];
      if (mode === alone) {
        for (const [name, what] of keys) {
          rows.push({ case: `${what}, the text area alone`, ratio: m(alone, name) / goals[name], reads: 'x 100 ms',
            detail: `${ms(m(alone, name))} from the key press, ${ms(m(alone, `${name}FromInput`))} from its input `
              + 'event' });
        }
        continue;
      }
      rows.push({ case: `${shown[mode]}: ${lineCount.toLocaleString('en')} lines pasted`,
        ratio: m(mode, 'paste') / goals.paste, reads: 'x 1 s', goal: '<=1', detail: ms(m(mode, 'paste')) });
      for (const [name, what] of keys) {
        rows.push({ case: `${shown[mode]}: ${what}`, ratio: m(mode, name) / goals[name], reads: 'x 100 ms', goal: '<=1',
          detail: `${ms(m(mode, name))} from the key press (${(m(mode, name) / m(alone, name)).toFixed(2)}x the text `
            + `area alone), ${ms(m(mode, `${name}FromInput`))} from its input event` });
      }
      rows.push({ case: `${shown[mode]}: the most elements`, ratio: m(mode, 'elements') / goals.elements,
        reads: 'x 20,000 elements', goal: '<=1', detail: `${m(mode, 'elements')} elements` });
    }
    appendFileSync(process.env.TAVRO_BENCH_ROWS,
      rows.map((row) => `${JSON.stringify({ section: 'Calculator page', ...row })}\n`).join(''));
  }
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
