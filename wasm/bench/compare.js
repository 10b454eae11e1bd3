// The tavro package (WebAssembly) against smpte-timecode, the most used timecode package of the npm
// registry (the peer), on drop-frame timecodes at 29.97 fps, in one run:
// - per object: new Timecode(n, rate).toString(), and Timecode.parse;
// - batches: formatMany and parseMany against the peer's loop over the same million timecodes,
//   every contestant keeping its million answers in an array, as formatMany's caller has them;
// - import: a fresh Node process until the first answer (the package's `await load()` included).
// A minimal hand-written JavaScript drop-frame writer and reader (the floor) shows what the work
// costs with nothing else in it. Every answer is checked against the others before it is timed;
// rounds are interleaved and the medians compared. Prints the table of ratios with the goals:
// peer/tavro is how many times faster tavro is; where TAVRO_BENCH_ROWS names a file, appends the
// rows to it too, one JSON object a line, for the table of make bench.
//   node wasm/bench/compare.js
import { spawnSync } from 'node:child_process';
import { appendFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import Peer from 'smpte-timecode';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const packageDir = path.resolve(root, process.env.TAVRO_WASM_PACKAGE ?? 'build/wasm/package');
const entry = pathToFileURL(path.join(packageDir, 'index.js')).href;
const tavro = await (await import(entry)).load();
const { Timecode, formatMany, parseMany } = tavro;

const count = 1_000_000;
const rounds = 7;
const framesPerDay = 2_589_408; // 24 hours of 29.97 drop-frame labels
const options = { format: 'smpte-drop', fps: 30, rate: 48000 };

// Frames spread over the day, and the first sample of each at 48 kHz (the batch functions take
// sample positions).
const frames = Array.from({ length: count }, (_, i) => (i * 2_654_435) % framesPerDay);
const samples = frames.map((frame) => new Timecode(frame, '29.97df').firstSample(48000));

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
  return `${two(Math.floor(seconds / 3600))}:${two(Math.floor(seconds / 60) % 60)}:${two(seconds % 60)};${two(ff)}`;
}
function floorParse(text) {
  const hours = Number(text.slice(0, 2));
  const minutes = Number(text.slice(3, 5));
  const seconds = Number(text.slice(6, 8));
  const ff = Number(text.slice(9, 11));
  const totalMinutes = 60 * hours + minutes;
  return 108000 * hours + 1800 * minutes + 30 * seconds + ff - 2 * (totalMinutes - Math.floor(totalMinutes / 10));
}

// The texts in each one's own style (the display's drop-frame style, the timecode's, the peer's
// ':'-only one), checked to name the same labels.
const texts = formatMany(samples, options);
const labels = frames.map((frame) => new Timecode(frame, '29.97df').toString());
const peerTexts = frames.map((frame) => new Peer(frame, 29.97, true).toString());
const sameLabel = (text) => text.replace(/[:;]/g, ':');
for (let i = 0; i < count; i += 997) {
  const expected = sameLabel(floorFormat(frames[i]));
  if (sameLabel(texts[i]) !== expected || sameLabel(labels[i]) !== expected || sameLabel(peerTexts[i]) !== expected) {
    throw new Error(`frame ${frames[i]}: ${texts[i]}, ${labels[i]}, peer ${peerTexts[i]}, floor ${floorFormat(frames[i])}`);
  }
  if (Timecode.parse(labels[i], '29.97df').frames !== frames[i] || parseMany([texts[i]], options)[0] !== samples[i] ||
    new Peer(peerTexts[i], 29.97, true).frameCount !== frames[i] || floorParse(labels[i]) !== frames[i]) {
    throw new Error(`${labels[i]} does not read back to frame ${frames[i]}`);
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function loop(work) {
  return () => {
    let sum = 0;
    for (let i = 0; i < count; ++i) sum += work(i);
    return sum;
  };
}

// Each row: its contestants, timed in interleaved rounds (the first round discarded), in ns per
// timecode.
const rows = {
  'new Timecode(n, rate).toString()': {
    tavro: loop((i) => new Timecode(frames[i], '29.97df').toString().length),
    peer: loop((i) => new Peer(frames[i], 29.97, true).toString().length),
    floor: loop((i) => floorFormat(frames[i]).length),
  },
  'Timecode.parse(text, rate)': {
    tavro: loop((i) => Timecode.parse(labels[i], '29.97df').frames),
    peer: loop((i) => new Peer(peerTexts[i], 29.97, true).frameCount),
    floor: loop((i) => floorParse(labels[i])),
  },
  'formatMany (texts kept)': {
    tavro: () => formatMany(samples, options).length,
    peer: () => frames.map((frame) => new Peer(frame, 29.97, true).toString()).length,
    floor: () => frames.map(floorFormat).length,
  },
  'parseMany': {
    tavro: () => parseMany(texts, options)[count - 1],
    peer: () => peerTexts.map((text) => new Peer(text, 29.97, true).frameCount)[count - 1],
    floor: () => labels.map(floorParse)[count - 1],
  },
};
const times = Object.fromEntries(Object.entries(rows).map(([name, contestants]) =>
  [name, Object.fromEntries(Object.keys(contestants).map((who) => [who, []]))]));
for (let round = 0; round <= rounds; ++round) {
  for (const [name, contestants] of Object.entries(rows)) {
    for (const [who, work] of Object.entries(contestants)) {
      const start = process.hrtime.bigint();
      if (Number.isNaN(work())) throw new Error(`${name}: ${who} has no answer`);
      if (round > 0) times[name][who].push(Number(process.hrtime.bigint() - start) / count);
    }
  }
}

// Import: milliseconds from a fresh process's start of the import until its first answer.
const importers = {
  tavro: `const start = performance.now(); const { load } = await import(${JSON.stringify(entry)});
    const { Timecode } = await load(); new Timecode(0, '29.97df').toString();
    console.log(performance.now() - start);`,
  peer: `const start = performance.now(); const { default: Peer } = await import('smpte-timecode');
    new Peer(0, 29.97, true).toString(); console.log(performance.now() - start);`,
};
const importTimes = { tavro: [], peer: [] };
for (let round = 0; round <= rounds; ++round) {
  for (const [who, program] of Object.entries(importers)) {
    const result = spawnSync(process.execPath, ['--input-type=module', '-e', program],
      { cwd: path.dirname(fileURLToPath(import.meta.url)), encoding: 'utf8' });
    if (result.status !== 0) throw new Error(`import of ${who}: ${result.stderr}`);
    if (round > 0) importTimes[who].push(Number(result.stdout));
  }
}

const goals = { 'new Timecode(n, rate).toString()': 1.5, 'Timecode.parse(text, rate)': 1.5,
  'formatMany (texts kept)': 3, 'parseMany': 10 };
const fixed = (value, digits = 1) => value.toFixed(digits);
const rowsOut = [];
console.log(`${count} drop-frame timecodes at 29.97 fps, Node ${process.version}; medians of ${rounds} interleaved rounds`);
console.log('| work | tavro | smpte-timecode (peer) | floor (hand-written JS) | peer/tavro | goal |');
console.log('|---|---|---|---|---|---|');
for (const [name, { tavro: ours, peer, floor }] of Object.entries(times)) {
  const ratio = median(peer) / median(ours);
  console.log(`| ${name}, ns | ${fixed(median(ours))} | ${fixed(median(peer))} | ${fixed(median(floor))} |` +
    ` ${fixed(ratio, 2)}× | ≥ ${goals[name]}× ${ratio >= goals[name] ? 'met' : 'not met'} |`);
  rowsOut.push({ case: name, ratio, reads: 'x faster than smpte-timecode', goal: `>=${goals[name]}`,
    detail: `${fixed(median(ours))} ns against ${fixed(median(peer))} ns` });
}
const importRatio = median(importTimes.tavro) / median(importTimes.peer);
console.log(`| import until the first answer, ms | ${fixed(median(importTimes.tavro), 2)} |` +
  ` ${fixed(median(importTimes.peer), 2)} | – | tavro/peer ${fixed(importRatio, 2)}× |` +
  ` ≤ 2× ${importRatio <= 2 ? 'met' : 'not met'} |`);
rowsOut.push({ case: 'import until the first answer (await load() included)', ratio: importRatio,
  reads: "x smpte-timecode's time", goal: '<=2',
  detail: `${fixed(median(importTimes.tavro), 2)} ms against ${fixed(median(importTimes.peer), 2)} ms` });
if (process.env.TAVRO_BENCH_ROWS) {
  appendFileSync(process.env.TAVRO_BENCH_ROWS,
    rowsOut.map((row) => `${JSON.stringify({ section: 'JavaScript', ...row })}\n`).join(''));
}
