// Type-checked with the package's types by consumers.test.js: the calls a user writes type-check,
// and the misuses marked @ts-expect-error are refused.
import { load, type Tavro, type Timecode as TimecodeType } from 'tavro';
import tavro, {
  FrameRate, Timecode, TavroError, format, parse, convert, calc, note, handler, handlers, formats,
  formatMany, parseMany, version, type ErrorCode,
} from 'tavro/ready';

const loaded: Tavro = await load();
const sameInstant: TimecodeType = new loaded.Timecode(1, loaded.FrameRate.from('25'));

const rate: FrameRate = new FrameRate('29.97df');
const ratio: FrameRate = new FrameRate(30000, 1001, { dropFrame: true });
const dropFrame: boolean = rate.dropFrame && ratio.equals(rate);
const text: string = format(2882880, { fps: rate, format: 'smpte', rate: 48000 });
const samples: number = parse('01:00:00:00', { fps: 25, lenient: true });
const converted: string = convert(text, { from: 'smpte', to: 'decimal', fromFps: '29.97df', toRate: 44100 }) +
  convert(text, { to: 'smpte', toFps: 25, rounding: 'down' });
const sum: Timecode = Timecode.evaluate('01:00:00:00 + 250', 25, { wrap24h: true, lenient: true });
const answers: string[] = [calc('01:00:00:00 + 250', { fps: 25, noNegative: true }),
  calc('00:00:00:00', '00:00:01:00', { diff: true, frames: true })];
const frames: number = Timecode.framesBetween(sum, sum) + Timecode.fromSamples(48000, { rate: 48000 }).frames;
const later: Timecode = Timecode.parse('00:59:59;29', '29.97df').plus(1).convertTo(25, { rounding: 'down' });
const order: -1 | 0 | 1 = later.compare(sum);
const same: boolean = later.equals(sum) || later.identical(sum);
const batch: number = Timecode.parseMany(['00:00:01:00'], 25).frames[0] + Timecode.convertMany([1], 24, 25).errors.length;
const batchTexts: string[] = Timecode.formatMany([1], 25, { format: 'ms' }).texts;
const names: string[] = [note(440, { flats: true }), handler('CodecWav'), version, later.format({ format: 'ms' })];
const texts: string[] = formatMany([0, 48000], { format: 'smpte-drop', dropFrameStyle: 'all', plain: true });
const styled: string = later.toString({ dropFrameStyle: 'frames' }) + formats()[0].title;
const positions: Float64Array = parseMany(texts, { format: 'smpte-drop' });
const listed: number = handlers()[0].index + formats()[0].number + later.fps.nominal;

try {
  parse('00:00:00:30');
} catch (error) {
  if (error instanceof TavroError) {
    const code: ErrorCode = error.code;
    const refused: string = error.text;
    console.log(code, refused, error.index ?? -1);
  }
}

// @ts-expect-error a position is a number
format('48000');
// @ts-expect-error a drop-frame style is frames or all
format(0, { dropFrameStyle: 'semicolons' });
// @ts-expect-error rounding is nearest, down or up
later.convertTo(25, { rounding: 'sideways' });
// @ts-expect-error the code is one of the listed ones
const wrong: ErrorCode = 'NO_SUCH_CODE';
// @ts-expect-error timecodes are immutable
later.frames = 3;
// @ts-expect-error calc's second timecode goes with diff
calc('00:00:00:00', '00:00:01:00', { fps: 25 });
// @ts-expect-error the package's entry exports load() only: the classes are members of what it resolves to
import('tavro').then(({ Timecode: notExported }) => notExported);

console.log(tavro.version, styled, batch, batchTexts, same, sameInstant, dropFrame, samples, converted, answers, frames, order, names, positions, listed, wrong);
