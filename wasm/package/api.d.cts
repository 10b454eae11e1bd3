// Types of the interface that load() resolves to (the package's entries name them from here). The
// rules every surface shares (a sample's frame, rate changes, the drop-frame style, equality by the
// instant, strict and lenient reading) are those of Tavro's general interface, in docs/rules.md.
// Positions and frame counts are numbers holding whole numbers within
// ±(2^53 - 1); anything else given is a TavroError (NOT_WHOLE_NUMBER, OUT_OF_RANGE) or a TypeError.
// Every function refuses, with a TypeError naming it, an option it does not have.

/** Why a call failed; `TavroError.code`. */
export type ErrorCode =
  | 'EMPTY_TEXT' | 'STRAY_CHARACTER' | 'WRONG_FIELD_COUNT' | 'WRONG_SEPARATOR' | 'FIELD_OUT_OF_RANGE'
  | 'NO_SUCH_DROP_FRAME_LABEL' | 'NOT_WHOLE_NUMBER' | 'OUT_OF_RANGE'
  | 'BAD_FRAME_RATE' | 'NO_DROP_FRAME_AT_RATE' | 'BAD_SAMPLE_RATE' | 'BAD_METER' | 'BAD_SETTINGS'
  | 'RATE_MISMATCH' | 'NEGATIVE_RESULT' | 'BAD_EXPRESSION' | 'NO_SUCH_NOTE' | 'NO_SUCH_HANDLER';

/**
 * Thrown for every refused input or setting.
 * @example
 * try { parse('00:00:00:30') } catch (e) { e.code === 'FIELD_OUT_OF_RANGE'; e.text === '00:00:00:30' }
 */
export class TavroError extends Error {
  readonly name: 'TavroError';
  readonly code: ErrorCode;
  /** The input that was refused, as given. */
  readonly text: string;
  /** In formatMany and parseMany: the index of the item that failed. */
  readonly index?: number;
}

/** What a frame rate may be given as: a FrameRate, its text ('29.97df', '24000/1001') or a number (25, 29.97). */
export type FrameRateLike = FrameRate | string | number;

/** An exact frame rate: N or N × 1000/1001 frames per second, with or without drop-frame numbering. */
export class FrameRate {
  /**
   * @example new FrameRate('29.97df'); new FrameRate('23.976'); new FrameRate('24000/1001'); new FrameRate(25)
   * new FrameRate('25df') // throws NO_DROP_FRAME_AT_RATE; new FrameRate('29.9') // throws BAD_FRAME_RATE
   */
  constructor(text: string);
  /** @example new FrameRate(30000, 1001, { dropFrame: true }); a number that is not whole reads as its text: new FrameRate(29.97) */
  constructor(numerator: number, denominator?: number, options?: { dropFrame?: boolean });
  constructor(numerator: number, options: { dropFrame?: boolean });
  static from(rate: FrameRateLike): FrameRate;
  /** Frames per second in lowest terms: 30000/1001 for 29.97. */
  readonly numerator: number;
  readonly denominator: number;
  /** Frames a timecode's frames field counts per second: 30 for 29.97. */
  readonly nominal: number;
  /** Whether the rate is nominal × 1000/1001. */
  readonly fractional: boolean;
  readonly dropFrame: boolean;
  equals(other: unknown): boolean;
  /** The text the constructor reads back: '25', '29.97df', '23.976', '31000/1001'. */
  toString(): string;
  toJSON(): string;
}

export type Rounding = 'nearest' | 'down' | 'up';

/**
 * What a change of frame rate keeps: 'instant' (the default: the nearest frame at the new rate) or
 * 'frames' (a speed change: the same frames played at the new rate, each keeping its count from the
 * anchor, whose label stays; a length in frames stays, a length in time changes by the speed factor).
 */
export type Keep = 'instant' | 'frames';

/** How a timecode or a range moves to another frame rate. */
export interface RateChangeOptions {
  /** Keeping the instant: the frame chosen at the new rate; default 'nearest'. Refused (BAD_SETTINGS) with keep 'frames'. */
  rounding?: Rounding;
  /** Default 'instant'. */
  keep?: Keep;
  /**
   * Keeping the frames: the timecode whose label is kept, at the rate converted from (a Timecode, or
   * its text read strictly there); default 00:00:00:00 for a timecode and the start for a range.
   * Refused (BAD_SETTINGS) when keeping the instant.
   */
  anchor?: Timecode | string;
}

/** How a drop-frame timecode is written: 'frames' "01:00:00;00" (the default), 'all' "01;00;00;00". */
export type DropFrameStyle = 'frames' | 'all';

export interface ArithmeticOptions {
  /** Bring results into one day of labels, [00:00:00:00, 24:00:00:00). */
  wrap24h?: boolean;
  /** false: a result before 00:00:00:00 throws NEGATIVE_RESULT. Default true. */
  allowNegative?: boolean;
}

/** A display by name ('smpte-drop') or by the host's number (0 to 16). */
export type DisplayName =
  | 'decimal' | 'samples' | 'smpte' | 'smpte-fractional' | 'smpte-drop' | 'beats' | 'bars-beats' | 'frames'
  | 'frames-drop' | 'smpte-compact' | 'ms' | 'feet-frames' | 'seconds' | (string & {}) | number;

/** The settings of a display, as the tavro command's options. */
export interface DisplayOptions {
  /** The display; default 'smpte'. */
  format?: DisplayName;
  /** Samples per second; default 48000. */
  rate?: number;
  /** Frame rate; default 30. */
  fps?: FrameRateLike;
  /** Quarter notes per minute: needed by the beats and bars-beats displays. */
  tempo?: number;
  /** Time signature; default '4/4'. */
  meter?: string;
  /** Ticks per beat, or 'decimal' for three decimals of a beat; default 100. */
  ticks?: number | 'decimal';
  /** Where bar 1 begins, in milliseconds; default 0. */
  offsetMs?: number;
  /** bars-beats text is a length counted from 0:0. */
  duration?: boolean;
  /** Timecode displays show hours modulo 24. */
  wrap24h?: boolean;
  /** Decimals of the seconds display, 0 to 9; default 3. */
  decimals?: number;
  /** Drop-frame texts: 'frames' (default) writes ';' before the frames only, '01:00:00;00'; 'all' between every field, the host's '01;00;00;00'. Both are read. */
  dropFrameStyle?: DropFrameStyle;
  /** Plain numbers: ms with its tenths in full and no exponent ('3599996.4' for '3.6e+06'), clock time without its padding blanks. */
  plain?: boolean;
}

export interface ReadOptions {
  /**
   * Read as the host application's time display reads, which refuses almost nothing; default false
   * (strict: a wrong text throws, saying why). A timecode: every run of digits is a field and any other
   * character separates them, the last field being the frames, the one before it the seconds, then
   * minutes and hours; a '.' makes the digits after it a fraction of the field before it, and reading
   * ends there. A fraction of a frame is a position within the frame for parse, dropped by
   * Timecode.parse. Empty or blank text is refused (EMPTY_TEXT) in either reading.
   * @example parse('00:00:00:30', { lenient: true }) === 48000 // frame 30 at 30 fps is one second
   * parse('1.2.3.4', { lenient: true }) === 1920 // frame 1.2 at 30 fps, 48 kHz
   * Timecode.parse('01:00:00.00', 30, { lenient: true }).frames === 1800 // one minute: '.00' is a fraction
   * Timecode.parse('1.2.3.4', 30, { lenient: true }).frames === 1
   */
  lenient?: boolean;
}

/** What a batch of Timecode that goes on past refused items answers. */
export interface FramesAnswer {
  /** Each item's frame count; NaN for a refused item. */
  frames: Float64Array;
  /** A TavroError for each refused item, with its index, in index order. */
  errors: TavroError[];
}
export interface TextsAnswer {
  /** Each item's text; '' for a refused item. */
  texts: string[];
  errors: TavroError[];
}

/** A frame position (negative allowed) at a frame rate. Immutable. */
export class Timecode {
  /** @example new Timecode(107892, '29.97df').toString() === '01:00:00;00' */
  constructor(frames?: number, fps?: FrameRateLike);
  /**
   * 'HH:MM:SS:FF' (';' before the frames at a drop-frame rate) or a whole frame count.
   * @example Timecode.parse('01:00:00;00', '29.97df').frames === 107892
   * Timecode.parse('00:00:00:25', 25) // throws FIELD_OUT_OF_RANGE
   */
  static parse(text: string, fps?: FrameRateLike, options?: ReadOptions): Timecode;
  /** The frame that holds a sample. @example Timecode.fromSamples(1601, { rate: 48000, fps: 30 }).frames === 1 */
  static fromSamples(samples: number, options?: { rate?: number; fps?: FrameRateLike }): Timecode;
  /**
   * A sum of timecodes and frame counts joined by '+' and '-', at one rate.
   * @example Timecode.evaluate('01:00:00:00 + 00:10:00:00 - 250', 25).toString() === '01:09:50:00'
   */
  static evaluate(expression: string, fps?: FrameRateLike, options?: ArithmeticOptions & ReadOptions): Timecode;
  /** Frames from `from` to `to` (to - from), at one rate. */
  static framesBetween(from: Timecode, to: Timecode): number;
  /**
   * Batches at one rate that go on past a refused item: each item's answer (NaN or '' for a refused
   * one) and, for each refused item, its TavroError with its index. Settings that cannot be used and
   * items of the wrong type throw, as the single calls do.
   * @example Timecode.parseMany(['00:00:01:00', 'x'], 25) // { frames: Float64Array [25, NaN], errors: [STRAY_CHARACTER, index 1] }
   */
  static parseMany(texts: ArrayLike<string>, fps?: FrameRateLike, options?: ReadOptions): FramesAnswer;
  static evaluateMany(expressions: ArrayLike<string>, fps?: FrameRateLike, options?: ReadOptions): FramesAnswer;
  static convertMany(frames: ArrayLike<number>, fps: FrameRateLike, toFps: FrameRateLike,
    options?: RateChangeOptions): FramesAnswer;
  static toStringMany(frames: ArrayLike<number>, fps?: FrameRateLike,
    options?: { wrap24h?: boolean; dropFrameStyle?: DropFrameStyle }): TextsAnswer;
  /** The texts that new Timecode(frame, fps).format(options) gives. */
  static formatMany(frames: ArrayLike<number>, fps?: FrameRateLike, options?: Omit<DisplayOptions, 'fps'>): TextsAnswer;
  readonly frames: number;
  readonly fps: FrameRate;
  /** The earliest sample that shows this frame (48000 a second unless given). @example new Timecode(1, '29.97').firstSample(48000) === 1602 */
  firstSample(rate?: number): number;
  /** '01:00:00:00'; '01:00:00;00' at drop-frame rates ('01;00;00;00' with dropFrameStyle 'all'); '-00:00:00:01' before zero. */
  toString(options?: { wrap24h?: boolean; dropFrameStyle?: DropFrameStyle }): string;
  toJSON(): string;
  /** The text in any display at a sample rate, at the timecode's own frame rate. */
  format(options?: Omit<DisplayOptions, 'fps'>): string;
  /**
   * The same instant at another rate, or with keep 'frames' the same frames (a speed change).
   * @example new Timecode(86400, 24).convertTo(25).frames === 90000
   * new Timecode(86400, 24).convertTo(25, { keep: 'frames' }).frames === 86400
   * Timecode.parse('01:00:01:00', 24).convertTo(25, { keep: 'frames', anchor: '01:00:00:00' }).toString() === '01:00:00:24'
   */
  convertTo(fps: FrameRateLike, options?: RateChangeOptions): Timecode;
  /** A sum at one rate (RATE_MISMATCH otherwise); a number is a count of frames. */
  plus(other: Timecode | number, options?: ArithmeticOptions): Timecode;
  minus(other: Timecode | number, options?: ArithmeticOptions): Timecode;
  /** -1, 0 or 1: by the instant, exactly, across rates. @example new Timecode(1, 30).compare(new Timecode(1, 25)) === -1 */
  compare(other: Timecode): -1 | 0 | 1;
  /** The same instant, across rates (compare gives 0); false for anything that is not a Timecode. */
  equals(other: unknown): boolean;
  /** The same frame at the same rate. @example new Timecode(0, 25).identical(new Timecode(0, 30)) === false */
  identical(other: unknown): boolean;
}

/** The version of the library, such as '2.0.0'. */
export const version: string;

/** The text of a sample position. @example format(178710400) === '01:02:03:04' */
export function format(samples: number, options?: DisplayOptions): string;
/**
 * The sample position of a text (strict unless lenient).
 * @example parse('01:00:00:00') === 172800000
 * parse('00:01:00;00', { fps: '29.97df' }) // throws NO_SUCH_DROP_FRAME_LABEL
 */
export function parse(text: string, options?: DisplayOptions & ReadOptions): number;

export interface ConvertOptions extends Omit<DisplayOptions, 'format'>, ReadOptions {
  /** Display of the input; default 'smpte'. */
  from?: DisplayName;
  /** Display of the output; default 'decimal', as the tavro command's. */
  to?: DisplayName;
  /** Frame rates of the input and output; default fps. */
  fromFps?: FrameRateLike;
  toFps?: FrameRateLike;
  /**
   * Sample rates of the input and output; default rate. Between sample rates the position goes to the first sample
   * at toRate at or after the instant read, exactly.
   */
  fromRate?: number;
  toRate?: number;
  /**
   * From smpte to a timecode display at another frame rate: the frame the timecode moves to, by
   * Timecode.convertTo's rule, instead of the frame that holds its first sample.
   * @example convert('00:00:00:23', { fromFps: 24, toFps: 25, to: 'smpte', rounding: 'nearest' }) === '00:00:00:24'
   */
  rounding?: Rounding;
  /**
   * Between frame displays: keep 'frames' plays the same frames at toFps, each keeping its count from
   * the anchor (a Timecode at fromFps, or its text read there; default 00:00:00:00), whose label stays.
   * Refused (BAD_SETTINGS) with a rounding, and for a display that is not a frame display.
   * @example convert('01:00:01:00', { fromFps: 24, toFps: 25, to: 'smpte', keep: 'frames', anchor: '01:00:00:00' }) === '01:00:00:24'
   */
  keep?: Keep;
  anchor?: Timecode | string;
}
/**
 * A text read in one display and written in another.
 * @example convert('01:00:00:00', { to: 'smpte-drop' }) === '01:00:00;00'; convert('01:00:00:00') === '1:00:00.000'
 */
export function convert(text: string, options?: ConvertOptions): string;

export interface CalcOptions extends ReadOptions {
  /** Frame rate of the timecodes and the answer; default 30. */
  fps?: FrameRateLike;
  /** The time from the first timecode to the second (end - expression). */
  diff?: boolean;
  /** The answer as a frame count instead of a timecode. */
  frames?: boolean;
  /** Answers are brought into one day of labels. */
  wrap24h?: boolean;
  /** Refuse an answer before 00:00:00:00 (NEGATIVE_RESULT). */
  noNegative?: boolean;
  /** How a drop-frame answer is written. */
  dropFrameStyle?: DropFrameStyle;
}
/**
 * The answer of `tavro calc`: a sum of timecodes and frame counts at one rate.
 * @example calc('01:00:00:00 + 00:10:00:00 - 250', { fps: 25 }) === '01:09:50:00'
 */
export function calc(expression: string, options?: CalcOptions): string;
/** With diff: the time from one timecode to another. @example calc('00:59:00;02', '01:00:00;00', { diff: true, fps: '29.97df', frames: true }) === '1798' */
export function calc(from: string, to: string, options: CalcOptions & { diff: true }): string;

/** The nearest note. @example note(440) === 'A4'; note(466.16) === 'A♯/Bb4'; note(466.16, { flats: true }) === 'Bb4' */
export function note(hertz: number, options?: { flats?: boolean; ascii?: boolean }): string;
/** A native media handler's name from its GUID (either letter case), or its GUID from its name. */
export function handler(nameOrGuid: string): string;
/** The 19 native media handlers in the host's index order. */
export function handlers(): { index: number; guid: string; name: string }[];
/** Every display in number order, as `tavro formats` lists them. */
export function formats(): { number: number; name: string; title: string; description: string }[];

/** The texts of many positions in one call. A failure throws for the first item that fails, with its index. */
export function formatMany(samples: ArrayLike<number>, options?: DisplayOptions): string[];
/** The positions of many texts in one call. A failure throws for the first item that fails, with its index. */
export function parseMany(texts: ArrayLike<string>, options?: DisplayOptions & ReadOptions): Float64Array;

/** What load() resolves to, and the default export of tavro/ready. */
export interface Tavro {
  version: string;
  TavroError: typeof TavroError;
  FrameRate: typeof FrameRate;
  Timecode: typeof Timecode;
  format: typeof format;
  parse: typeof parse;
  convert: typeof convert;
  calc: typeof calc;
  note: typeof note;
  handler: typeof handler;
  handlers: typeof handlers;
  formats: typeof formats;
  formatMany: typeof formatMany;
  parseMany: typeof parseMany;
}
