// The package under test: the one that TAVRO_WASM_PACKAGE names (make test-wasm unpacks the tarball
// that npm pack made and names it), else the build's package folder.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

export const packageDir = path.resolve(root, process.env.TAVRO_WASM_PACKAGE ?? 'build/wasm/package');
export const tavro = await import(pathToFileURL(path.join(packageDir, 'index.js')).href);
// The native command, for the agreement tests.
export const command = path.resolve(root, process.env.TAVRO_COMMAND ?? 'build/dev/cli/tavro');
export const pageDir = path.resolve(root, process.env.TAVRO_WASM_PAGE ?? 'build/wasm/page');
export const outputDir = path.resolve(root, process.env.TAVRO_WASM_OUTPUT ?? 'build/wasm');
