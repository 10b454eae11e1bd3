// Tavro's timecode interface for Node and browsers. The WebAssembly module is embedded in
// tavro-wasm.js and instantiated once, when this module is first imported; every function below is
// synchronous from then on.
import createTavroModule from './tavro-wasm.js';

const { tavro } = await createTavroModule();

export const {
  version, TavroError, FrameRate, Timecode, format, parse, convert, calc, note, handler, handlers, formats,
  formatMany, parseMany,
} = tavro;
export default tavro;
