// The calculator page with many lines, in Debian's chromium, headless: in each mode, 10,000 lines
// pasted at once, then one keystroke at the end of the text and one at its start. Times run from
// the event to the first frame painted after the page has drawn its answer; a keystroke's time
// also from the key press, which includes the browser's own editing of a 10,000-line text area.
// The most elements the page held is counted after each answer and at each step of a scroll
// through the results. Prints the medians of the rounds, interleaved by mode, and each against
// its goal (1 s for the paste, 100 ms for a keystroke, 20,000 elements): below 1 meets it.
// make bench runs it on two cores (taskset): the page's script and the browser's painting each get
// one, as on the smallest machine that runs it.
//   node wasm/bench/page.js [rounds]
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import puppeteer from 'puppeteer-core';

import { pageDir } from '../test/tavro.js';

const rounds = Number(process.argv[2] ?? 3);
const lineCount = 10_000;
const modes = ['displays', 'convert', 'sum', 'difference'];
const goals = { paste: 1000, keyAtEnd: 100, keyAtStart: 100, elements: 20_000 };

const chromium = process.env.CHROMIUM ?? ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((file) => {
  try {
    accessSync(file, constants.X_OK);
    return true;
  } catch {
    return false;
  }
});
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
const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--allow-file-access-from-files'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });

// In the page: `painted(from)` resolves to the time from `from` to the frame painted after the next
// drawing of the answers; elements are counted at each drawing.
function instrument() {
  window.mostElements = 0;
  const waiting = [];
  new MutationObserver(() => {
    window.mostElements = Math.max(window.mostElements, document.getElementsByTagName('*').length);
    // The page draws inside an animation frame; a task posted now runs once that frame is painted.
    const channel = new MessageChannel();
    channel.port1.onmessage = () => waiting.splice(0).forEach((resolve) => resolve(performance.now()));
    channel.port2.postMessage(null);
  }).observe(document.body, { attributes: true, attributeFilter: ['data-rendered'] });
  window.nextPaint = () => new Promise((resolve) => waiting.push(resolve));
  document.addEventListener('keydown', () => { window.keyAt = performance.now(); }, true);
  document.addEventListener('input', () => { window.inputAt = performance.now(); }, true);
}

async function round(page, mode) {
  await page.goto(pathToFileURL(path.join(pageDir, 'index.html')).href);
  await page.waitForSelector('body[data-ready="true"]');
  await page.evaluate(instrument);
  await page.click(`input[name=mode][value=${mode}]`);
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
  console.log(`calculator page, ${lineCount} lines, medians of ${rounds} rounds (time/goal, elements/goal)`);
  console.log(['mode', 'paste ms', 'key at end ms (from input)', 'key at start ms (from input)', 'elements']
    .map((title) => title.padStart(14)).join(' '));
  for (const mode of modes) {
    const m = (key) => median(results[mode].map((result) => result[key]));
    const cell = (key) => `${m(key).toFixed(0)} ${(m(key) / goals[key]).toFixed(2)}`;
    const key = (name) => `${cell(name)} (${m(`${name}FromInput`).toFixed(0)})`;
    console.log([mode, cell('paste'), key('keyAtEnd'), key('keyAtStart'),
      `${m('elements')} ${(m('elements') / goals.elements).toFixed(2)}`].map((value) => value.padStart(14)).join(' '));
  }
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
