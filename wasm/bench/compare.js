// Formatting and reading one million drop-frame timecodes at 29.97 fps, in one run, by:
// - the tavro package (WebAssembly), in one batch call and one call per timecode;
// - smpte-timecode, the most used timecode package of the npm registry (the peer);
// - a minimal hand-written JavaScript drop-frame writer and reader (the floor);
// - the native tavro command, reading the same lines from standard input.
// Every answer is checked against the others before it is timed. Prints the medians of five runs
// and the ratios: peer/tavro is how many times faster tavro is than the peer (goal: at least 10).
//   node wasm/bench/compare.js [path to the tavro command]
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import Timecode from 'smpte-timecode';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const packageDir = path.resolve(root, process.env.TAVRO_WASM_PACKAGE ?? 'build/wasm/package');
const tavro = await (await import(pathToFileURL(path.join(packageDir, 'index.js')).href)).load();
const command = process.argv[2] ? path.resolve(process.argv[2]) : path.join(root, 'build/release/cli/tavro');

const count = 1_000_000;
const framesPerDay = 2_589_408; // 24 hours of 29.97 drop-frame labels
const options = { format: 'smpte-drop', fps: 30, rate: 48000 };

// Frames spread over the day, and the first sample of each at 48 kHz (tavro works in samples).
const frames = Array.from({ length: count }, (_, i) => (i * 2_654_435) % framesPerDay);
const samples = new Array(count);
for (let i = 0; i < count; ++i) samples[i] = new tavro.Timecode(frames[i], '29.97df').firstSample(48000);

// The floor: drop-frame labels written and read with the textbook arithmetic, nothing else.
function two(value) {
  return value < 10 ? `0${value}` : `${value}`;
}
function floorFormat(frame) {
  const tenMinutes = Math.floor(frame / 17982);
  const rest = frame % 17982;
  const label = frame + 18 * tenMinutes + (rest > 1 ? 2 * Math.floor((rest - 2) / 1798) : 0);
  const ff = label % 30;
  const seconds = Math.floor(label / 30);
  return `${two(Math.floor(seconds / 3600))};${two(Math.floor(seconds / 60) % 60)};${two(seconds % 60)};${two(ff)}`;
}
function floorParse(text) {
  const hours = Number(text.slice(0, 2));
  const minutes = Number(text.slice(3, 5));
  const seconds = Number(text.slice(6, 8));
  const ff = Number(text.slice(9, 11));
  const totalMinutes = 60 * hours + minutes;
  return 108000 * hours + 1800 * minutes + 30 * seconds + ff - 2 * (totalMinutes - Math.floor(totalMinutes / 10));
}

const texts = tavro.formatMany(samples, options);
const peerTexts = frames.map((frame) => new Timecode(frame, 29.97, true).toString());
for (let i = 0; i < count; i += 997) {
  const expected = texts[i];
  if (peerTexts[i].replace(/:/g, ';') !== expected || floorFormat(frames[i]) !== expected) {
    throw new Error(`frame ${frames[i]}: tavro ${expected}, peer ${peerTexts[i]}, floor ${floorFormat(frames[i])}`);
  }
  if (new Timecode(peerTexts[i], 29.97, true).frameCount !== frames[i] || floorParse(expected) !== frames[i]) {
    throw new Error(`${expected} does not read back to frame ${frames[i]}`);
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Nanoseconds per timecode, the median of five runs after one discarded run.
function time(work) {
  let sink = 0;
  const runs = [];
  for (let run = 0; run < 6; ++run) {
    const start = process.hrtime.bigint();
    sink += work();
    runs.push(Number(process.hrtime.bigint() - start) / count);
  }
  if (Number.isNaN(sink)) throw new Error('no result');
  return median(runs.slice(1));
}

const rows = [];
function measure(name, cases) {
  const results = Object.fromEntries(Object.entries(cases).map(([who, work]) => [who, work && time(work)]));
  rows.push([name, results]);
}

const peerFrameCounts = (list) => {
  let sum = 0;
  for (let i = 0; i < count; ++i) sum += new Timecode(list[i], 29.97, true).frameCount;
  return sum;
};

measure('format', {
  batch: () => tavro.formatMany(samples, options).length,
  perCall: () => {
    let length = 0;
    for (let i = 0; i < count; ++i) length += tavro.format(samples[i], options).length;
    return length;
  },
  peer: () => {
    let length = 0;
    for (let i = 0; i < count; ++i) length += new Timecode(frames[i], 29.97, true).toString().length;
    return length;
  },
  floor: () => {
    let length = 0;
    for (let i = 0; i < count; ++i) length += floorFormat(frames[i]).length;
    return length;
  },
});
// formatMany answers with all its texts in an array, which the loops above let go one by one: here
// every contestant keeps its million texts, as a caller of formatMany has them, and pays the garbage
// collector for a million live strings.
measure('format, texts kept', {
  batch: () => tavro.formatMany(samples, options).length,
  perCall: () => samples.map((position) => tavro.format(position, options)).length,
  peer: () => frames.map((frame) => new Timecode(frame, 29.97, true).toString()).length,
  floor: () => frames.map(floorFormat).length,
});
measure('parse', {
  batch: () => tavro.parseMany(texts, options)[count - 1],
  perCall: () => {
    let sum = 0;
    for (let i = 0; i < count; ++i) sum += tavro.parse(texts[i], options);
    return sum;
  },
  peer: () => peerFrameCounts(peerTexts),
  floor: () => {
    let sum = 0;
    for (let i = 0; i < count; ++i) sum += floorParse(texts[i]);
    return sum;
  },
});

// The native command over the same lines: the whole run, process start and line I/O included.
let native = null;
if (existsSync(command)) {
  const run = (args, lines, expected) => {
    const input = lines.join('\n') + '\n';
    const times = [];
    for (let i = 0; i < 3; ++i) {
      const start = process.hrtime.bigint();
      const result = spawnSync(command, args, { input, encoding: 'utf8', maxBuffer: 1 << 28 });
      times.push(Number(process.hrtime.bigint() - start) / count);
      if (result.status !== 0 || result.stdout !== expected) throw new Error(`tavro ${args.join(' ')}: ${result.stderr}`);
    }
    return median(times);
  };
  const common = ['--format', 'smpte-drop', '--fps', '30', '--rate', '48000'];
  native = {
    format: run(['format', ...common], samples.map(String), texts.join('\n') + '\n'),
    parse: run(['parse', ...common], texts, samples.join('\n') + '\n'),
  };
}

const fixed = (value, digits = 1) => (value === undefined || value === null ? '–' : value.toFixed(digits));
console.log(`${count} drop-frame timecodes at 29.97 fps, Node ${process.version}; ns per timecode, medians of 5 runs`);
console.log('| work | tavro batch | tavro per call | smpte-timecode (peer) | floor (hand-written JS) | tavro command |' +
  ' peer/batch | peer/per call | batch/floor | command/batch |');
console.log('|---|---|---|---|---|---|---|---|---|---|');
for (const [name, { batch, perCall, peer, floor }] of rows) {
  const nativeTime = native?.[name];
  console.log(`| ${name} | ${fixed(batch)} | ${fixed(perCall)} | ${fixed(peer)} | ${fixed(floor)} | ${fixed(nativeTime)} |` +
    ` ${fixed(peer / batch)}× | ${fixed(peer / perCall)}× | ${fixed(batch / floor, 2)}× |` +
    ` ${nativeTime ? `${fixed(nativeTime / batch, 2)}×` : '–'} |`);
}
if (!native) console.log(`(no tavro command at ${command})`);
