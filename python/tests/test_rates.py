import pickle

import pytest

import tavro
from tavro import ErrorCode, FrameRate


@pytest.mark.parametrize("text, numerator, denominator, drop_frame, shown", [
    ("24", 24, 1, False, "24"),
    ("25", 25, 1, False, "25"),
    ("23.976", 24000, 1001, False, "23.976"),
    ("23.98", 24000, 1001, False, "23.976"),
    ("29.97", 30000, 1001, False, "29.97"),
    ("29.970", 30000, 1001, False, "29.97"),
    ("29.97df", 30000, 1001, True, "29.97df"),
    ("59.94 DF", 60000, 1001, True, "59.94df"),
    ("119.88df", 120000, 1001, True, "119.88df"),
    ("24000/1001", 24000, 1001, False, "23.976"),
    ("30000/1001df", 30000, 1001, True, "29.97df"),
    ("50/2", 25, 1, False, "25"),
    (" 48 ", 48, 1, False, "48"),
    ("1000000", 1000000, 1, False, "1000000"),
])
def test_rate_texts(text, numerator, denominator, drop_frame, shown):
    rate = FrameRate(text)
    assert (rate.numerator, rate.denominator, rate.drop_frame) == (numerator, denominator, drop_frame)
    assert str(rate) == shown
    assert FrameRate(shown) == rate


@pytest.mark.parametrize("arguments, expected", [
    ((30000, 1001, True), "29.97df"),
    ((24, 1), "24"),
    ((24,), "24"),
    ((48000, 2002), "23.976"),
])
def test_rate_ratios(arguments, expected):
    assert FrameRate(*arguments) == FrameRate(expected)


@pytest.mark.parametrize("text, code", [
    ("", ErrorCode.EMPTY_TEXT),
    ("abc", ErrorCode.BAD_FRAME_RATE),
    ("0", ErrorCode.BAD_FRAME_RATE),
    ("-24", ErrorCode.BAD_FRAME_RATE),
    ("29.9", ErrorCode.BAD_FRAME_RATE),
    ("1000001", ErrorCode.BAD_FRAME_RATE),
    ("25df", ErrorCode.NO_DROP_FRAME_AT_RATE),
    ("30df", ErrorCode.NO_DROP_FRAME_AT_RATE),
    ("23.976df", ErrorCode.NO_DROP_FRAME_AT_RATE),
])
def test_rate_errors(text, code):
    with pytest.raises(tavro.TimecodeError) as caught:
        FrameRate(text)
    assert caught.value.code is code
    assert caught.value.text == text
    assert str(caught.value)


@pytest.mark.parametrize("arguments, code", [
    ((25, 2), ErrorCode.BAD_FRAME_RATE),
    ((30, 0), ErrorCode.BAD_FRAME_RATE),
    ((25, 1, True), ErrorCode.NO_DROP_FRAME_AT_RATE),
])
def test_ratio_errors(arguments, code):
    with pytest.raises(tavro.TimecodeError) as caught:
        FrameRate(*arguments)
    assert caught.value.code is code


def test_floats_are_refused_where_rates_are_taken():
    with pytest.raises(TypeError):
        FrameRate(29.97)
    with pytest.raises(TypeError, match="not float"):
        tavro.format(0, fps=29.97)


def test_rates_are_values():
    rates = [FrameRate("29.97df"), FrameRate(30000, 1001, drop_frame=True), FrameRate("29.97"), FrameRate(30)]
    assert rates[0] == rates[1] and hash(rates[0]) == hash(rates[1])
    assert rates[0] != rates[2] != rates[3]
    assert len(set(rates)) == 3
    for rate in rates:
        assert pickle.loads(pickle.dumps(rate)) == rate
        assert eval(repr(rate), {"FrameRate": FrameRate}) == rate
    assert FrameRate("29.97").nominal == 30 and FrameRate("29.97").fractional
