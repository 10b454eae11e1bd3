"""Laws over generated inputs: reading back what a display wrote, arithmetic,
rate conversion, batch = single."""

from fractions import Fraction

import numpy as np
from hypothesis import assume, given, strategies as st

import tavro

WHOLE_RATES = ["24", "25", "30", "48", "50", "60", "120"]
FRACTIONAL_RATES = ["23.976", "29.97", "59.94", "29.97df", "59.94df", "119.88df"]
RATES = st.sampled_from(WHOLE_RATES + FRACTIONAL_RATES)
SAMPLE_RATES = st.sampled_from([8000, 11025, 44100, 48000, 96000, 192000, 384000])
POSITIONS = st.integers(min_value=-(2**40), max_value=2**40)


def displays():
    """Every display with settings it accepts."""
    names = [name for _, name, _ in tavro.formats()]
    return st.sampled_from(names)


@st.composite
def display_settings(draw):
    name = draw(displays())
    settings = {"format": name, "rate": draw(SAMPLE_RATES), "fps": draw(RATES)}
    if name in ("smpte-drop", "frames-drop"):
        # Counted at N x 1000/1001 with N a multiple of 30, whatever the rate's own form.
        settings["fps"] = draw(st.sampled_from(["30", "60", "120", "29.97", "29.97df", "59.94df"]))
    if name in ("smpte-fractional", "smpte-compact"):
        # Neither has a drop-frame form.
        settings["fps"] = draw(st.sampled_from(WHOLE_RATES + ["23.976", "29.97", "59.94"]))
    if name in ("beats", "bars-beats"):
        settings["tempo"] = draw(st.sampled_from([60, 97.5, 120, 140, 200]))
        settings["meter"] = draw(st.sampled_from(["4/4", "3/4", "7/8", "6/8"]))
        settings["ticks"] = draw(st.sampled_from([100, 480, 960, "decimal"]))
        settings["offset_ms"] = draw(st.sampled_from([0.0, 250.5, -1000.0]))
        settings["duration"] = draw(st.booleans())
    if name in ("smpte", "smpte-drop", "smpte-fractional", "smpte-compact"):
        settings["wrap_24h"] = draw(st.booleans())
    if name == "seconds":
        settings["decimals"] = draw(st.integers(min_value=0, max_value=9))
    return settings


@given(display_settings(), POSITIONS)
def test_format_parse_round_trip_in_every_display(settings, position):
    display = tavro.DisplayFormat(**settings)
    text = display.format(position)
    assume(text)  # the reserved display writes nothing
    # Reading a text back gives a position that shows the same text.
    assert display.format(display.parse(text)) == text


@given(RATES, st.integers(-(2**50), 2**50), st.integers(-(2**50), 2**50))
def test_sum_and_difference_are_inverse(fps, a, b):
    x, y = tavro.Timecode(a, fps), tavro.Timecode(b, fps)
    assert x + y - y == x
    assert (x - y).frames == a - b
    assert x + b - b == x
    assert (x < y) == (a < b) and (x == y) == (a == b)


@given(RATES, RATES, st.integers(-(2**40), 2**40))
def test_rate_conversion_rounds_as_stated(fps, to_fps, frames):
    tc = tavro.Timecode(frames, fps)
    source, target = tavro.FrameRate(fps), tavro.FrameRate(to_fps)
    # The instant in frames of the target rate, as an exact fraction.
    exact = Fraction(frames * source.denominator * target.numerator, source.numerator * target.denominator)
    down, up = tc.convert_to(to_fps, "down"), tc.convert_to(to_fps, "up")
    nearest = tc.convert_to(to_fps)
    assert down.frames <= exact <= up.frames and up.frames - down.frames <= 1
    assert abs(nearest.frames - exact) <= Fraction(1, 2)
    if exact - down.frames == Fraction(1, 2):
        assert nearest == up  # half way goes to the later frame
    # There and back: half a frame of each rate at most, counted in frames of the first rate.
    back = nearest.convert_to(fps)
    ratio = Fraction(source.numerator * target.denominator, source.denominator * target.numerator)
    assert abs(back.frames - frames) <= (1 + ratio) / 2


@given(display_settings(), st.lists(POSITIONS, max_size=40))
def test_batch_functions_equal_single_calls(settings, positions):
    texts = tavro.format_many(np.array(positions, dtype=np.int64), **settings)
    assert texts == [tavro.format(p, **settings) for p in positions]
    readable = [t for t in texts if t]
    assert tavro.parse_many(readable, **settings).tolist() == [tavro.parse(t, **settings) for t in readable]


@given(display_settings(), st.text(max_size=40), st.booleans())
def test_any_text_is_read_or_refused_with_a_timecode_error(settings, text, lenient):
    try:
        position = tavro.parse(text, lenient=lenient, **settings)
    except tavro.TimecodeError as error:
        assert error.code in tavro.ErrorCode and isinstance(str(error), str)
    else:
        assert isinstance(position, int)


@given(display_settings(), st.integers(min_value=-(2**63), max_value=2**63 - 1))
def test_any_position_is_written_or_refused_with_a_timecode_error(settings, position):
    try:
        assert isinstance(tavro.format(position, **settings), str)
    except tavro.TimecodeError as error:
        assert error.code in tavro.ErrorCode
