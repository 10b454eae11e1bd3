// The package and the native tavro command give the same answers on the same inputs. The command
// reads one input per line from standard input and answers one line each (an empty line for an
// input it refuses, with the reason on standard error). The WebAssembly build writes and reads
// doubles with its libc's snprintf and strtod where the native build uses std::to_chars and
// std::from_chars, so the milliseconds rows check that both give the same text.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { describe, it } from 'node:test';

import { command, tavro } from './tavro.js';

const { format, parse, convert, calc, note, handler, TavroError } = tavro;

function run(args, lines) {
  const result = spawnSync(command, args, { input: lines.map((line) => `${line}\n`).join(''), encoding: 'utf8' });
  if (result.error) throw result.error;
  const answers = result.stdout.split('\n');
  assert.equal(answers.pop(), '', `tavro ${args.join(' ')} ends its output with a line break`);
  assert.equal(answers.length, lines.length, `tavro ${args.join(' ')} answers every line: ${result.stderr}`);
  return { answers, status: result.status, stderr: result.stderr };
}

// The package's answer for each input, its TavroError where it throws one.
function answersOf(call, inputs) {
  return inputs.map((input) => {
    try {
      return String(call(input));
    } catch (error) {
      if (!(error instanceof TavroError)) throw error;
      return error;
    }
  });
}

// A position that the command gives and a JavaScript number cannot hold exactly.
function beyondNumbers(answer) {
  return /^-?\d+$/.test(answer) && !Number.isSafeInteger(Number(answer));
}

// The command's answers against the package's: a refused input is an empty line there and a
// TavroError here, and the command's message for it holds the package's.
function agree(args, inputs, call) {
  const { answers, status, stderr } = run(args, inputs);
  const expected = answersOf(call, inputs);
  let refused = false;
  inputs.forEach((input, index) => {
    const answer = expected[index];
    if (!(answer instanceof TavroError)) {
      assert.equal(answers[index], answer, `tavro ${args.join(' ')} on ${JSON.stringify(input)}`);
    } else if (answer.code === 'OUT_OF_RANGE' && beyondNumbers(answers[index])) {
      assert.match(answer.message, /JavaScript number/);
    } else {
      refused = true;
      assert.equal(answers[index], '', `tavro ${args.join(' ')} refuses ${JSON.stringify(input)}`);
      assert.ok(stderr.includes(answer.message),
        `tavro ${args.join(' ')} says ${JSON.stringify(answer.message)}: ${stderr}`);
    }
  });
  assert.equal(status, refused ? 1 : 0, `tavro ${args.join(' ')} exit status`);
}

const available = existsSync(command);
const general = available && spawnSync(command, ['calc', '1', '--fps', '25']).status === 0;
const skip = !available ? `no tavro command at ${command} (TAVRO_COMMAND names it)`
  : !general ? `${command} has no calc subcommand: it predates the general interface` : false;

// Positions around the wrap points of fields and far out, both signs.
const positions = [0, 1, 1599, 1600, 1601, 1602, 47999, 48000, 2879999, 2882880, 28771200, 172799827, 172799828,
  4147199999, 4147200000, 2 ** 31, 2 ** 40 + 3, 2 ** 50 - 1].flatMap((p) => [p, -p]).filter((p, i, all) =>
  all.indexOf(p) === i);

const displaySettings = [
  ['smpte', ['--fps', '30'], { fps: '30' }],
  ['smpte', ['--fps', '29.97df'], { fps: '29.97df' }],
  ['smpte', ['--fps', '23.976', '--rate', '44100'], { fps: '23.976', rate: 44100 }],
  ['smpte-drop', ['--fps', '60'], { fps: '60' }],
  ['smpte-fractional', ['--fps', '24'], { fps: '24' }],
  ['smpte-compact', ['--fps', '25'], { fps: '25' }],
  ['frames', ['--fps', '59.94df'], { fps: '59.94df' }],
  ['frames-drop', ['--fps', '30', '--rate', '96000'], { fps: '30', rate: 96000 }],
  ['decimal', ['--rate', '11025'], { rate: 11025 }],
  ['samples', [], {}],
  ['ms', ['--rate', '44100'], { rate: 44100 }],
  ['beats', ['--tempo', '97.5'], { tempo: 97.5 }],
  ['bars-beats', ['--tempo', '140', '--meter', '7/8'], { tempo: 140, meter: '7/8' }],
  ['bars-beats', ['--tempo', '120', '--ticks', 'decimal', '--duration'], { tempo: 120, ticks: 'decimal', duration: true }],
  ['feet-frames', ['--fps', '24'], { fps: '24' }],
  ['seconds', ['--decimals', '6', '--rate', '44100'], { decimals: 6, rate: 44100 }],
];

// The double writer and reader are the same in every version of the command: these rows need only
// one (the command before the general interface reads leniently without being asked).
describe('the double writer and reader agree with the native ones', { skip: available ? false : skip }, () => {
  const lenient = general ? ['--lenient'] : [];

  it('milliseconds: the same six significant digits from both double writers', () => {
    // Sample rates that make long and repeating fractions, at every magnitude, and the rounding edges
    // where six digits carry into a seventh (999999.5 ms) or into the exponent form.
    const rates = [7, 44100, 48000, 88200, 192000, 384000];
    const samples = [];
    for (let k = 0; k <= 50; ++k) samples.push(2 ** k, 2 ** k + 1, 3 ** Math.min(k, 33) - 1);
    samples.push(47999976, 47999952, 48000000 - 24, 4799999, 4800001);
    for (const rate of rates) {
      agree(['format', '--format', 'ms', '--rate', String(rate)], samples, (s) => format(s, { format: 'ms', rate }));
    }
  });

  it('milliseconds: the same positions from both double readers', () => {
    const texts = ['257.2', '.5', '1e3', '1E+3', '-0.0004', '3.6e+06', '0.000000000000000001', '1e-400', '1e400',
      '123456789012345678901234567890', '4.9e-324', '2.2250738585072014e-308', '0.1e1', '9007199254740993',
      '1.5.5', '12ms'];
    for (const rate of [44100, 48000]) {
      const options = { format: 'ms', rate, lenient: true };
      agree(['parse', '--format', 'ms', '--rate', String(rate), ...lenient], texts, (text) => parse(text, options));
    }
    agree(['parse', '--format', 'beats', '--tempo', '120', ...lenient], texts,
      (text) => parse(text, { format: 'beats', tempo: 120, lenient: true }));
  });

});

describe('agreement with the tavro command', { skip }, () => {
  for (const [display, args, options] of displaySettings) {
    it(`format and parse --format ${display} ${args.join(' ')}`, () => {
      const all = { ...options, format: display };
      agree(['format', '--format', display, ...args], positions, (samples) => format(samples, all));
      const texts = positions.map((samples) => format(samples, all));
      agree(['parse', '--format', display, ...args], texts, (text) => parse(text, all));
    });
  }

  it('strict and lenient reading of awkward text', () => {
    const texts = ['00:00:00:30', '01.02.03.04', '1:2', '00:01:00;00', '00:01:00;02', ' 01:00:00:00 ', '-00:00:01:00',
      '99:99:99:99', 'abc', '', '01:00:00:00:00', '100:00:00:00'];
    for (const fps of ['30', '29.97df', '25']) {
      agree(['parse', '--fps', fps], texts, (text) => parse(text, { fps }));
      agree(['parse', '--fps', fps, '--lenient'], texts, (text) => parse(text, { fps, lenient: true }));
    }
  });

  it('convert across displays and rates', () => {
    const texts = ['01:00:00:00', '00:59:59:29', '00:00:00:00', '-00:00:00:01', '10:00:00:00'];
    const cases = [
      [['--from', 'smpte', '--to', 'smpte-drop'], { from: 'smpte', to: 'smpte-drop' }],
      [['--from-fps', '25', '--to-fps', '29.97df', '--to', 'smpte'], { fromFps: '25', toFps: '29.97df', to: 'smpte' }],
      [[], {}],
      [['--from-fps', '30', '--to-fps', '23.976', '--to', 'frames'], { fromFps: '30', toFps: '23.976', to: 'frames' }],
      [['--from-rate', '48000', '--to-rate', '44100', '--to', 'samples'], { fromRate: 48000, toRate: 44100, to: 'samples' }],
      [['--from-fps', '24', '--to-fps', '25', '--to', 'smpte', '--keep', 'frames'],
        { fromFps: '24', toFps: '25', to: 'smpte', keep: 'frames' }],
      [['--from-fps', '30', '--to-fps', '29.97df', '--to', 'smpte', '--keep', 'frames', '--anchor', '00:59:59:29'],
        { fromFps: '30', toFps: '29.97df', to: 'smpte', keep: 'frames', anchor: '00:59:59:29' }],
    ];
    for (const [args, options] of cases) agree(['convert', ...args], texts, (text) => convert(text, options));
    // Sample positions between sample rates, up to rates far beyond any frame rate.
    const samples = ['0', '1', '-1', '1601', '-48001', '9007199254740991', '4503599627370496'];
    for (const [fromRate, toRate] of [[48000, 44100], [44100, 48000], [8000, 2000000], [2147483647, 1], [1, 7]]) {
      agree(['convert', '--from', 'samples', '--to', 'samples', '--from-rate', String(fromRate), '--to-rate',
        String(toRate)], samples, (text) => convert(text, { from: 'samples', to: 'samples', fromRate, toRate }));
    }
  });

  it('calc', () => {
    const expressions = ['01:00:00:00 + 00:10:00:00 - 250', '00:00:10:00 -', '-00:00:01:00', '23:59:59:24 + 2',
      '00:00:00:25'];
    agree(['calc', '--fps', '25'], expressions, (text) => calc(text, { fps: 25 }));
    agree(['calc', '--fps', '25', '--frames', '--wrap-24h'], expressions,
      (text) => calc(text, { fps: 25, frames: true, wrap24h: true }));
    agree(['calc', '--fps', '25', '--no-negative'], expressions, (text) => calc(text, { fps: 25, noNegative: true }));
    agree(['calc', '--fps', '29.97df'], ['00:59:59;29 + 1', '00:01:00;02 - 1'], (text) => calc(text, { fps: '29.97df' }));
    const pairs = ['00:59:00;02 01:00:00;00', '01:00:00;00 00:59:00;02', '00:00:00;00 00:01:00;00'];
    agree(['calc', '--diff', '--fps', '29.97df'], pairs,
      (pair) => calc(...pair.split(' '), { diff: true, fps: '29.97df' }));
    agree(['calc', '--diff', '--frames', '--fps', '29.97df'], pairs,
      (pair) => calc(...pair.split(' '), { diff: true, frames: true, fps: '29.97df' }));
  });

  it('note and handler', () => {
    const frequencies = ['440', '466.16', '261.63', '27.5', '28159', '20000'];
    agree(['note'], frequencies, (hertz) => note(Number(hertz)));
    agree(['note', '--flats', '--ascii'], frequencies, (hertz) => note(Number(hertz), { flats: true, ascii: true }));
    // Refused frequencies in their messages, each written in its shortest form by both double writers:
    // fixed, exponent, and the ties and edges between them.
    const refused = ['-5', '0', '30000.5', '-466.16', '28160', '1e21', '-0.000001', '-1e-7', '1.7976931348623157e308',
      '-5e-324', '123456789012345680000', '-0.1', '-100000000000000000000', '-1e-5'];
    agree(['note'], refused, (hertz) => note(Number(hertz)));
    const names = tavro.handlers().flatMap(({ guid, name }) => [guid, guid.toLowerCase(), name]);
    agree(['handler'], [...names, 'CodecNone'], handler);
  });
});
