// The package as projects take it in: a CommonJS program, ES module programs (tavro/ready too),
// TypeScript with module nodenext compiled to both kinds, and esbuild bundles of both in every
// output format, run in Node and in Chromium. Every program prints the same answers.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';

import * as esbuild from 'esbuild';
import puppeteer from 'puppeteer-core';

import { chromiumArguments, findChromium, packageDir } from './tavro.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const tsc = path.resolve(here, '../node_modules/typescript/bin/tsc');
const chromium = findChromium();
const answers = JSON.stringify([true, true, '01:00:00;00', '01:00:00:00']);

// A project folder holding the files of `fixtures`, with the package under test (or `tavro`) as
// node_modules/tavro.
function project(fixtures, tavro = packageDir) {
  const folder = mkdtempSync(path.join(tmpdir(), 'tavro-consumer-'));
  cpSync(path.join(here, fixtures), folder, { recursive: true });
  mkdirSync(path.join(folder, 'node_modules'));
  symlinkSync(tavro, path.join(folder, 'node_modules', 'tavro'), 'dir');
  return folder;
}

function node(file) {
  const result = spawnSync(process.execPath, [file], { encoding: 'utf8' });
  return { ...result, output: result.stdout.trim() };
}

const programs = ['app.cjs', 'app.mjs', 'ready.mjs'];

describe('programs in Node', () => {
  let folder;
  before(() => { folder = project('consumers'); });
  after(() => rmSync(folder, { recursive: true, force: true }));

  for (const program of programs) {
    it(`runs ${program}`, () => {
      const { output, stderr } = node(path.join(folder, program));
      assert.equal(output, answers, stderr);
    });
  }

  it('names its licence, author and keywords, and ships the licence', () => {
    const { license, author, keywords } = JSON.parse(readFileSync(path.join(packageDir, 'package.json'), 'utf8'));
    assert.equal(license, 'MIT');
    assert.match(author, /\S/);
    assert.ok(keywords.includes('timecode'));
    assert.match(readFileSync(path.join(packageDir, 'LICENSE'), 'utf8'), /^MIT License/);
  });

  it('keeps an uncaught error\'s report short, the module\'s .wasm off its lines', () => {
    const { status, stderr } = node(path.join(folder, 'uncaught.mjs'));
    assert.equal(status, 1);
    assert.match(stderr, /TavroError: .*frame 30 does not exist at 30 fps/);
    assert.match(stderr, /code: 'FIELD_OUT_OF_RANGE'/);
    const longest = Math.max(...stderr.split('\n').map((line) => line.length));
    assert.ok(longest <= 160, `the longest line of the report has ${longest} characters:\n${stderr}`);
  });

  it('runs from its embedded .wasm where tavro.wasm is missing', () => {
    const copy = mkdtempSync(path.join(tmpdir(), 'tavro-package-'));
    const missing = project('consumers', copy);
    try {
      cpSync(packageDir, copy, { recursive: true, dereference: true });
      rmSync(path.join(copy, 'tavro.wasm'));
      for (const program of programs) assert.equal(node(path.join(missing, program)).output, answers, program);
    } finally {
      rmSync(copy, { recursive: true, force: true });
      rmSync(missing, { recursive: true, force: true });
    }
  });
});

describe('TypeScript, module nodenext', () => {
  let folder;
  before(() => {
    folder = project('types');
    for (const kind of ['cjs', 'esm']) {
      mkdirSync(path.join(folder, kind));
      cpSync(path.join(folder, 'app.ts'), path.join(folder, kind, 'app.ts'));
      writeFileSync(path.join(folder, kind, 'package.json'),
        JSON.stringify({ type: kind === 'esm' ? 'module' : 'commonjs' }));
    }
  });
  after(() => rmSync(folder, { recursive: true, force: true }));

  it('type-checks what users write, refuses the misuses marked, and compiles programs that run', () => {
    const result = spawnSync(process.execPath, [tsc, '-p', path.join(folder, 'tsconfig.json')], { encoding: 'utf8' });
    assert.equal(result.status, 0, result.stdout + result.stderr);
    assert.match(readFileSync(path.join(folder, 'cjs', 'app.js'), 'utf8'), /require\("tavro"\)/);
    for (const kind of ['cjs', 'esm']) {
      const { output, stderr } = node(path.join(folder, kind, 'app.js'));
      assert.equal(output, answers, `${kind}: ${stderr}`);
    }
  });
});

describe('esbuild bundles', () => {
  let folder;
  const bundles = {};
  before(async () => {
    folder = project('consumers');
    for (const program of programs) {
      // tavro/ready waits for the module at the top level, which only an ES module can.
      for (const format of program === 'ready.mjs' ? ['esm'] : ['esm', 'cjs', 'iife']) {
        for (const platform of ['node', 'browser']) {
          const outfile = path.join(folder, 'out', `${program}.${platform}.${format === 'esm' ? 'mjs' : 'cjs'}`);
          const { warnings } = await esbuild.build({
            entryPoints: [path.join(folder, program)], bundle: true, format, platform, outfile, logLevel: 'silent',
          });
          bundles[`${program} as ${format} for ${platform}`] = { program, outfile, format, platform, warnings };
        }
      }
    }
  });
  after(() => rmSync(folder, { recursive: true, force: true }));

  it('bundles without a warning, but where an ES module goes into a format without import.meta for Node', () => {
    for (const [name, { program, format, platform, warnings }] of Object.entries(bundles)) {
      const expected = program.endsWith('.mjs') && format !== 'esm' && platform === 'node' ? ['empty-import-meta'] : [];
      assert.deepEqual([...new Set(warnings.map((warning) => warning.id))], expected, name);
    }
  });

  it('runs the bundles for Node in Node', () => {
    for (const [name, { outfile, platform }] of Object.entries(bundles)) {
      if (platform === 'node') assert.equal(node(outfile).output, answers, name);
    }
  });

  // The timeout only ends a run whose bundle never prints.
  it('runs the bundles for browsers in Chromium',
    { skip: chromium ? false : 'no chromium on PATH (CHROMIUM names it)', timeout: 120_000 },
    async () => {
      const browser = await puppeteer.launch({ executablePath: chromium, args: chromiumArguments() });
      try {
        for (const [name, { outfile, format, platform }] of Object.entries(bundles)) {
          if (platform !== 'browser') continue;
          const page = await browser.newPage();
          const printed = new Promise((resolve, reject) => {
            page.once('console', (message) => resolve(message.text()));
            page.once('pageerror', reject);
          });
          await page.addScriptTag({ content: readFileSync(outfile, 'utf8'), type: format === 'esm' ? 'module' : '' });
          assert.equal(await printed, answers, name);
          await page.close();
        }
      } finally {
        await browser.close();
      }
    });
});

// The ES module entry as a page loads it from a server: puppeteer answers the page's requests from
// the package's folder, as a static server would, and refuses the files named.
describe('the ES module entry in Chromium', { skip: chromium ? false : 'no chromium on PATH (CHROMIUM names it)' },
  () => {
    const origin = 'http://tavro.test';
    const types = { '.js': 'text/javascript', '.wasm': 'application/wasm' };
    let browser;
    before(async () => {
      browser = await puppeteer.launch({ executablePath: chromium, args: chromiumArguments() });
    });
    after(() => browser.close());

    for (const refused of [[], ['tavro.wasm']]) {
      it(refused.length ? 'takes the embedded .wasm where tavro.wasm cannot be fetched' : 'fetches tavro.wasm', async () => {
        const page = await browser.newPage();
        const requested = [];
        await page.setRequestInterception(true);
        page.on('request', (request) => {
          const url = new URL(request.url());
          const name = url.pathname.slice(1);
          if (url.origin !== origin) return request.abort();
          if (name === '') return request.respond({ contentType: 'text/html', body: '<!doctype html>' });
          requested.push(name);
          const file = path.join(packageDir, name);
          if (refused.includes(name) || !existsSync(file)) return request.respond({ status: 404, body: '' });
          return request.respond({ contentType: types[path.extname(name)], body: readFileSync(file) });
        });
        await page.goto(`${origin}/`);
        const printed = await page.evaluate(async () => {
          const tavro = await (await import('/index.js')).load();
          return JSON.stringify([typeof tavro.version === 'string', (await (await import('/index.js')).load()) === tavro,
            new tavro.Timecode(107892, '29.97df').toString(), tavro.format(172800000, { fps: 25 })]);
        });
        assert.equal(printed, answers);
        assert.deepEqual(requested.filter((name) => name.startsWith('tavro')),
          ['tavro-wasm.js', 'tavro.wasm', ...(refused.length ? ['tavro-wasm-embedded.js'] : [])]);
        await page.close();
      });
    }
  });
