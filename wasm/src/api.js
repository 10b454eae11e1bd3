// The JavaScript face of the module: frame rates, timecodes, displays, notes and media handlers,
// with the names of the tavro command's subcommands and options in camelCase. assemble.mjs puts
// this file into the module's factory, where emscripten's --post-js would, so it sees the module's
// exports and memory views; the factory's promise resolves to a module whose `tavro` member is the
// object below.
//
// Nothing here computes time: values are checked for their JavaScript type, handed to the C
// interface (Exports.cpp), and its answers and errors are turned into strings, numbers, FrameRate
// and Timecode objects, and thrown TavroErrors.
Module['tavro'] = (() => {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  class TavroError extends Error {
    constructor(code, message, text, index) {
      super(message);
      this.name = 'TavroError';
      this.code = code;
      this.text = text;
      if (index !== undefined) this.index = index;
    }
  }

  // Where the C interface's answers are: the slot that holds the address of its output text (set by
  // every call that answers with text) and its ints. Their places are known once the module runs.
  let outputAt = 0;
  let intsAt = 0;
  addOnInit(() => {
    outputAt = _tavro_output_at() >> 2;
    intsAt = _tavro_ints() >> 2;
  });

  // Short ASCII texts are read and written a character at a time, as a call of TextDecoder or
  // TextEncoder costs more than the whole conversion of a timecode; a timecode's text (11 or 12
  // characters) is made by one call of String.fromCharCode.
  const shortText = 64;
  const fromCodes = String.fromCharCode;

  function asciiText(bytes, start, length) {
    let text = '';
    for (let i = start; i < start + length; ++i) {
      const byte = bytes[i];
      if (byte >= 0x80) return undefined;
      text += fromCodes(byte);
    }
    return text;
  }

  // The output text of the call that returned `length` (or its ErrorCode, negated, which throws).
  function output(length) {
    if (length < 0) throw failure();
    const bytes = HEAPU8;
    const at = HEAPU32[outputAt];
    if (length === 11 || length === 12) {
      const b0 = bytes[at], b1 = bytes[at + 1], b2 = bytes[at + 2], b3 = bytes[at + 3], b4 = bytes[at + 4];
      const b5 = bytes[at + 5], b6 = bytes[at + 6], b7 = bytes[at + 7], b8 = bytes[at + 8], b9 = bytes[at + 9];
      const b10 = bytes[at + 10];
      if (length === 11 && ((b0 | b1 | b2 | b3 | b4 | b5 | b6 | b7 | b8 | b9 | b10) & 0x80) === 0) {
        return fromCodes(b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10);
      }
      const b11 = bytes[at + 11];
      if (length === 12 && ((b0 | b1 | b2 | b3 | b4 | b5 | b6 | b7 | b8 | b9 | b10 | b11) & 0x80) === 0) {
        return fromCodes(b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11);
      }
    }
    return (length <= shortText ? asciiText(bytes, at, length) : undefined) ??
      decoder.decode(bytes.subarray(at, at + length));
  }

  // The TavroError of the last call that failed.
  function failure(index) {
    return new TavroError(output(_tavro_error_code_name()), output(_tavro_error_message()), output(_tavro_error_text()),
      index);
  }

  function check(result) {
    if (result < 0) throw failure();
    return result;
  }

  // The answer of a call that answers with a number: NaN when it failed.
  function checkNumber(result) {
    if (result !== result) throw failure();
    return result;
  }

  // A number answer of a call on two timecodes: where their rates differ, the message says which
  // JavaScript call converts one.
  function checkSameRate(result) {
    if (result === result) return result;
    const error = failure();
    if (error.code !== 'RATE_MISMATCH') throw error;
    throw new TavroError(error.code, `${error.message}; timecode.convertTo(fps) converts one`, error.text);
  }

  // Room for input in the module, kept between calls: it moves only when a longer input grows it.
  let inputAt = 0;
  let inputRoom = 0;

  function inputRoomFor(bytes) {
    if (bytes > inputRoom) {
      inputAt = _tavro_input(bytes);
      inputRoom = bytes;
    }
    return inputAt;
  }

  // Copies text into the module's input buffer; returns its length in UTF-8 bytes.
  function input(text) {
    const length = text.length;
    const start = inputRoomFor(length * 3);
    const bytes = HEAPU8;
    if (length <= shortText) {
      let i = 0;
      for (; i < length; ++i) {
        const code = text.charCodeAt(i);
        if (code >= 0x80) break;
        bytes[start + i] = code;
      }
      if (i === length) return i;
    }
    return encoder.encodeInto(text, bytes.subarray(start, start + length * 3)).written;
  }

  // Copies texts into the module's input buffer, one after another, and the end of each into the
  // module's list of ends, checking that each is a string as it goes; the buffer grows when a text
  // may not fit. Each is written as input() writes one, which costs less than joining them first.
  function inputTexts(texts, name) {
    if (texts === null || typeof texts !== 'object' || !Number.isInteger(texts.length)) {
      throw new TypeError(`${name} takes an array of strings`);
    }
    const count = texts.length;
    const endsAt = _tavro_ends_room(count) >> 2;
    let room = Math.max(inputRoom, count * 16);
    let start = inputRoomFor(room);
    let bytes = HEAPU8;
    let ends = HEAPU32;
    let at = 0;
    for (let t = 0; t < count; ++t) {
      const line = texts[t];
      if (typeof line !== 'string') {
        const error = new TypeError(`text ${t} must be a string, not ${typeof line}`);
        error.index = t;
        throw error;
      }
      const length = line.length;
      if (at + length * 3 > room) {
        room = 2 * (at + length * 3);
        start = inputRoomFor(room);
        bytes = HEAPU8;
        ends = HEAPU32;
      }
      const first = start + at;
      let i = 0;
      if (length <= shortText) {
        for (; i < length; ++i) {
          const code = line.charCodeAt(i);
          if (code >= 0x80) break;
          bytes[first + i] = code;
        }
      }
      at += i === length ? i : encoder.encodeInto(line, bytes.subarray(first, first + length * 3)).written;
      ends[endsAt + t] = at;
    }
    return count;
  }

  // The memory views are read after each call into the module: a call may grow the memory, which
  // replaces them.
  function ints() {
    return HEAP32.subarray(intsAt, intsAt + 5);
  }

  function describe(value) {
    return typeof value === 'string' ? JSON.stringify(value) : String(value);
  }

  function text(value, what) {
    if (typeof value !== 'string') throw new TypeError(`${what} must be a string, not ${typeof value}`);
    return value;
  }

  function flag(value, what) {
    if (value === undefined) return false;
    if (typeof value !== 'boolean') throw new TypeError(`${what} must be true or false, not ${describe(value)}`);
    return value;
  }

  // A position or frame count: a JavaScript number holding a whole number exactly.
  function position(value, what) {
    if (typeof value !== 'number') throw new TypeError(`${what} must be a number, not ${typeof value}`);
    if (!Number.isInteger(value)) {
      throw new TavroError('NOT_WHOLE_NUMBER', `${what} ${value} is not a whole number`, String(value));
    }
    if (!Number.isSafeInteger(value)) {
      throw new TavroError('OUT_OF_RANGE',
        `${what} ${value} is beyond the integers a JavaScript number holds exactly (2^53 - 1 either way)`,
        String(value));
    }
    return value;
  }

  // A whole number that the C interface takes as a 32-bit int; the range itself is checked there.
  function int32(value, code, what) {
    if (typeof value !== 'number') throw new TypeError(`${what} must be a number, not ${typeof value}`);
    if (!Number.isInteger(value) || value < -0x80000000 || value > 0x7fffffff) {
      throw new TavroError(code, `${what} ${value} is not a whole number from -2147483648 to 2147483647`,
        String(value));
    }
    return value;
  }

  function finite(value, code, what) {
    if (typeof value !== 'number') throw new TypeError(`${what} must be a number, not ${typeof value}`);
    if (!Number.isFinite(value)) throw new TavroError(code, `${what} ${value} is not a finite number`, String(value));
    return value;
  }

  // A FrameRate's text, and its rate as the C interface takes it (one int: nominal × 4 +
  // 2 × fractional + drop-frame). Symbol properties, set once per rate, are read at the cost of an
  // ordinary property.
  const rateText = Symbol('text');
  const rateCode = Symbol('code');
  // FrameRates by the text or number they were made from, kept for reuse; the latest one in front.
  const ratesByValue = new Map();
  const ratesKept = 64;
  let latestValue;
  let latestRate;

  function isRate(value) {
    return typeof value === 'object' && value !== null && typeof value[rateCode] === 'number';
  }

  // An exact frame rate; immutable.
  class FrameRate {
    // new FrameRate('29.97df'), new FrameRate('24000/1001'), new FrameRate(25),
    // new FrameRate(30000, 1001, { dropFrame: true }); a number that is not whole is read as its text
    // (29.97 as '29.97').
    constructor(rate, denominator, options) {
      let length;
      if (typeof rate === 'string') {
        if (denominator !== undefined) throw new TypeError('a frame rate given as text takes no denominator');
        length = _tavro_rate_parse(input(rate));
      } else if (typeof rate === 'number') {
        if (typeof denominator === 'object' && options === undefined) [denominator, options] = [undefined, denominator];
        const dropFrame = flag(optionsOf(options, allowedOptions.frameRate, 'FrameRate').dropFrame, 'dropFrame');
        if (!Number.isInteger(rate) && denominator === undefined) {
          length = _tavro_rate_parse(input(String(rate) + (dropFrame ? 'df' : '')));
        } else {
          const numerator = position(rate, 'frame-rate numerator');
          length = _tavro_rate_from_ratio(numerator, position(denominator ?? 1, 'frame-rate denominator'), dropFrame);
        }
      } else {
        throw new TypeError(`a frame rate is a string or a number, not ${typeof rate}`);
      }
      const written = output(length);
      const [nominal, fractional, dropFrame, numerator, rateDenominator] = ints();
      // Frames per second in lowest terms, frames a second of labels counts, and the two flags.
      this.numerator = numerator;
      this.denominator = rateDenominator;
      this.nominal = nominal;
      this.fractional = fractional !== 0;
      this.dropFrame = dropFrame !== 0;
      Object.defineProperty(this, rateText, { value: written });
      Object.defineProperty(this, rateCode, { value: nominal * 4 + fractional * 2 + dropFrame });
      Object.freeze(this);
    }

    // A FrameRate from a FrameRate, its text or a number; the same object for the same text or number.
    static from(rate) {
      if (rate === latestValue) return latestRate;
      if (isRate(rate)) return rate;
      let known = ratesByValue.get(rate);
      if (known === undefined) {
        known = new FrameRate(rate);
        if (ratesByValue.size === ratesKept) ratesByValue.delete(ratesByValue.keys().next().value);
        ratesByValue.set(rate, known);
      }
      latestValue = rate;
      latestRate = known;
      return known;
    }

    equals(other) {
      return isRate(other) && other[rateCode] === this[rateCode];
    }

    toString() { return this[rateText]; }
    toJSON() { return this[rateText]; }
    get [Symbol.toStringTag]() { return 'FrameRate'; }
  }

  // Roundings by name, as the C interface numbers them.
  const roundingNumbers = new Map();

  function roundingOf(name) {
    let known = roundingNumbers.get(name);
    if (known === undefined) {
      known = check(_tavro_rounding(input(text(name, 'rounding'))));
      roundingNumbers.set(name, known);
    }
    return known;
  }

  // What a change of rate keeps, by name, as the C interface numbers them.
  const keepNumbers = new Map();

  function keepOf(name) {
    let known = keepNumbers.get(name);
    if (known === undefined) {
      known = check(_tavro_keep(input(text(name, 'keep'))));
      keepNumbers.set(name, known);
    }
    return known;
  }

  let isTimecode;

  // The options of a change of rate as the C interface takes them: the rounding (-1 for none), what
  // is kept, and the anchor's frames and rate (0 for none). The anchor is a Timecode, or its text,
  // read strictly at the rate `countingRate()` gives (the rate code of the frames it counts from).
  function rateChange(options, countingRate) {
    const rounding = options.rounding === undefined ? -1 : roundingOf(options.rounding);
    const keep = options.keep === undefined ? 0 : keepOf(options.keep);
    const anchor = options.anchor;
    if (anchor === undefined) return [rounding, keep, 0, 0];
    if (isTimecode(anchor)) return [rounding, keep, anchor.frames, anchor.fps[rateCode]];
    const rate = countingRate();
    const frames = _tavro_timecode_parse(input(text(anchor, 'anchor')), rate, false);
    if (frames !== frames) {
      const error = failure();
      throw new TavroError(error.code, `anchor: ${error.message}`, error.text);
    }
    return [rounding, keep, frames, rate];
  }

  // A frame position at a frame rate; immutable: its fields are private, read through getters.
  class Timecode {
    #frames;
    #fps;

    // Any frame position (negative too) at a frame rate (30 when left out).
    //   new Timecode(107892, '29.97df').toString() === '01:00:00;00'
    constructor(frames = 0, fps = 30) {
      this.#frames = Number.isSafeInteger(frames) ? frames : position(frames, 'frames');
      this.#fps = FrameRate.from(fps);
    }

    get frames() { return this.#frames; }
    get fps() { return this.#fps; }

    static {
      isTimecode = (value) => typeof value === 'object' && value !== null && #frames in value;
    }

    static #check(value, what) {
      if (typeof value !== 'object' || value === null || !(#frames in value)) {
        throw new TypeError(`${what} must be a Timecode`);
      }
      return value;
    }

    // 'HH:MM:SS:FF' (';' before the frames at a drop-frame rate) or a frame count.
    static parse(timecode, fps = 30, options = undefined) {
      const lenient = options === undefined ? false
        : flag(optionsOf(options, allowedOptions.timecodeParse, 'Timecode.parse').lenient, 'lenient');
      const frameRate = FrameRate.from(fps);
      const length = input(text(timecode, 'timecode'));
      return new Timecode(checkNumber(_tavro_timecode_parse(length, frameRate[rateCode], lenient)), frameRate);
    }

    // The frame that holds a sample at a sample rate.
    static fromSamples(samples, options = undefined) {
      const { rate = 48000, fps = 30 } = optionsOf(options, allowedOptions.fromSamples, 'Timecode.fromSamples');
      const frameRate = FrameRate.from(fps);
      return new Timecode(checkNumber(_tavro_timecode_from_samples(position(samples, 'samples'),
        int32(rate, 'BAD_SAMPLE_RATE', 'sample rate'), frameRate[rateCode])), frameRate);
    }

    // A sum of timecodes and frame counts at one rate.
    //   Timecode.evaluate('01:00:00:00 + 00:10:00:00 - 250', 25).toString() === '01:09:50:00'
    static evaluate(expression, fps = 30, options = undefined) {
      const { wrap24h = false, allowNegative = true, lenient = false } =
        optionsOf(options, allowedOptions.evaluate, 'Timecode.evaluate');
      const frameRate = FrameRate.from(fps);
      return new Timecode(checkNumber(_tavro_evaluate(input(text(expression, 'expression')), frameRate[rateCode],
        flag(wrap24h, 'wrap24h'), flag(allowNegative, 'allowNegative'), flag(lenient, 'lenient'))), frameRate);
    }

    // Frames from one timecode to another (to - from), at one rate.
    static framesBetween(from, to) {
      Timecode.#check(from, 'from');
      Timecode.#check(to, 'to');
      return checkSameRate(_tavro_frames_between(from.#frames, from.#fps[rateCode], to.#frames, to.#fps[rateCode]));
    }

    // Batches at one rate that go on past a refused item: { frames, errors } or { texts, errors },
    // a refused item being NaN or '' there and a TavroError with its index in errors.
    static parseMany(texts, fps = 30, options = undefined) {
      const { lenient = false } = optionsOf(options, allowedOptions.timecodeParse, 'Timecode.parseMany');
      const frameRate = FrameRate.from(fps);
      const count = inputTexts(texts, 'Timecode.parseMany');
      return framesAnswer(count, _tavro_timecodes_parse(count, frameRate[rateCode], flag(lenient, 'lenient')));
    }

    static evaluateMany(expressions, fps = 30, options = undefined) {
      const { lenient = false } = optionsOf(options, allowedOptions.timecodeParse, 'Timecode.evaluateMany');
      const frameRate = FrameRate.from(fps);
      const count = inputTexts(expressions, 'Timecode.evaluateMany');
      return framesAnswer(count, _tavro_timecodes_evaluate(count, frameRate[rateCode], flag(lenient, 'lenient')));
    }

    static convertMany(frames, fps, toFps, options = undefined) {
      const settings = optionsOf(options, allowedOptions.convertTo, 'Timecode.convertMany');
      const [frameRate, target] = [FrameRate.from(fps), FrameRate.from(toFps)];
      const change = rateChange(settings, () => frameRate[rateCode]);
      const count = inputNumbers(frames, 'frames', 'Timecode.convertMany');
      return framesAnswer(count, _tavro_timecodes_convert(count, frameRate[rateCode], target[rateCode], ...change));
    }

    static toStringMany(frames, fps = 30, options = undefined) {
      const { wrap24h = false, dropFrameStyle: style } =
        optionsOf(options, allowedOptions.toString, 'Timecode.toStringMany');
      const frameRate = FrameRate.from(fps);
      const count = inputNumbers(frames, 'frames', 'Timecode.toStringMany');
      return textsAnswer(count, _tavro_timecodes_to_string(count, frameRate[rateCode], flag(wrap24h, 'wrap24h'),
        dropFrameStyle(style)));
    }

    // The texts new Timecode(frame, fps).format(options) gives.
    static formatMany(frames, fps = 30, options = undefined) {
      const settings = optionsOf(options, allowedOptions.timecodeFormat, 'Timecode.formatMany');
      const frameRate = FrameRate.from(fps);
      const display = displayFormat(settings.format ?? 'smpte', settings.rate ?? 48000, frameRate, settings);
      const count = inputNumbers(frames, 'frames', 'Timecode.formatMany');
      return textsAnswer(count, _tavro_timecodes_format(count, frameRate[rateCode], display));
    }

    // The earliest sample that shows this frame.
    firstSample(rate = 48000) {
      return checkNumber(_tavro_timecode_first_sample(this.#frames, this.#fps[rateCode],
        int32(rate, 'BAD_SAMPLE_RATE', 'sample rate')));
    }

    toString(options = undefined) {
      if (options === undefined) return output(_tavro_timecode_to_string(this.#frames, this.#fps[rateCode], false, -1));
      const { wrap24h, dropFrameStyle: style } = optionsOf(options, allowedOptions.toString, 'Timecode.toString');
      return output(_tavro_timecode_to_string(this.#frames, this.#fps[rateCode], flag(wrap24h, 'wrap24h'),
        dropFrameStyle(style)));
    }

    toJSON() { return this.toString(); }
    get [Symbol.toStringTag]() { return 'Timecode'; }

    // The text of the position in any display, at a sample rate; the timecode's own frame rate is used.
    format(options = undefined) {
      const settings = optionsOf(options, allowedOptions.timecodeFormat, 'Timecode.format');
      const display = displayFormat(settings.format ?? 'smpte', settings.rate ?? 48000, this.#fps, settings);
      return output(_tavro_timecode_format(this.#frames, this.#fps[rateCode], display));
    }

    // Another rate, keeping the instant (the nearest frame unless rounding says) or, with keep
    // 'frames', the frames counted from the anchor (00:00:00:00 unless given).
    convertTo(fps, options = undefined) {
      const settings = optionsOf(options, allowedOptions.convertTo, 'Timecode.convertTo');
      const target = FrameRate.from(fps);
      const change = rateChange(settings, () => this.#fps[rateCode]);
      return new Timecode(checkNumber(_tavro_timecode_convert(this.#frames, this.#fps[rateCode], target[rateCode],
        ...change)), target);
    }

    // A sum or difference at one rate; a number is a count of frames.
    plus(other, options = undefined) { return this.#add(other, false, optionsOf(options, allowedOptions.arithmetic, 'plus')); }
    minus(other, options = undefined) {
      return this.#add(other, true, optionsOf(options, allowedOptions.arithmetic, 'minus'));
    }

    #add(other, subtract, { wrap24h = false, allowNegative = true }) {
      const isFrames = typeof other !== 'object' || other === null || !(#frames in other);
      const frames = isFrames ? position(other, 'frames') : other.#frames;
      const otherRate = isFrames ? this.#fps : other.#fps;
      return new Timecode(checkSameRate(_tavro_timecode_add(this.#frames, this.#fps[rateCode], frames,
        otherRate[rateCode], isFrames, subtract, flag(wrap24h, 'wrap24h'), flag(allowNegative, 'allowNegative'))),
      this.#fps);
    }

    // -1, 0 or 1: ordered by the instant, exactly, across rates.
    compare(other) {
      Timecode.#check(other, 'the other');
      return check(_tavro_timecode_compare(this.#frames, this.#fps[rateCode], other.#frames, other.#fps[rateCode])) - 1;
    }

    // The same instant, across rates (compare gives 0); anything but a Timecode is not equal.
    equals(other) {
      return typeof other === 'object' && other !== null && #frames in other && this.compare(other) === 0;
    }

    // The same frame at the same rate.
    identical(other) {
      return typeof other === 'object' && other !== null && #frames in other && other.#frames === this.#frames &&
        other.#fps.equals(this.#fps);
    }
  }

  // The TavroErrors of the items the last batch of timecodes refused.
  function refused() {
    const errors = [];
    for (let n = 0, count = _tavro_refused_count(); n < count; ++n) errors.push(failure(_tavro_refused(n)));
    return errors;
  }

  function framesAnswer(count, result) {
    check(result);
    const at = _tavro_numbers() >> 3;
    return { frames: HEAPF64.slice(at, at + count), errors: refused() };
  }

  function textsAnswer(count, length) {
    const texts = output(length).split('\n');
    texts.length = count;
    return { texts, errors: refused() };
  }

  // Displays by name or number, and checked DisplayFormats with their settings (the latest first),
  // kept for reuse. The settings are compared as they are: a key made of them as text costs more than
  // the formatting.
  const displayNumbers = new Map();
  const displayFormats = [];
  const displayFormatsKept = 64;

  function displayNumber(name) {
    if (typeof name !== 'string' && typeof name !== 'number') {
      throw new TypeError(`a display is a name or a number, not ${typeof name}`);
    }
    const key = String(name);
    let known = displayNumbers.get(key);
    if (known === undefined) {
      check(_tavro_display_from_text(input(key)));
      const [display, musical] = ints();
      known = { display, musical: musical !== 0 };
      displayNumbers.set(key, known);
    }
    return known;
  }

  // Drop-frame styles by name, as the C interface numbers them; -1 where none is given (the
  // interface's default).
  const styleNumbers = new Map();

  function dropFrameStyle(name) {
    if (name === undefined) return -1;
    let known = styleNumbers.get(name);
    if (known === undefined) {
      known = check(_tavro_drop_frame_style(input(text(name, 'dropFrameStyle'))));
      styleNumbers.set(name, known);
    }
    return known;
  }

  // Beats per bar, beat unit and ticks per beat of a meter and ticks text, read by the C interface
  // with its rule for a display's tempo; kept by what they were read from, for reuse.
  const meters = new Map();

  // Copies two texts one after the other into the module's input buffer; returns their lengths in UTF-8 bytes.
  function inputPair(first, second) {
    const firstBytes = encoder.encode(first);
    const room = firstBytes.length + second.length * 3;
    const start = _tavro_input(room);
    HEAPU8.set(firstBytes, start);
    return [firstBytes.length,
      encoder.encodeInto(second, HEAPU8.subarray(start + firstBytes.length, start + room)).written];
  }

  function meterParts(display, tempoGiven, tempo, meter, ticks) {
    const key = `${display} ${tempoGiven} ${meter}\n${ticks}`;
    const known = meters.get(key);
    if (known !== undefined) return known;
    check(_tavro_read_meter(display, tempoGiven, tempo, ...inputPair(meter, ticks)));
    const parts = [...ints().subarray(0, 3)];
    if (meters.size === displayFormatsKept) meters.clear();
    meters.set(key, parts);
    return parts;
  }

  // The C interface's DisplayFormat for a display and its options (tempo, meter, ticks, offsetMs,
  // duration, wrap24h, decimals).
  function displayFormat(name, sampleRate, frameRate, options) {
    const { display, musical } = displayNumber(name);
    const rate = int32(sampleRate, 'BAD_SAMPLE_RATE', 'sample rate');
    const tempoGiven = options.tempo !== undefined;
    const tempo = musical && tempoGiven ? finite(options.tempo, 'BAD_METER', 'tempo') : 120;
    // Texts are the C interface's to read; a number of ticks needs no reading.
    const ticksOption = options.ticks ?? 100;
    const ticksText = typeof ticksOption === 'string';
    const [beatsPerBar, beatUnit, ticksRead] = meterParts(display, tempoGiven, tempo,
      text(options.meter ?? '4/4', 'meter'), ticksText ? ticksOption : '100');
    const ticks = ticksText ? ticksRead : int32(ticksOption, 'BAD_METER', 'ticks');
    const offsetMs = finite(options.offsetMs ?? 0, 'BAD_METER', 'offsetMs');
    const duration = flag(options.duration, 'duration');
    const wrap24h = flag(options.wrap24h, 'wrap24h');
    const decimals = int32(options.decimals ?? 3, 'BAD_SETTINGS', 'decimals');
    const style = dropFrameStyle(options.dropFrameStyle);
    const plain = flag(options.plain, 'plain');
    const settings = [display, rate, frameRate, tempo, beatsPerBar, beatUnit, ticks, offsetMs, duration, wrap24h,
      decimals, style, plain];
    const kept = displayFormats.find((entry) => entry.settings.every((value, i) => value === settings[i]));
    if (kept !== undefined) return kept.handle;
    const handle = _tavro_display_make(display, rate, frameRate[rateCode], tempo, beatsPerBar, beatUnit, ticks,
      offsetMs, duration, wrap24h, decimals, style, plain);
    if (handle === 0) throw failure();
    if (displayFormats.length === displayFormatsKept) _tavro_display_free(displayFormats.pop().handle);
    displayFormats.unshift({ settings, handle });
    return handle;
  }

  // The options each function takes: any other is refused, as the command refuses an unknown option,
  // so that a misspelt one is not silently left out.
  const displayKeys = ['format', 'rate', 'fps', 'tempo', 'meter', 'ticks', 'offsetMs', 'duration', 'wrap24h', 'decimals',
    'dropFrameStyle', 'plain'];
  const allowedOptions = {
    format: new Set(displayKeys),
    parse: new Set([...displayKeys, 'lenient']),
    convert: new Set([...displayKeys.filter((key) => key !== 'format'), 'from', 'to', 'fromFps', 'toFps', 'fromRate',
      'toRate', 'lenient', 'rounding', 'keep', 'anchor']),
    calc: new Set(['fps', 'diff', 'frames', 'wrap24h', 'noNegative', 'lenient', 'dropFrameStyle']),
    note: new Set(['flats', 'ascii']),
    frameRate: new Set(['dropFrame']),
    timecodeParse: new Set(['lenient']),
    fromSamples: new Set(['rate', 'fps']),
    evaluate: new Set(['wrap24h', 'allowNegative', 'lenient']),
    toString: new Set(['wrap24h', 'dropFrameStyle']),
    timecodeFormat: new Set(displayKeys.filter((key) => key !== 'fps')),
    convertTo: new Set(['rounding', 'keep', 'anchor']),
    arithmetic: new Set(['wrap24h', 'allowNegative']),
  };

  function optionsOf(options, allowed, what) {
    if (options === undefined) return {};
    if (options === null || typeof options !== 'object') throw new TypeError(`the options of ${what} are an object`);
    for (const key in options) {
      if (!allowed.has(key)) {
        throw new TypeError(`${what} has no option ${JSON.stringify(key)} (its options: ${[...allowed].join(', ')})`);
      }
    }
    return options;
  }

  function formatOf(options) {
    return displayFormat(options.format ?? 'smpte', options.rate ?? 48000, FrameRate.from(options.fps ?? 30), options);
  }

  // The text of a sample position.  format(178710400, { format: 'smpte' }) === '01:02:03:04'
  function format(samples, options = undefined) {
    const display = formatOf(optionsOf(options, allowedOptions.format, 'format'));
    return output(_tavro_format(display, Number.isSafeInteger(samples) ? samples : position(samples, 'samples')));
  }

  // The sample position of a text, read strictly unless options.lenient.
  function parse(timecode, options = undefined) {
    options = optionsOf(options, allowedOptions.parse, 'parse');
    const display = formatOf(options);
    return checkNumber(_tavro_parse(display, input(text(timecode, 'text')), flag(options.lenient, 'lenient')));
  }

  // A text read with options.from (default smpte) and written with options.to (default decimal), as
  // the tavro command does; fromFps/toFps and fromRate/toRate default to fps and rate. With keep
  // 'frames' the frames stay, counted from the anchor (a Timecode or a text at from's rate).
  function convert(timecode, options = undefined) {
    options = optionsOf(options, allowedOptions.convert, 'convert');
    const fps = options.fps ?? 30;
    const rate = options.rate ?? 48000;
    const from = displayFormat(options.from ?? 'smpte', options.fromRate ?? rate,
      FrameRate.from(options.fromFps ?? fps), options);
    const to = displayFormat(options.to ?? 'decimal', options.toRate ?? rate, FrameRate.from(options.toFps ?? fps),
      options);
    const change = rateChange(options, () => _tavro_display_counting_rate(from));
    return output(_tavro_convert(from, to, input(text(timecode, 'text')), flag(options.lenient, 'lenient'),
      ...change));
  }

  // The answer of `tavro calc`: a sum of timecodes and frame counts at options.fps, or with
  // options.diff the time from `expression` to `end`; a timecode, or its frame count with
  // options.frames.
  //   calc('01:00:00:00 + 00:10:00:00 - 250', { fps: 25 }) === '01:09:50:00'
  //   calc('00:59:00;02', '01:00:00;00', { diff: true, fps: '29.97df', frames: true }) === '1798'
  function calc(expression, end, options) {
    if (options === undefined && typeof end === 'object' && end !== null) [end, options] = [undefined, end];
    options = optionsOf(options, allowedOptions.calc, 'calc');
    const { fps = 30, frames = false, wrap24h = false, noNegative = false, lenient = false, dropFrameStyle: style } =
      options;
    const diffing = flag(options.diff, 'diff');
    if (diffing !== (end !== undefined)) {
      throw new TypeError(diffing ? 'calc with diff takes two timecodes, from and to' : 'calc takes an end only with diff');
    }
    const rate = FrameRate.from(fps);
    const arithmetic = { wrap24h, allowNegative: !flag(noNegative, 'noNegative') };
    const answer = diffing
      ? Timecode.parse(text(end, 'end'), rate, { lenient }).minus(Timecode.parse(expression, rate, { lenient }), arithmetic)
      : Timecode.evaluate(expression, rate, { ...arithmetic, lenient });
    return flag(frames, 'frames') ? String(answer.frames) : answer.toString({ wrap24h, dropFrameStyle: style });
  }

  // The nearest note of a frequency.  note(466.16) === 'A♯/Bb4'; note(466.16, { flats: true }) === 'Bb4'
  function note(hertz, options = undefined) {
    options = optionsOf(options, allowedOptions.note, 'note');
    if (typeof hertz !== 'number') throw new TypeError(`a frequency must be a number, not ${typeof hertz}`);
    return output(_tavro_note(hertz, flag(options.flats, 'flats'), flag(options.ascii, 'ascii')));
  }

  // A native media handler's name from its GUID, or its GUID from its name.
  function handler(nameOrGuid) {
    return output(_tavro_handler(input(text(nameOrGuid, 'handler'))));
  }

  function handlers() {
    return output(_tavro_handlers()).split('\n').slice(0, -1).map((line, index) => {
      const [guid, name] = line.split('\t');
      return { index, guid, name };
    });
  }

  // Every display, as `tavro formats` lists them.
  function formats() {
    return output(_tavro_displays()).split('\n').slice(0, -1).map((line) => {
      const [display, name, title, description] = line.split('\t');
      return { number: Number(display), name, title, description };
    });
  }

  // Copies whole numbers (positions or frame counts) into the module's numbers; a TypeError or a
  // TavroError names the first that is not one, with its index.
  function inputNumbers(numbers, what, name) {
    if (numbers === null || typeof numbers !== 'object' || !Number.isInteger(numbers.length)) {
      throw new TypeError(`${name} takes an array of ${what}`);
    }
    const count = numbers.length;
    for (let i = 0; i < count; ++i) {
      if (!Number.isSafeInteger(numbers[i])) {
        try {
          position(numbers[i], what);
        } catch (error) {
          error.index = i;
          throw error;
        }
      }
    }
    const at = _tavro_numbers_room(count) >> 3;
    HEAPF64.set(numbers, at);
    return count;
  }

  // The texts of many positions in one call: an array of strings.
  function formatMany(positions, options = undefined) {
    const display = formatOf(optionsOf(options, allowedOptions.format, 'formatMany'));
    const count = inputNumbers(positions, 'samples', 'formatMany');
    if (count === 0) return [];
    const length = _tavro_format_many(display, count);
    if (length < 0) throw failure(ints()[0]);
    const texts = output(length).split('\n');
    texts.length = count;
    return texts;
  }

  // The sample positions of many texts in one call: a Float64Array.
  function parseMany(texts, options = undefined) {
    options = optionsOf(options, allowedOptions.parse, 'parseMany');
    const display = formatOf(options);
    const lenient = flag(options.lenient, 'lenient');
    const count = inputTexts(texts, 'parseMany');
    if (count === 0) return new Float64Array(0);
    const code = _tavro_parse_many(display, count, lenient);
    if (code < 0) throw failure(ints()[0]);
    const start = _tavro_numbers() >> 3;
    return HEAPF64.slice(start, start + count);
  }

  return {
    get version() {
      return output(_tavro_version());
    },
    TavroError, FrameRate, Timecode, format, parse, convert, calc, note, handler, handlers, formats, formatMany,
    parseMany,
  };
})();
