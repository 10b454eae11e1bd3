import pickle

import pytest

import tavro
from tavro import ErrorCode

HOUR = 3600 * 48000


@pytest.mark.parametrize("position, options, text", [
    (178710400, {}, "01:02:03:04"),
    (178710400, {"format": 2}, "01:02:03:04"),
    (-48000, {}, "-00:00:01:00"),
    (2882880, {"format": "smpte-drop"}, "00:01:00;02"),
    (2882880, {"format": "smpte-drop", "fps": "29.97df"}, "00:01:00;02"),
    (2882880, {"format": "smpte-drop", "drop_frame_style": "all"}, "00;01;00;02"),
    (2882880, {"fps": "29.97df", "drop_frame_style": "all"}, "00;01;00;02"),
    (HOUR, {"format": "ms", "plain": True}, "3600000"),
    (25 * HOUR, {"fps": 25}, "25:00:00:00"),
    (25 * HOUR, {"fps": 25, "wrap_24h": True}, "01:00:00:00"),
    (HOUR, {"format": "decimal"}, "1:00:00.000"),
    (12345, {"format": "ms"}, "257.2"),
    (HOUR, {"format": "ms"}, "3.6e+06"),
    (300345, {"format": "bars-beats", "tempo": 120, "meter": "4/4"}, "4:1.51"),
    (300345, {"format": "bars-beats", "tempo": 120, "meter": (4, 4)}, "4:1.51"),
    (300345, {"format": "bars-beats", "tempo": 120, "meter": " 6 / 8 "}, "5:2.02"),
    (300345, {"format": "bars-beats", "tempo": 120, "ticks": "960"}, "4:1.493"),
    (300345, {"format": "bars-beats", "tempo": 120, "ticks": 960}, "4:1.493"),
    (48000, {"format": "smpte-compact"}, "1:00.00"),
    (178710400, {"format": "samples"}, "178710400"),
    (172799828, {"format": "frames", "fps": "29.97df"}, "107892"),
    (48000, {"format": "seconds"}, "1.000"),
    (72000, {"format": "seconds", "decimals": 1}, "1.5"),
    (2000000, {"format": "feet-frames", "fps": 24}, "62+08"),
    (44100, {"format": "samples", "rate": 44100}, "44100"),
])
def test_format(position, options, text):
    assert tavro.format(position, **options) == text


@pytest.mark.parametrize("text, options, position", [
    ("01:02:03:04", {}, 178710400),
    ("  01:02:03:04  ", {}, 178710400),
    ("-00:00:01:00", {}, -48000),
    ("00;01;00;02", {"format": "smpte-drop"}, 2882880),
    ("00:01:00;02", {"fps": "29.97df"}, 2882880),
    ("178710400", {"format": "samples"}, 178710400),
    ("3000000000", {"format": "frames"}, 4800000000000),
    ("2:1.50", {"format": "bars-beats", "tempo": 120}, 108000),
    ("1:00:00.000", {"format": "decimal"}, HOUR),
    ("1.000", {"format": "seconds"}, 48000),
    ("62+08", {"format": "feet-frames", "fps": 24}, 2000000),
])
def test_parse(text, options, position):
    assert tavro.parse(text, **options) == position


# Every class of text that strict reading refuses, with the reason in the message.
@pytest.mark.parametrize("text, options, code, reason", [
    ("00:00:00:30", {}, ErrorCode.FIELD_OUT_OF_RANGE, "frame 30"),
    ("00:00:60:00", {}, ErrorCode.FIELD_OUT_OF_RANGE, "60"),
    ("00:60:00:00", {}, ErrorCode.FIELD_OUT_OF_RANGE, "60"),
    ("00:01:00;00", {"fps": "29.97df"}, ErrorCode.NO_SUCH_DROP_FRAME_LABEL, "00:01:00;02"),
    ("00:00:01;00", {}, ErrorCode.WRONG_SEPARATOR, ""),
    ("01:00:00", {}, ErrorCode.WRONG_FIELD_COUNT, ""),
    ("01:00:00:0x", {}, ErrorCode.STRAY_CHARACTER, "'x'"),
    ("01.02.03.04", {}, ErrorCode.WRONG_SEPARATOR, "separates its fields with '.'"),
    ("   ", {}, ErrorCode.EMPTY_TEXT, ""),
    ("1.5", {"format": "samples"}, ErrorCode.NOT_WHOLE_NUMBER, ""),
    ("99999999999999999999", {"format": "samples"}, ErrorCode.OUT_OF_RANGE, ""),
    ("1:5.00", {"format": "bars-beats", "tempo": 120}, ErrorCode.FIELD_OUT_OF_RANGE, ""),
])
def test_strict_rejections(text, options, code, reason):
    with pytest.raises(tavro.TimecodeError) as caught:
        tavro.parse(text, **options)
    error = caught.value
    assert isinstance(error, ValueError)
    assert (error.code, error.text, error.index) == (code, text, None)
    assert reason in str(error)
    # Errors cross process boundaries (multiprocessing) whole.
    copy = pickle.loads(pickle.dumps(error))
    assert (type(copy), str(copy), copy.code, copy.text) == (tavro.TimecodeError, str(error), code, text)
    # The host's reader takes what strict reading refuses, except where nothing can be read.
    if code is not ErrorCode.EMPTY_TEXT and code is not ErrorCode.OUT_OF_RANGE:
        assert isinstance(tavro.parse(text, lenient=True, **options), int)


@pytest.mark.parametrize("call, code", [
    (lambda: tavro.format(0, format="nope"), ErrorCode.BAD_SETTINGS),
    (lambda: tavro.format(0, format=17), ErrorCode.BAD_SETTINGS),
    (lambda: tavro.format(0, rate=0), ErrorCode.BAD_SAMPLE_RATE),
    (lambda: tavro.format(0, rate=-44100), ErrorCode.BAD_SAMPLE_RATE),
    (lambda: tavro.format(0, rate=2**40), ErrorCode.BAD_SAMPLE_RATE),
    (lambda: tavro.format(2**63), ErrorCode.OUT_OF_RANGE),
    (lambda: tavro.format(-2**63 - 1), ErrorCode.OUT_OF_RANGE),
    (lambda: tavro.format(0, fps=2**70), ErrorCode.BAD_FRAME_RATE),
    (lambda: tavro.format(0, format=2**70), ErrorCode.BAD_SETTINGS),
    (lambda: tavro.format(0, format="beats", tempo=10**400), ErrorCode.BAD_METER),
    (lambda: tavro.format(0, format="bars-beats", tempo=120, meter=(2**40, 4)), ErrorCode.BAD_METER),
    (lambda: tavro.format(0, format="seconds", decimals=2**40), ErrorCode.BAD_SETTINGS),
    (lambda: tavro.format(0, drop_frame_style="some"), ErrorCode.BAD_SETTINGS),
    (lambda: tavro.format(0, fps="abc"), ErrorCode.BAD_FRAME_RATE),
    (lambda: tavro.format(0, fps=0), ErrorCode.BAD_FRAME_RATE),
    (lambda: tavro.format(0, format="smpte-drop", fps=25), ErrorCode.NO_DROP_FRAME_AT_RATE),
    (lambda: tavro.format(0, format="beats"), ErrorCode.BAD_METER),
    (lambda: tavro.format(0, format="beats", tempo=0), ErrorCode.BAD_METER),
    (lambda: tavro.format(0, format="beats", tempo=float("nan")), ErrorCode.BAD_METER),
    (lambda: tavro.format(0, format="bars-beats", tempo=120, meter="4-4"), ErrorCode.BAD_METER),
    (lambda: tavro.format(0, format="bars-beats", tempo=120, meter=(0, 4)), ErrorCode.BAD_METER),
    (lambda: tavro.format(0, format="bars-beats", tempo=120, ticks="lots"), ErrorCode.BAD_METER),
    (lambda: tavro.format(0, format="bars-beats", tempo=120, ticks=0), ErrorCode.BAD_METER),
    (lambda: tavro.format(0, format="seconds", decimals=10), ErrorCode.BAD_SETTINGS),
    (lambda: tavro.parse("01:00:00:00", rate=0), ErrorCode.BAD_SAMPLE_RATE),
    (lambda: tavro.convert("0", from_="samples", to_rate=0), ErrorCode.BAD_SAMPLE_RATE),
    (lambda: tavro.convert(str(2**62), from_="samples", to="samples", to_rate=96000), ErrorCode.OUT_OF_RANGE),
    (lambda: tavro.convert("48000", from_="samples", to="smpte", rounding="down"), ErrorCode.BAD_SETTINGS),
    # A mistyped meter is refused whatever the display.
    (lambda: tavro.format(0, meter="4-4"), ErrorCode.BAD_METER),
    (lambda: tavro.convert("00:00:00:30"), ErrorCode.FIELD_OUT_OF_RANGE),
    (lambda: tavro.calc("00:00:10:00 -", fps=25), ErrorCode.BAD_EXPRESSION),
    (lambda: tavro.calc("00:00:01:00 - 00:00:02:00", fps=25, no_negative=True), ErrorCode.NEGATIVE_RESULT),
    (lambda: tavro.calc("00:00:00:00", "00:00:00:25", diff=True, fps=25), ErrorCode.FIELD_OUT_OF_RANGE),
    (lambda: tavro.note(0), ErrorCode.NO_SUCH_NOTE),
    (lambda: tavro.note(float("inf")), ErrorCode.NO_SUCH_NOTE),
    (lambda: tavro.note(30000), ErrorCode.NO_SUCH_NOTE),
    (lambda: tavro.handler("CodecNope"), ErrorCode.NO_SUCH_HANDLER),
    (lambda: tavro.handler("codecwav"), ErrorCode.NO_SUCH_HANDLER),
])
def test_setting_errors(call, code):
    with pytest.raises(tavro.TimecodeError) as caught:
        call()
    assert caught.value.code is code
    assert str(caught.value)


# The library's messages, with numbers as they were written.
@pytest.mark.parametrize("call, message", [
    (lambda: tavro.note(-5), "-5 Hz has no note"),
    (lambda: tavro.note(46616.5), "46616.5 Hz has no note"),
    (lambda: tavro.format(0, format="beats", tempo=-2.5), "-2.5 is not a tempo"),
    (lambda: tavro.format(0, format="beats"), "the beats display needs a tempo"),
    (lambda: tavro.format(0, format="bars-beats", tempo=120, meter="4-4"), "meter '4-4' is not a time signature"),
    (lambda: tavro.format(0, format="bars-beats", tempo=120, ticks="lots"), "ticks 'lots' is not"),
    (lambda: tavro.parse("01:00:00:0\u00e9"), "stray character '\u00e9' in '01:00:00:0\u00e9'"),
])
def test_setting_messages(call, message):
    with pytest.raises(tavro.TimecodeError) as caught:
        call()
    assert str(caught.value).startswith(message)


@pytest.mark.parametrize("call, error, words", [
    (lambda: tavro.format(0, fsp=25), TypeError, "unexpected keyword argument 'fsp'"),
    (lambda: tavro.format(0, 1), TypeError, "at most 1 positional argument"),
    (lambda: tavro.format(), TypeError, "missing required argument 'position'"),
    (lambda: tavro.format(0, position=1), TypeError, "multiple values for argument 'position'"),
    (lambda: tavro.parse("0", format="samples", lenient=True, nope=1), TypeError, "'nope'"),
    (lambda: tavro.convert("0", format="samples"), TypeError, "'format'"),
    (lambda: tavro.format("0"), TypeError, "argument 'position' must be int, not str"),
    (lambda: tavro.format(True), TypeError, "must be int, not bool"),
    (lambda: tavro.parse(5), TypeError, "argument 'text' must be str"),
    (lambda: tavro.format(0, rate="48000"), TypeError, "argument 'rate' must be int"),
    (lambda: tavro.format(0, rate=48000.0), TypeError, "rate"),
    (lambda: tavro.format(0, format=None), TypeError, "format"),
    (lambda: tavro.format(0, format="bars-beats", tempo="fast"), TypeError, "tempo"),
    (lambda: tavro.format(0, format="bars-beats", tempo=120, meter=[4, 4]), TypeError, "meter"),
    (lambda: tavro.format(0, fps=None), TypeError, "frame rate"),
    (lambda: tavro.format(0, fps=29.97), TypeError, "not float"),
    (lambda: tavro.convert("00:00:00:00", to="smpte", rounding="sideways"), ValueError, "'sideways' is not a rounding: nearest, down or up"),
])
def test_type_errors(call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_keywords_built_at_run_time():
    # Names that the compiler did not intern, as f(**options) passes them.
    options = {"".join(["f", "ps"]): 25, "".join(["for", "mat"]): "frames"}
    assert tavro.format(48000, **options) == "25"
    assert tavro.format(**{"".join(["posi", "tion"]): 48000}) == "00:00:01:00"


@pytest.mark.parametrize("text, options, result", [
    ("01:00:00:00", {"from_": "smpte", "to": "smpte-drop"}, "01:00:00;00"),
    ("01:00:00:00", {"from_": "smpte", "to": "smpte-drop", "drop_frame_style": "all"}, "01;00;00;00"),
    ("01:00:00:00", {}, "1:00:00.000"),
    ("01:00:00:00", {"to": "smpte", "from_fps": 24, "to_fps": 25}, "01:00:00:00"),
    ("00:00:01:00", {"to": "samples", "from_rate": 48000, "to_rate": 44100}, "44100"),
    ("48000", {"from_": "samples", "to": "seconds"}, "1.000"),
    # A timecode to a timecode: the nearest frame boundary, with no sample rate in it.
    ("00:00:00:23", {"to": "smpte", "from_fps": 24, "to_fps": 25}, "00:00:00:24"),
    ("00:00:00:23", {"to": "smpte", "from_fps": 24, "to_fps": 25, "rounding": "down"}, "00:00:00:23"),
    ("1", {"from_": "samples", "to": "samples", "from_rate": 48000, "to_rate": 44100}, "1"),
    ("48001", {"from_": "samples", "to": "samples", "to_rate": 44100}, "44101"),
    # Any positive sample rate converts: 1/48000 s is 41.7 samples at 2 MHz.
    ("1", {"from_": "samples", "to": "samples", "to_rate": 2_000_000}, "42"),
    ("-1", {"from_": "samples", "to": "samples", "to_rate": 2_000_000}, "-41"),
    ("01 02 03 04", {"to": "smpte", "fps": 25, "lenient": True}, "01:02:03:04"),
])
def test_convert(text, options, result):
    assert tavro.convert(text, **options) == result


@pytest.mark.parametrize("expression, options, result", [
    ("01:00:00:00 + 00:10:00:00 - 250", {"fps": 25}, "01:09:50:00"),
    ("-00:00:01:00 + 10", {"fps": 25}, "-00:00:00:15"),
    ("23:59:59:00 + 00:00:02:00", {"fps": 25, "wrap_24h": True}, "00:00:01:00"),
    ("00:59:59;29 + 1", {"fps": "29.97df"}, "01:00:00;00"),
    ("00:00:01:00 + 1", {"fps": 25, "frames": True}, "26"),
])
def test_calc(expression, options, result):
    assert tavro.calc(expression, **options) == result


@pytest.mark.parametrize("start, end, options, result", [
    ("00:59:00;02", "01:00:00;00", {"fps": "29.97df", "frames": True}, "1798"),
    ("00:00:00:00", "00:00:01:00", {"fps": 25}, "00:00:01:00"),
    ("00:00:01:00", "00:00:00:00", {"fps": 25}, "-00:00:01:00"),
    ("00:00:01:00", "00:00:00:00", {"fps": 25, "wrap_24h": True}, "23:59:59:00"),
])
def test_calc_diff(start, end, options, result):
    assert tavro.calc(start, end, diff=True, **options) == result
    with pytest.raises(TypeError, match="diff=True"):
        tavro.calc(start, end, **options)
    with pytest.raises(TypeError, match="two timecodes"):
        tavro.calc(start, diff=True, **options)


def test_notes_and_handlers():
    assert [tavro.note(f) for f in (440, 466.16, 261.63)] == ["A4", "A\u266f/Bb4", "C4"]
    assert tavro.note(466.16, flats=True) == "Bb4"
    assert tavro.note(466.16, ascii=True) == "A#/Bb4"
    handlers = tavro.handlers()
    assert len(handlers) == 19 and handlers[0] == ("4B9A2B72-9879-427D-8E40-FA2D7A28F35C", "CodecAiff")
    for guid, name in handlers:
        assert tavro.handler(name) == guid
        assert tavro.handler(guid.lower()) == name


def test_formats_list_every_display_by_number_and_name():
    displays = tavro.formats()
    numbers = [number for number, _, _ in displays]
    assert numbers == sorted(numbers) and 12 not in numbers and {0, 4, 15, 16} <= set(numbers)
    for number, name, description in displays:
        assert description
        assert tavro.DisplayFormat(format=name, tempo=120).format_name == name
        assert tavro.DisplayFormat(format=number, tempo=120).format_name == name


def test_display_format_checks_once_and_answers_as_the_functions():
    drop = tavro.DisplayFormat(format="smpte-drop", fps="29.97df")
    assert (drop.format_name, drop.rate, drop.fps) == ("smpte-drop", 48000, tavro.FrameRate("29.97df"))
    assert drop.format(2882880) == tavro.format(2882880, format="smpte-drop", fps="29.97df")
    assert drop.parse("00;01;00;02") == 2882880
    with pytest.raises(tavro.TimecodeError):
        drop.parse("00;01;00;00")
    assert "smpte-drop" in repr(drop)
    with pytest.raises(tavro.TimecodeError):
        tavro.DisplayFormat(format="smpte-drop", fps=25)


def test_version():
    assert tavro.__version__.count(".") == 2


def test_repeated_keywords_answer_as_fresh_ones():
    # A loop passes the same keyword objects at every call, and the settings they make are kept between
    # calls; a value whose truth can change is read at every call.
    class Flip:
        state = False

        def __bool__(self):
            self.state = not self.state
            return self.state

    day = 24 * 3600 * 48000
    flip = Flip()
    assert [tavro.format(day, wrap_24h=flip) for _ in range(3)] == ["00:00:00:00", "24:00:00:00", "00:00:00:00"]
    for fps in ("25", "30", "25", 24, tavro.FrameRate(30), 24):
        assert tavro.format(96000, format="frames", fps=fps) == str(2 * int(str(fps)))
        assert tavro.parse(str(2 * int(str(fps))), format="frames", fps=fps) == 96000
