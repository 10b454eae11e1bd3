// Tavro's timecode interface, loaded: named exports behind a top-level await, for ES modules that
// may wait for it while they are imported.
//   import { Timecode } from 'tavro/ready';
// The package's own entry (by name, so that a bundle for browsers takes its browser entry).
import { load } from 'tavro';

const tavro = await load();

export const {
  version, TavroError, FrameRate, Timecode, format, parse, convert, calc, note, handler, handlers, formats,
  formatMany, parseMany,
} = tavro;
export default tavro;
