// Tavro's timecode interface for bundles that run in a browser (the package's "browser" entry):
// load() instantiates the WebAssembly module once, from the copy embedded in
// tavro-wasm-embedded.js, and resolves to the interface, whose functions are synchronous.
//   import { load } from 'tavro';
//   const { Timecode } = await load();
// A bundler copies no .wasm of a package beside its bundle, and a bundle's format may have no
// import.meta to find one with; the embedded copy needs neither.
import createTavroModule from './tavro-wasm.js';
import wasmBytes from './tavro-wasm-embedded.js';

let loading;

export function load() {
  loading ??= createTavroModule({ wasmBinary: wasmBytes() })
    .then((module) => module.tavro, (error) => {
      loading = undefined;
      throw error;
    });
  return loading;
}
