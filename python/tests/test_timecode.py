import pickle

import pytest

import tavro
from tavro import ErrorCode, FrameRate, Timecode


@pytest.mark.parametrize("text, fps, frames", [
    ("01:00:00;00", "29.97df", 107892),
    ("00:01:00;02", "29.97df", 1800),
    ("01:00:00:00", 25, 90000),
    ("250", 25, 250),
    ("-00:00:00:01", 30, -1),
    ("100:00:00:00", 24, 100 * 3600 * 24),
])
def test_timecode_text(text, fps, frames):
    tc = Timecode(text, fps)
    assert tc.frames == frames and tc.fps == FrameRate(str(fps))
    assert Timecode(frames, fps) == tc
    if ":" in text:
        assert str(tc) == text


@pytest.mark.parametrize("text, fps, code", [
    ("00:00:00:25", 25, ErrorCode.FIELD_OUT_OF_RANGE),
    ("00:01:00;00", "29.97df", ErrorCode.NO_SUCH_DROP_FRAME_LABEL),
    ("00:00:01;00", 25, ErrorCode.WRONG_SEPARATOR),
    ("00:00:01", 25, ErrorCode.WRONG_FIELD_COUNT),
    ("00:00:0x:00", 25, ErrorCode.STRAY_CHARACTER),
    ("", 25, ErrorCode.EMPTY_TEXT),
])
def test_timecode_text_errors(text, fps, code):
    with pytest.raises(tavro.TimecodeError) as caught:
        Timecode(text, fps)
    assert caught.value.code is code and caught.value.text == text


def test_lenient_reading_takes_what_strict_refuses():
    with pytest.raises(tavro.TimecodeError):
        Timecode("01 02 03 04", 25)
    assert Timecode("01 02 03 04", 25, lenient=True) == Timecode("01:02:03:04", 25)


@pytest.mark.parametrize("expression, expected", [
    (lambda: Timecode("01:00:00:00", 25) + Timecode("00:10:00:00", 25), "01:10:00:00"),
    (lambda: Timecode("01:00:00:00", 25) - Timecode("00:10:00:00", 25), "00:50:00:00"),
    (lambda: Timecode("01:00:00:00", 25) + 25, "01:00:01:00"),
    (lambda: 25 + Timecode("01:00:00:00", 25), "01:00:01:00"),
    (lambda: Timecode("00:00:00:00", 25) - 1, "-00:00:00:01"),
    (lambda: Timecode("00:00:59;29", "29.97df") + 1, "00:01:00;02"),
    (lambda: Timecode("23:59:59:00", 25).plus(50, wrap_24h=True), "00:00:01:00"),
    (lambda: Timecode("00:00:00:00", 25).minus(1, wrap_24h=True), "23:59:59:24"),
])
def test_arithmetic(expression, expected):
    assert str(expression()) == expected


@pytest.mark.parametrize("expression, error", [
    (lambda: Timecode(0, 25) + Timecode(0, 24), ErrorCode.RATE_MISMATCH),
    (lambda: Timecode(10, 25).minus(11, allow_negative=False), ErrorCode.NEGATIVE_RESULT),
    (lambda: Timecode(2**63 - 1, 25) + 1, ErrorCode.OUT_OF_RANGE),
    (lambda: Timecode(-2**63, 25) - 1, ErrorCode.OUT_OF_RANGE),
    (lambda: Timecode(2**63, 30), ErrorCode.OUT_OF_RANGE),
    (lambda: Timecode(-2**63 - 1, 30), ErrorCode.OUT_OF_RANGE),
    (lambda: Timecode(0, 25) + 2**64, ErrorCode.OUT_OF_RANGE),
    (lambda: Timecode(0, 25).plus(-2**64), ErrorCode.OUT_OF_RANGE),
])
def test_arithmetic_errors(expression, error):
    with pytest.raises(tavro.TimecodeError) as caught:
        expression()
    assert caught.value.code is error
    if error is ErrorCode.RATE_MISMATCH:
        assert str(caught.value).endswith("convert one with Timecode.convert_to")


def test_arithmetic_type_errors():
    with pytest.raises(TypeError):
        Timecode(0, 25) + 1.5
    with pytest.raises(TypeError):
        Timecode(0, 25) + "00:00:00:01"
    with pytest.raises(TypeError):
        1 - Timecode(0, 25)
    with pytest.raises(TypeError, match="Timecode.plus"):
        Timecode(0, 25).plus("1")
    with pytest.raises(TypeError, match="Timecode.minus"):
        Timecode(0, 25).minus(None)


def test_comparison_is_by_the_instant_across_rates():
    one_second = [Timecode(25, 25), Timecode(24, 24), Timecode(30, 30), Timecode(60, 60)]
    assert Timecode(24, 25) < Timecode(25, 25) <= Timecode(25, 25) < Timecode(26, 25)
    assert Timecode(1, 24) > Timecode(1, 25)
    # The same instant at other rates: equal, equal hashes, neither less; identical only to itself.
    for a in one_second:
        for b in one_second:
            assert a == b and hash(a) == hash(b) and not a < b and a <= b and a >= b
            assert a.identical(b) == (a is b)
    assert len(set(one_second)) == 1 and Timecode(0, "29.97") == Timecode(0, "29.97df")
    assert not Timecode(0, "29.97").identical(Timecode(0, "29.97df"))
    assert Timecode(0, 25) != "00:00:00:00"
    with pytest.raises(TypeError):
        Timecode(0, 25) < 0


def test_timecodes_are_values():
    tc = Timecode("01:00:00;00", "29.97df")
    assert hash(tc) == hash(Timecode(107892, FrameRate(30000, 1001, drop_frame=True)))
    assert repr(tc) == "Timecode('01:00:00;00', '29.97df')"
    assert eval(repr(tc), {"Timecode": Timecode}) == tc
    with pytest.raises(TypeError):
        type("Later", (Timecode,), {})
    with pytest.raises(AttributeError):
        tc.frames = 0


VALUES = [Timecode("01:00:00;00", "29.97df"), Timecode(-1, 25), FrameRate("23.976"),
          tavro.DisplayFormat(format="bars-beats", tempo=97.5, meter=(7, 8), ticks="decimal", offset_ms=-2.5,
                              duration=True, rate=44100),
          tavro.DisplayFormat(format="seconds", decimals=9, wrap_24h=True, fps="59.94df")]


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
@pytest.mark.parametrize("value", VALUES, ids=repr)
def test_values_pickle_at_every_protocol(value, protocol):
    copy = pickle.loads(pickle.dumps(value, protocol=protocol))
    assert type(copy) is type(value) and copy == value and hash(copy) == hash(value)
    if isinstance(value, Timecode):
        assert copy.identical(value)


def test_display_formats_are_equal_by_their_settings():
    drop = tavro.DisplayFormat(format="smpte-drop", fps="29.97df")
    same = [tavro.DisplayFormat(format=4, fps=FrameRate(30000, 1001, drop_frame=True)),
            tavro.DisplayFormat(format=13, fps="29.97df", rate=48000)]
    other = [tavro.DisplayFormat(format="smpte-drop", fps="29.97df", rate=44100),
             tavro.DisplayFormat(format="smpte-drop", fps="29.97df", wrap_24h=True),
             tavro.DisplayFormat(format="smpte", fps="29.97df")]
    assert all(drop == s and hash(drop) == hash(s) for s in same)
    assert all(drop != o for o in other) and len({drop, *same, *other}) == 4
    assert drop != "smpte-drop"


@pytest.mark.parametrize("frames, fps, to_fps, nearest, down, up", [
    (86400, 24, 25, 90000, 90000, 90000),
    (1, 30, 25, 1, 0, 1),
    (2, 30, 25, 2, 1, 2),
    (-1, 30, 25, -1, -1, 0),
    (107892, "29.97df", "29.97", 107892, 107892, 107892),
    (1000, 30, "29.97", 999, 999, 1000),
])
def test_rate_conversion_rounding(frames, fps, to_fps, nearest, down, up):
    tc = Timecode(frames, fps)
    assert tc.convert_to(to_fps).frames == nearest
    assert [tc.convert_to(to_fps, rounding=r).frames for r in ("down", "up")] == [down, up]
    with pytest.raises(ValueError, match="rounding"):
        tc.convert_to(to_fps, rounding="sideways")


def test_samples_and_displays():
    assert Timecode.from_samples(1601, rate=48000, fps=30).frames == 1
    assert Timecode.from_samples(-1, rate=48000, fps=30).frames == -1
    assert Timecode(1, "29.97").first_sample(48000) == 1602
    tc = Timecode("01:00:00;00", "29.97df")
    assert tc.format() == tavro.format(tc.first_sample(48000), fps=tc.fps) == str(tc) == "01:00:00;00"
    assert tc.format(drop_frame_style="all") == tc.to_string(drop_frame_style="all") == "01;00;00;00"
    assert tc.format(format="frames") == "107892"
    assert tc.format(format="samples", rate=48000) == str(tc.first_sample(48000))
    assert Timecode(-1, 30).to_string(wrap_24h=True) == "23:59:59:29"
    with pytest.raises(TypeError, match="fps"):
        tc.format(fps=25)
    with pytest.raises(tavro.TimecodeError) as caught:
        tc.first_sample(0)
    assert caught.value.code is ErrorCode.BAD_SAMPLE_RATE
