// Types of the package's entry: load() resolves to the interface, declared in api.d.cts. The
// classes are types here; their values are members of what load() resolves to.
import type { Tavro } from './api.cjs';

export type {
  Tavro, ErrorCode, TavroError, FrameRateLike, FrameRate, Rounding, Keep, RateChangeOptions, DropFrameStyle,
  ArithmeticOptions, DisplayName, DisplayOptions, ReadOptions, Timecode, ConvertOptions, CalcOptions, FramesAnswer,
  TextsAnswer,
} from './api.cjs';

/**
 * Instantiates the WebAssembly module (once; later calls resolve to the same interface).
 * @example const { Timecode } = await load(); new Timecode(107892, '29.97df').toString() === '01:00:00;00'
 */
export function load(): Promise<Tavro>;
