// The package under test: the one that TAVRO_WASM_PACKAGE names (make test-wasm unpacks the tarball
// that npm pack made and names it), else the build's package folder.
import { accessSync, constants } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

export const packageDir = path.resolve(root, process.env.TAVRO_WASM_PACKAGE ?? 'build/wasm/package');
// The interface, as the package's ES module entry loads it.
export const tavro = await (await import(pathToFileURL(path.join(packageDir, 'index.js')).href)).load();
// The native command, for the agreement tests.
export const command = path.resolve(root, process.env.TAVRO_COMMAND ?? 'build/dev/cli/tavro');
export const pageDir = path.resolve(root, process.env.TAVRO_WASM_PAGE ?? 'build/wasm/page');
export const outputDir = path.resolve(root, process.env.TAVRO_WASM_OUTPUT ?? 'build/wasm');

// Debian's chromium, or the one CHROMIUM names; null where there is none.
export function findChromium() {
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

// Chromium's options for the tests: nothing it would fetch for itself (the machine may have no
// network), and no sandbox for root, who cannot have one.
export function chromiumArguments() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}
