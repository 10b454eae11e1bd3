// The package as a JavaScript user meets it: tables of answers, errors with their codes and texts,
// the value types, and the batch functions against the per-item ones.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { tavro } from './tavro.js';

const { FrameRate, Timecode, TavroError, format, parse, convert, calc, note, handler, formatMany, parseMany } = tavro;

function throwsTavro(call, code, text, message) {
  assert.throws(call, (error) => {
    assert.ok(error instanceof TavroError, `${error} is a TavroError`);
    assert.ok(error instanceof Error);
    assert.equal(error.name, 'TavroError');
    assert.equal(error.code, code);
    assert.equal(error.text, text);
    if (message !== undefined) assert.match(error.message, message);
    return true;
  });
}

describe('FrameRate', () => {
  const rates = [
    // given, numerator, denominator, nominal, fractional, dropFrame, text
    [['24'], 24, 1, 24, false, false, '24'],
    [['23.976'], 24000, 1001, 24, true, false, '23.976'],
    [['23.98'], 24000, 1001, 24, true, false, '23.976'],
    [['29.97df'], 30000, 1001, 30, true, true, '29.97df'],
    [['59.94 DF'], 60000, 1001, 60, true, true, '59.94df'],
    [['119.88df'], 120000, 1001, 120, true, true, '119.88df'],
    [['24000/1001'], 24000, 1001, 24, true, false, '23.976'],
    [['50/2'], 25, 1, 25, false, false, '25'],
    [[25], 25, 1, 25, false, false, '25'],
    [[29.97], 30000, 1001, 30, true, false, '29.97'],
    [[29.97, { dropFrame: true }], 30000, 1001, 30, true, true, '29.97df'],
    [[30000, 1001, { dropFrame: true }], 30000, 1001, 30, true, true, '29.97df'],
  ];
  for (const [given, numerator, denominator, nominal, fractional, dropFrame, text] of rates) {
    it(`reads ${JSON.stringify(given)}`, () => {
      const rate = new FrameRate(...given);
      assert.deepEqual(
        [rate.numerator, rate.denominator, rate.nominal, rate.fractional, rate.dropFrame, rate.toString()],
        [numerator, denominator, nominal, fractional, dropFrame, text]);
      assert.ok(new FrameRate(rate.toString()).equals(rate), 'its text reads back to it');
    });
  }

  it('refuses what is not a rate, saying why', () => {
    throwsTavro(() => new FrameRate('25df'), 'NO_DROP_FRAME_AT_RATE', '25df', /not at 25/);
    throwsTavro(() => new FrameRate('29.9'), 'BAD_FRAME_RATE', '29.9');
    throwsTavro(() => new FrameRate('abc'), 'BAD_FRAME_RATE', 'abc');
    throwsTavro(() => new FrameRate(25, 2), 'BAD_FRAME_RATE', '25/2');
    throwsTavro(() => new FrameRate(24.5, 1), 'NOT_WHOLE_NUMBER', '24.5');
    assert.throws(() => new FrameRate(null), TypeError);
    assert.throws(() => new FrameRate('24', 1), TypeError);
  });

  it('is immutable', () => {
    const rate = new FrameRate('25');
    assert.throws(() => { rate.nominal = 30; }, TypeError);
    assert.equal(rate.nominal, 25);
  });
});

describe('format and parse', () => {
  const cases = [
    // samples, options, text
    [178710400, {}, '01:02:03:04'],
    [178710400, { format: 'smpte' }, '01:02:03:04'],
    [2882880, { fps: '29.97df' }, '00:01:00;02'],
    [2882880, { format: 'smpte-drop' }, '00:01:00;02'],
    [2882880, { format: 4 }, '00:01:00;02'],
    [2882880, { format: 'smpte-drop', dropFrameStyle: 'all' }, '00;01;00;02'],
    [172800000, { format: 'ms', plain: true }, '3600000'],
    [178710400, { format: 'samples' }, '178710400'],
    [12345, { format: 'ms' }, '257.2'],
    [172800000, { format: 'ms' }, '3.6e+06'],
    [300345, { format: 'bars-beats', tempo: 120, meter: '4/4' }, '4:1.51'],
    [300345, { format: 'bars-beats', tempo: 120, meter: ' 6 / 8 ' }, '5:2.02'],
    [300345, { format: 'bars-beats', tempo: 120, ticks: '960' }, '4:1.493'],
    [300345, { format: 'bars-beats', tempo: 120, ticks: 960 }, '4:1.493'],
    [48000, { format: 'seconds' }, '1.000'],
    [48000, { format: 'seconds', decimals: 1 }, '1.0'],
    [-48000, {}, '-00:00:01:00'],
    [172800000 * 25, { wrap24h: true }, '01:00:00:00'],
    [172800000, { format: 'frames', fps: 25 }, '90000'],
    [44100, { rate: 44100, fps: '23.976' }, '00:00:00:23'],
  ];
  for (const [samples, options, text] of cases) {
    it(`${samples} ${JSON.stringify(options)} is ${text}`, () => {
      assert.equal(format(samples, options), text);
    });
  }

  const reads = [
    // text, options, samples
    ['01:00:00:00', {}, 172800000],
    ['00:00:01:00', {}, 48000],
    ['-00:00:01:00', {}, -48000],
    ['00:01:00;02', { fps: '29.97df' }, 2882880],
    ['01:00:00;00', { fps: '29.97df' }, 172799828],
    ['00:00:00:30', { lenient: true }, 48000],
    // Lenient reading's fraction: the digits after a '.' are a fraction of the field before, and end it.
    ['01:00:00.00', { lenient: true }, 2880000],
    ['1.2.3.4', { lenient: true }, 1920],
    ['178710400', { format: 'samples' }, 178710400],
    ['257.2', { format: 'ms' }, 12346],
  ];
  for (const [text, options, samples] of reads) {
    it(`reads ${text} ${JSON.stringify(options)} as ${samples}`, () => {
      assert.equal(parse(text, options), samples);
    });
  }

  // The displays that count at 1000/1001 of the rate take a whole rate, drop-frame needs 30 or 60, and
  // the compact display has no drop-frame form.
  const ratesOf = { 'smpte-fractional': ['24', '30'], 'smpte-drop': ['30', '60'], 'frames-drop': ['30', '60'],
    'smpte-compact': ['25', '23.976', '30'] };
  const positions = [0, 1, 1601, 1602, 48000, 2882880, 172627200, 178710400, 4147199056, 4147200000];
  for (const { name } of tavro.formats()) {
    if (name === 'reserved') continue;
    for (const fps of ratesOf[name] ?? ['25', '29.97df', '23.976']) {
      it(`reads back every ${name} text it writes at ${fps}`, () => {
        const options = { format: name, fps, tempo: 120 };
        for (const samples of positions) {
          const text = format(samples, options);
          assert.equal(format(parse(text, options), options), text, `${samples} → ${text}`);
        }
      });
    }
  }
});

describe('errors', () => {
  const refusals = [
    // call, code, text, message
    [() => parse('00:00:00:30'), 'FIELD_OUT_OF_RANGE', '00:00:00:30', /frame 30 does not exist at 30 fps/],
    [() => parse('00:01:00;00', { fps: '29.97df' }), 'NO_SUCH_DROP_FRAME_LABEL', '00:01:00;00',
      /minute 1 starts at '00:01:00;02'/],
    [() => parse('00:00:01;00', { fps: 25 }), 'WRONG_SEPARATOR', '00:00:01;00'],
    [() => parse('01:00:00'), 'WRONG_FIELD_COUNT', '01:00:00'],
    [() => parse('01:00:00:0x'), 'STRAY_CHARACTER', '01:00:00:0x'],
    [() => parse('   '), 'EMPTY_TEXT', '   '],
    [() => parse('1.5', { format: 'samples' }), 'NOT_WHOLE_NUMBER', '1.5'],
    [() => parse('01:00:00:00', { format: 'samples' }), 'STRAY_CHARACTER', '01:00:00:00'],
    [() => parse('99999999999999999999', { format: 'samples' }), 'OUT_OF_RANGE', '99999999999999999999'],
    [() => format(1, { fps: '25df' }), 'NO_DROP_FRAME_AT_RATE', '25df'],
    [() => format(1, { format: 'smpte-drop', fps: 25 }), 'NO_DROP_FRAME_AT_RATE', undefined],
    [() => format(1, { rate: 0 }), 'BAD_SAMPLE_RATE', undefined],
    [() => format(1, { format: 'nonsense' }), 'BAD_SETTINGS', 'nonsense'],
    [() => format(1, { format: 'beats' }), 'BAD_METER', 'beats', /needs a tempo/],
    [() => format(1, { format: 'beats', tempo: 120, meter: 'four' }), 'BAD_METER', 'four'],
    [() => format(1, { meter: '4-4' }), 'BAD_METER', '4-4', /^meter '4-4' is not a time signature/],
    [() => format(1, { format: 'bars-beats', tempo: 120, ticks: 'lots' }), 'BAD_METER', 'lots', /^ticks 'lots' is not/],
    [() => format(1, { dropFrameStyle: 'some' }), 'BAD_SETTINGS', 'some'],
    [() => new Timecode(0, 25).plus(new Timecode(0, 30)), 'RATE_MISMATCH', undefined, /convertTo/],
    [() => format(1, { format: 'beats', tempo: -2.5 }), 'BAD_METER', '-2.5', /^-2.5 is not a tempo/],
    [() => convert('1', { from: 'samples', toRate: 0 }), 'BAD_SAMPLE_RATE', undefined],
    [() => convert(String(2 ** 52), { from: 'samples', to: 'samples', toRate: 2147483647 }), 'OUT_OF_RANGE',
      String(2 ** 52), /beyond the range of a 64-bit sample position at 2147483647 Hz/],
    [() => format(1.5), 'NOT_WHOLE_NUMBER', '1.5'],
    [() => format(2 ** 53), 'OUT_OF_RANGE', String(2 ** 53)],
    [() => format(NaN), 'NOT_WHOLE_NUMBER', 'NaN'],
    [() => parse('4000000000:00:00:00'), 'OUT_OF_RANGE', '4000000000:00:00:00', /beyond the integers/],
    [() => new Timecode(2 ** 53 - 1, 25).plus(1), 'OUT_OF_RANGE', String(2 ** 53), /beyond the integers/],
    [() => calc('00:00:10:00 -', { fps: 25 }), 'BAD_EXPRESSION', undefined],
    [() => note(-1), 'NO_SUCH_NOTE', undefined],
    [() => handler('CodecNone'), 'NO_SUCH_HANDLER', 'CodecNone'],
    [() => new Timecode(0, 25).plus(new Timecode(0, 30)), 'RATE_MISMATCH', undefined],
    [() => new Timecode(0, 25).minus(1, { allowNegative: false }), 'NEGATIVE_RESULT', undefined],
    [() => new Timecode(0, 25).convertTo(30, { rounding: 'sideways' }), 'BAD_SETTINGS', 'sideways'],
  ];
  for (const [call, code, text, message] of refusals) {
    it(`${call.toString().slice(6)} throws ${code}`, () => {
      assert.throws(call, (error) => {
        assert.ok(error instanceof TavroError);
        assert.equal(error.code, code);
        if (text !== undefined) assert.equal(error.text, text);
        assert.ok(error.message.length > 0);
        if (message !== undefined) assert.match(error.message, message);
        return true;
      });
    });
  }

  it('refuses values of the wrong JavaScript type with a TypeError', () => {
    for (const call of [() => format('48000'), () => parse(48000), () => format(1, null), () => note('440'),
      () => parse('00:00:00:00', { lenient: 'yes' }), () => new Timecode(0, 25).compare('00:00:00:00'),
      () => formatMany([0, '1']), () => parseMany(['00:00:00:00', 1]), () => formatMany(null), () => parseMany(7)]) {
      assert.throws(call, TypeError);
    }
  });

  it('refuses an option it does not have, naming it', () => {
    for (const [call, name] of [[() => format(0, { fsp: 25 }), 'fsp'], [() => parse('1', { strict: true }), 'strict'],
      [() => convert('1', { format: 'smpte' }), 'format'], [() => calc('1', { allowNegative: false }), 'allowNegative'],
      [() => new Timecode(1, 25).format({ fps: 30 }), 'fps'], [() => new Timecode(1, 25).plus(1, { wrap: true }), 'wrap'],
      [() => Timecode.parse('1', 25, { lenien: true }), 'lenien'], [() => new FrameRate(25, { df: true }), 'df']]) {
      assert.throws(call, (error) => error instanceof TypeError && error.message.includes(`"${name}"`), name);
    }
  });

  it('keeps answering after any number of failures', () => {
    for (let i = 0; i < 1000; ++i) assert.throws(() => parse(`00:00:00:${30 + (i % 60)}`), TavroError);
    assert.equal(parse('00:00:01:00'), 48000);
  });
});

describe('Timecode', () => {
  it('reads, writes and counts frames', () => {
    const cases = [
      // text, rate, frames, text written back
      ['01:00:00;00', '29.97df', 107892, '01:00:00;00'],
      ['00:00:00:25', 30, 25, '00:00:00:25'],
      ['250', 25, 250, '00:00:10:00'],
      ['-00:00:00:01', 25, -1, '-00:00:00:01'],
      ['100:00:00:00', 25, 9000000, '100:00:00:00'],
    ];
    for (const [text, rate, frames, written] of cases) {
      const timecode = Timecode.parse(text, rate);
      assert.equal(timecode.frames, frames, text);
      assert.equal(timecode.toString(), written, text);
      assert.ok(timecode.fps.equals(FrameRate.from(rate)));
    }
    assert.equal(new Timecode(-1, 30).toString({ wrap24h: true }), '23:59:59:29');
    assert.equal(new Timecode(107892, '29.97df').toString({ dropFrameStyle: 'all' }), '01;00;00;00');
    throwsTavro(() => Timecode.parse('00:00:00:25', 25), 'FIELD_OUT_OF_RANGE', '00:00:00:25');
    assert.equal(Timecode.parse('00:00:00:25', 25, { lenient: true }).frames, 25);
  });

  it('adds, subtracts and compares at one rate, exactly', () => {
    const hour = Timecode.parse('01:00:00:00', 25);
    const ten = Timecode.parse('00:10:00:00', 25);
    assert.equal(hour.plus(ten).toString(), '01:10:00:00');
    assert.equal(hour.minus(ten).toString(), '00:50:00:00');
    assert.equal(hour.plus(-250).toString(), '00:59:50:00');
    assert.equal(ten.minus(hour).toString(), '-00:50:00:00');
    assert.equal(Timecode.parse('23:59:59:24', 25).plus(2, { wrap24h: true }).toString(), '00:00:00:01');
    assert.ok(hour.plus(ten).minus(ten).equals(hour));
    assert.equal(Timecode.parse('00:59:59;29', '29.97df').plus(1).toString(), '01:00:00;00');
    assert.equal(Timecode.framesBetween(Timecode.parse('00:59:00;02', '29.97df'),
      Timecode.parse('01:00:00;00', '29.97df')), 1798);
    assert.equal(Timecode.evaluate('01:00:00:00 + 00:10:00:00 - 250', 25).toString(), '01:09:50:00');
    assert.deepEqual([hour.compare(ten), ten.compare(hour), hour.compare(hour)], [1, -1, 0]);
    // The order across rates is the table's (conformance.test.js); here equals and identical keep to it.
    const at25 = new Timecode(25, 25);
    const at30 = new Timecode(30, 30);
    assert.equal(at25.compare(at30) + at30.compare(at25), 0);
    assert.equal(at25.compare(new Timecode(31, 30)), -1);
    assert.equal(at25.equals(at30), at25.compare(at30) === 0);
    assert.deepEqual([at25.identical(new Timecode(25, '25')), at25.identical(at30), at25.identical(25),
      at25.equals('00:00:01:00')], [true, false, false, false]);
  });

  it('converts between rates with the rounding asked', () => {
    assert.equal(new Timecode(86400, 24).convertTo(25).frames, 90000);
    // Frame 1 at 30 fps starts at 1/30 s: 0.8333 frames at 25 fps.
    const one = new Timecode(1, 30);
    assert.deepEqual(['nearest', 'down', 'up'].map((rounding) => one.convertTo(25, { rounding }).frames), [1, 0, 1]);
    const drop = Timecode.parse('01:00:00;00', '29.97df');
    assert.equal(drop.convertTo('29.97').frames, 107892);
    assert.equal(drop.convertTo('29.97').toString(), '00:59:56:12');
  });

  it('keeps the frames, counted from the anchor, when asked', () => {
    const cases = [
      // text, rate, new rate, options, text at the new rate
      ['01:00:01:00', 24, 25, { keep: 'frames' }, '00:57:36:24'],
      ['01:00:01:00', 24, 25, { keep: 'frames', anchor: '01:00:00:00' }, '01:00:00:24'],
      ['01:00:01:00', 24, 25, { keep: 'frames', anchor: Timecode.parse('01:00:00:00', 24) }, '01:00:00:24'],
      ['01:00:00:00', '23.976', 24, { keep: 'frames' }, '01:00:00:00'],
      ['00:10:00;02', '29.97df', 30, { keep: 'frames', anchor: '00:10:00;02' }, '00:10:00:02'],
      ['01:00:01:00', 24, 25, { keep: 'instant' }, '01:00:01:00'],
    ];
    for (const [label, rate, to, options, expected] of cases) {
      const timecode = Timecode.parse(label, rate);
      assert.equal(timecode.convertTo(to, options).toString(), expected, `${label} ${JSON.stringify(options)}`);
      assert.equal(convert(label, { fromFps: rate, toFps: to, to: 'smpte', ...options }), expected);
    }
    const second = Timecode.parse('00:00:01:00', 24);
    throwsTavro(() => second.convertTo(25, { keep: 'frames', rounding: 'down' }), 'BAD_SETTINGS', 'down',
      /rounds nothing/);
    throwsTavro(() => second.convertTo(25, { anchor: '00:00:00:00' }), 'BAD_SETTINGS', '00:00:00:00', /instant/);
    throwsTavro(() => second.convertTo(25, { keep: 'labels' }), 'BAD_SETTINGS', 'labels', /instant or frames/);
    throwsTavro(() => second.convertTo(25, { keep: 'frames', anchor: '00:00:00:24' }), 'FIELD_OUT_OF_RANGE',
      '00:00:00:24', /^anchor: /);
    assert.throws(() => second.convertTo(25, { keep: 'frames', anchor: new Timecode(0, 25) }),
      (error) => error.code === 'RATE_MISMATCH');
    assert.throws(() => second.convertTo(25, { keep: 'frames', anchor: 0 }), TypeError);
    // The anchor's text is read at the rate the display counts: smpte-drop counts at 29.97df.
    assert.equal(convert('00:10:00;02', { from: 'smpte-drop', to: 'smpte', toFps: 30, keep: 'frames',
      anchor: '00:10:00;02' }), '00:10:00:02');
    throwsTavro(() => convert('1', { from: 'samples', to: 'smpte', keep: 'frames' }), 'BAD_SETTINGS', 'samples',
      /no frames to keep/);
  });

  it('goes between frames and samples', () => {
    assert.equal(Timecode.fromSamples(1601, { rate: 48000, fps: 30 }).frames, 1);
    assert.equal(Timecode.fromSamples(-1).frames, -1);
    assert.equal(Timecode.fromSamples(44100, { rate: 44100, fps: 25 }).frames, 25);
    assert.equal(new Timecode(1, '29.97').firstSample(48000), 1602);
    assert.equal(new Timecode(1, '29.97').firstSample(), 1602);
    assert.equal(Timecode.parse('01:00:00;00', '29.97df').format({ format: 'decimal' }), '   59:59.996');
    assert.equal(Timecode.parse('01:00:00:00', 25).format({ format: 'frames' }), '90000');
  });

  it('is an immutable value', () => {
    const timecode = new Timecode(5, 25);
    assert.throws(() => { timecode.frames = 6; }, TypeError);
    assert.equal(JSON.stringify({ timecode }), '{"timecode":"00:00:00:05"}');
    assert.equal(Object.prototype.toString.call(timecode), '[object Timecode]');
  });
});

describe('convert, calc, note, handler', () => {
  it('converts between displays and rates', () => {
    assert.equal(convert('01:00:00:00', { to: 'smpte-drop' }), '01:00:00;00');
    assert.equal(convert('01:00:00:00', { to: 'smpte-drop', dropFrameStyle: 'all' }), '01;00;00;00');
    assert.equal(convert('01:00:00;00', { from: 'smpte-drop', to: 'decimal' }), '   59:59.996');
    assert.equal(convert('01:00:00:00'), '1:00:00.000');
    assert.equal(convert('01:00:00:00', { fromFps: 25, toFps: 30, to: 'smpte' }), '01:00:00:00');
    assert.equal(convert('00:00:01:00', { fromRate: 48000, toRate: 44100, to: 'samples' }), '44100');
    throwsTavro(() => convert('00:00:00:30'), 'FIELD_OUT_OF_RANGE', '00:00:00:30');
  });

  it('sums expressions', () => {
    assert.equal(calc('01:00:00:00 + 00:10:00:00 - 250', { fps: 25 }), '01:09:50:00');
    assert.equal(calc('-00:00:01:00', { fps: 25, frames: true }), '-25');
    assert.equal(calc('23:59:59:24 + 2', { fps: 25, wrap24h: true }), '00:00:00:01');
    throwsTavro(() => calc('00:00:00:00 - 00:00:01:00', { fps: 25, noNegative: true }), 'NEGATIVE_RESULT',
      '00:00:00:00 - 00:00:01:00');
    assert.equal(calc('00:59:00;02', '01:00:00;00', { diff: true, fps: '29.97df', frames: true }), '1798');
    assert.equal(calc('00:59:00;02', '01:00:00;00', { diff: true, fps: '29.97df' }), '00:00:59;28');
    // A difference takes the arithmetic options as a sum does.
    assert.equal(calc('00:00:02:00', '00:00:01:00', { diff: true, fps: 25, wrap24h: true, frames: true }), '2159975');
    assert.throws(() => calc('00:00:02:00', '00:00:01:00', { diff: true, fps: 25, noNegative: true }),
      (error) => error.code === 'NEGATIVE_RESULT');
    throwsTavro(() => calc('00:59:00;00', '01:00:00;00', { diff: true, fps: '29.97df' }), 'NO_SUCH_DROP_FRAME_LABEL',
      '00:59:00;00');
    assert.throws(() => calc('00:00:00:00', '00:00:01:00'), TypeError);
    assert.throws(() => calc('00:00:00:00', { diff: true }), TypeError);
  });

  it('names notes and handlers', () => {
    assert.deepEqual([note(440), note(466.16), note(466.16, { flats: true }), note(466.16, { ascii: true })],
      ['A4', 'A♯/Bb4', 'Bb4', 'A#/Bb4']);
    const all = tavro.handlers();
    assert.equal(all.length, 19);
    for (const { guid, name } of all) {
      assert.equal(handler(name), guid);
      assert.equal(handler(guid.toLowerCase()), name);
    }
  });

  it('holds text that is not ASCII', () => {
    throwsTavro(() => parse('01:00:00:0é'), 'STRAY_CHARACTER', '01:00:00:0é');
    throwsTavro(() => handler('Codec♯'), 'NO_SUCH_HANDLER', 'Codec♯');
  });
});

describe('formatMany and parseMany', () => {
  const positions = Array.from({ length: 5000 }, (_, i) => (i - 100) * 1601 * 7);
  const settings = [{}, { fps: '29.97df' }, { format: 'ms' }, { format: 'bars-beats', tempo: 97.5 },
    { format: 'frames', fps: '23.976', rate: 44100 }];

  for (const options of settings) {
    it(`equals the per-item calls for ${JSON.stringify(options)}`, () => {
      const texts = formatMany(positions, options);
      assert.deepEqual(texts, positions.map((samples) => format(samples, options)));
      assert.deepEqual(Array.from(parseMany(texts, options)), texts.map((text) => parse(text, options)));
      assert.deepEqual(formatMany(Float64Array.from(positions), options), texts);
    });
  }

  it('reads leniently when asked, texts that hold a line break, long ones and others than ASCII', () => {
    for (const texts of [['1.2.3.4', '01:00:00\n:00', ' 5', '5'],
      ['00:00:01:00', '00:0é:01:00', `${'0'.repeat(80)}1:00:00:00`, 'ü', '00:00:02:00']]) {
      assert.deepEqual(Array.from(parseMany(texts, { lenient: true })),
        texts.map((text) => parse(text, { lenient: true })));
    }
  });

  it('takes batches that grow the module\'s memory', () => {
    const many = Array.from({ length: 3_000_000 }, (_, i) => i * 1601);
    const texts = formatMany(many, { format: 'samples' });
    assert.equal(texts.length, many.length);
    assert.equal(texts.at(-1), String(many.at(-1)));
    assert.equal(parseMany(texts, { format: 'samples' }).at(-1), many.at(-1));
  });

  it('names the item that failed', () => {
    assert.throws(() => parseMany(['00:00:00:00', '00:00:00:29', '00:00:00:30']), (error) => {
      assert.equal(error.code, 'FIELD_OUT_OF_RANGE');
      assert.equal(error.index, 2);
      assert.equal(error.text, '00:00:00:30');
      return true;
    });
    // A line break inside a text is that text's own character: it does not split it or shift the index.
    assert.throws(() => parseMany(['00:00:00:00', '00:00\n:00:01', '00:00:00:02']), (error) => {
      assert.equal(error.code, 'STRAY_CHARACTER');
      assert.equal(error.index, 1);
      assert.equal(error.text, '00:00\n:00:01');
      return true;
    });
    assert.throws(() => formatMany([0, 1, 2.5]), (error) => error.code === 'NOT_WHOLE_NUMBER' && error.index === 2);
    assert.deepEqual(formatMany([]), []);
    assert.deepEqual(Array.from(parseMany([])), []);
  });
});

describe('Timecode batches', () => {
  // Each batch against its per-item call, refused items included: a batch goes on past them.
  const texts = ['00:00:01:00', '01:00:00;00', 'x', '00:00:00:30', '-00:00:00:01', '250', '', '00:00:01:00 + 1', '1 -'];
  const frames = [0, 1, -1, 24, 107892, 2 ** 53 - 1, -(2 ** 40)];
  function perItem(call, items) {
    const answers = [];
    const errors = [];
    items.forEach((item, index) => {
      try {
        answers.push(call(item));
      } catch (error) {
        assert.ok(error instanceof TavroError, String(error));
        answers.push(undefined);
        errors.push([index, error.code, error.message, error.text]);
      }
    });
    return { answers, errors };
  }
  const cases = [
    // batch, per-item call, items, where the answers are
    [() => Timecode.parseMany(texts, '29.97df'), (text) => Timecode.parse(text, '29.97df').frames, texts, 'frames'],
    [() => Timecode.parseMany(texts, 25, { lenient: true }), (text) => Timecode.parse(text, 25, { lenient: true }).frames,
      texts, 'frames'],
    [() => Timecode.evaluateMany(texts, 25), (text) => Timecode.evaluate(text, 25).frames, texts, 'frames'],
    [() => Timecode.convertMany(frames, 24, '29.97df', { rounding: 'up' }),
      (frame) => new Timecode(frame, 24).convertTo('29.97df', { rounding: 'up' }).frames, frames, 'frames'],
    [() => Timecode.convertMany(frames, 30, 25, { keep: 'frames', anchor: '00:00:00:29' }),
      (frame) => new Timecode(frame, 30).convertTo(25, { keep: 'frames', anchor: '00:00:00:29' }).frames, frames,
      'frames'],
    [() => Timecode.convertMany(frames, 24, 25, { keep: 'frames' }),
      (frame) => new Timecode(frame, 24).convertTo(25, { keep: 'frames' }).frames, frames, 'frames'],
    [() => Timecode.toStringMany(frames, '59.94df', { wrap24h: true }),
      (frame) => new Timecode(frame, '59.94df').toString({ wrap24h: true }), frames, 'texts'],
    [() => Timecode.formatMany(frames, 25, { format: 'ms', rate: 44100 }),
      (frame) => new Timecode(frame, 25).format({ format: 'ms', rate: 44100 }), frames, 'texts'],
  ];
  for (const [batch, call, items, kind] of cases) {
    it(`${batch.toString().slice(6)} gives each item's answer or error`, () => {
      const { answers, errors } = perItem(call, items);
      const result = batch();
      const refusedAnswer = kind === 'frames' ? NaN : '';
      assert.deepEqual(Array.from(result[kind]), answers.map((answer) => answer ?? refusedAnswer));
      assert.deepEqual(result.errors.map((error) => [error.index, error.code, error.message, error.text]), errors);
    });
  }

  it('refuses settings and items of the wrong type as a whole', () => {
    throwsTavro(() => Timecode.parseMany(['0'], '25df'), 'NO_DROP_FRAME_AT_RATE', '25df');
    throwsTavro(() => Timecode.formatMany([0], 25, { format: 'nonsense' }), 'BAD_SETTINGS', 'nonsense');
    assert.throws(() => Timecode.toStringMany([0, 1.5], 25), (error) => error.code === 'NOT_WHOLE_NUMBER' && error.index === 1);
    assert.throws(() => Timecode.parseMany(['0', 1], 25), (error) => error instanceof TypeError && error.index === 1);
    assert.deepEqual(Timecode.toStringMany([], 25), { texts: [], errors: [] });
  });
});
