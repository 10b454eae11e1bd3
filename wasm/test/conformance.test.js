// The table of cases that every surface answers alike (tests/conformance/cases.tsv), run through
// the package: each row's op as the JavaScript call a user makes, its settings as that call's
// options. A failure names the row's line in the table.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { it } from 'node:test';

import { tavro } from './tavro.js';

const { FrameRate, Timecode, TavroError, format, parse, convert, calc, note, handler } = tavro;

const table = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tests/conformance/cases.tsv');

// The table's escapes: \t, \\ and \u{HEX}.
function unescape(field) {
  return field.replace(/\\(t|\\|u\{([0-9A-Fa-f]+)\})/g, (_, what, hex) =>
    what === 't' ? '\t' : what === '\\' ? '\\' : String.fromCodePoint(parseInt(hex, 16)));
}

// The command's option names as the package's, and the settings whose values are numbers there.
const optionNames = { 'from-fps': 'fromFps', 'to-fps': 'toFps', 'from-rate': 'fromRate', 'to-rate': 'toRate',
  'offset-ms': 'offsetMs', 'wrap-24h': 'wrap24h', 'no-negative': 'noNegative', 'drop-frame-style': 'dropFrameStyle' };
const numbers = new Set(['rate', 'fromRate', 'toRate', 'tempo', 'offsetMs', 'decimals', 'ticks']);

function optionsOf(settings) {
  const options = {};
  for (const setting of settings.split(' ').filter(Boolean)) {
    const [name, ...value] = setting.split('=');
    const key = optionNames[name] ?? name;
    if (value.length === 0) {
      options[key] = true;
    } else {
      const text = unescape(value.join('='));
      options[key] = numbers.has(key) && text.trim() !== '' && !Number.isNaN(Number(text)) ? Number(text) : text;
    }
  }
  return options;
}

const read = (text) => {
  const [frames, rate] = text.split('@');
  return new Timecode(Number(frames), rate);
};

// Each op as a user of the package writes it; the answer as the table writes it.
const ops = {
  format: (input, options) => format(Number(input), options),
  parse: (input, options) => String(parse(input, options)),
  convert: (input, options) => convert(input, options),
  calc: (input, { lenient, ...options }) => calc(input, { lenient, ...options }),
  diff: (input, options) => {
    const [from, to] = input.split(' ');
    return calc(from, to, { ...options, diff: true });
  },
  compare: (input) => {
    const [a, b] = input.split(' ').map(read);
    return ['<', '=', '>'][a.compare(b) + 1];
  },
  identical: (input) => {
    const [a, b] = input.split(' ').map(read);
    return a.identical(b) ? 'yes' : 'no';
  },
  plus: (input) => {
    const [a, b] = input.split(' ').map(read);
    return a.plus(b).toString();
  },
  note: (input, options) => note(Number(input), options),
  handler: (input) => handler(input),
  rate: (input) => new FrameRate(input).toString(),
};

// A position or frame count that a JavaScript number cannot hold exactly, in or out, is refused
// by the package (OUT_OF_RANGE, its message naming that limit), where the other surfaces answer: a
// row whose input or answer holds such a number may have that refusal for its answer.
const numberLimit = /beyond the integers a JavaScript number holds exactly/;
const holdsHugeNumber = (...texts) => texts.some((text) => /\d{16,}/.test(text));

const cases = readFileSync(table, 'utf8').split('\n').map((line, index) => ({ line: index + 1, text: line }))
  .filter(({ text }) => text !== '' && !text.startsWith('#'))
  .map(({ line, text }) => {
    const [op, input, settings, expect, message] = text.split('\t');
    return { line, op, input: unescape(input), settings, expect: unescape(expect), message: message && unescape(message) };
  });

it('answers every case of the table as the other surfaces do', () => {
  const problems = [];
  for (const { line, op, input, settings, expect, message } of cases) {
    const where = `cases.tsv:${line}: ${op} ${JSON.stringify(input)} ${settings}`;
    if (!Object.hasOwn(ops, op)) {
      problems.push(`${where}: no such op`);
      continue;
    }
    let answer;
    try {
      answer = ops[op](input, optionsOf(settings));
    } catch (error) {
      if (!(error instanceof TavroError)) {
        problems.push(`${where}: throws ${error}`);
        continue;
      }
      if (!expect.startsWith('!') && error.code === 'OUT_OF_RANGE' && numberLimit.test(error.message) &&
        holdsHugeNumber(input, expect)) continue;
      answer = `!${error.code}`;
      if (message !== undefined && !error.message.includes(message)) {
        problems.push(`${where}: the message ${JSON.stringify(error.message)} holds no ${JSON.stringify(message)}`);
      }
    }
    if (answer !== expect) problems.push(`${where}: ${JSON.stringify(answer)}, not ${JSON.stringify(expect)}`);
  }
  assert.ok(cases.length > 0, `no cases in ${table}`);
  assert.deepEqual(problems, []);
});
