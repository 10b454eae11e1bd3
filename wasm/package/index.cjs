// Tavro's timecode interface as a CommonJS module, for Node: load() instantiates the WebAssembly
// module once and resolves to the interface, whose functions are synchronous.
//   const { load } = require('tavro');
//   load().then(({ Timecode }) => { ... });
// The .wasm is read from tavro.wasm beside this file, or taken from the copy embedded in
// tavro-wasm-embedded.cjs where that file cannot be read (a bundle).
const createTavroModule = require('./tavro-wasm.cjs');

async function wasmFile() {
  return require('node:fs/promises').readFile(require('node:path').join(__dirname, 'tavro.wasm'));
}

let loading;

function load() {
  loading ??= wasmFile()
    .catch(() => require('./tavro-wasm-embedded.cjs')())
    .then((wasmBinary) => createTavroModule({ wasmBinary }))
    .then((module) => module.tavro, (error) => {
      loading = undefined;
      throw error;
    });
  return loading;
}

module.exports = { load };
