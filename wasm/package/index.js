// Tavro's timecode interface as an ES module, for Node and browsers: load() instantiates the
// WebAssembly module once and resolves to the interface, whose functions are synchronous.
//   import { load } from 'tavro';
//   const { Timecode } = await load();
// The .wasm is read from tavro.wasm beside this file (from the disk in Node, by fetch elsewhere),
// or taken from the copy embedded in tavro-wasm-embedded.js where that file cannot be read.
import createTavroModule from './tavro-wasm.js';

async function wasmFile() {
  const url = new URL('tavro.wasm', import.meta.url);
  if (url.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    return readFile(url);
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  return response.arrayBuffer();
}

let loading;

export function load() {
  loading ??= wasmFile()
    .catch(async () => (await import('./tavro-wasm-embedded.js')).default())
    .then((wasmBinary) => createTavroModule({ wasmBinary }))
    .then((module) => module.tavro, (error) => {
      loading = undefined;
      throw error;
    });
  return loading;
}
