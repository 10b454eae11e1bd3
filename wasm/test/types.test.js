// The package's index.d.ts, compiled by TypeScript against a file of typical calls and misuses.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, cpSync, mkdirSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { it } from 'node:test';

import { packageDir } from './tavro.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const tsc = path.resolve(here, '../node_modules/typescript/bin/tsc');

it('the types accept what users write and refuse the misuses marked', () => {
  // A project folder that finds the package under test as node_modules/tavro.
  const project = mkdtempSync(path.join(tmpdir(), 'tavro-types-'));
  try {
    cpSync(path.join(here, 'types'), project, { recursive: true });
    mkdirSync(path.join(project, 'node_modules'));
    symlinkSync(packageDir, path.join(project, 'node_modules', 'tavro'), 'dir');
    const result = spawnSync(process.execPath, [tsc, '-p', path.join(project, 'tsconfig.json')], { encoding: 'utf8' });
    assert.equal(result.status, 0, result.stdout + result.stderr);
  } finally {
    rmSync(project, { recursive: true, force: true });
  }
});
