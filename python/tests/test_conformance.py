"""The table of cases that every surface answers alike (tests/conformance/cases.tsv),
run through the Python module: the same inputs and settings, named as Python
names them, give the same answers and the same error codes."""

import re

import pytest

import tavro
from conftest import ROOT

TABLE = ROOT / "tests" / "conformance" / "cases.tsv"
ESCAPE = re.compile(r"\\(t|\\|u\{([0-9A-Fa-f]+)\})")

# Settings whose values are numbers in Python; every other value is passed as the text it is.
INTEGERS = {"rate", "from_rate", "to_rate", "decimals"}
FLOATS = {"tempo", "offset_ms"}


def unescape(field):
    return ESCAPE.sub(lambda m: "\t" if m[1] == "t" else "\\" if m[1] == "\\" else chr(int(m[2], 16)), field)


def keywords(settings):
    """The table's settings (the command's option names) as Python's keyword arguments."""
    named = {}
    for setting in settings.split():
        name, equals, value = setting.partition("=")
        name = {"from": "from_"}.get(name, name.replace("-", "_"))
        value = unescape(value)
        if not equals:
            named[name] = True
        else:
            named[name] = int(value) if name in INTEGERS else float(value) if name in FLOATS else value
    return named


def cases():
    for number, line in enumerate(TABLE.read_text(encoding="utf-8").splitlines(), start=1):
        if not line or line.startswith("#"):
            continue
        op, given, settings, expect, *message = line.split("\t")
        yield pytest.param(op, unescape(given), keywords(settings), unescape(expect),
                           unescape(message[0]) if message else "", id=f"line {number}: {op} {given!r}")


def timecode(value):
    frames, _, rate = value.partition("@")
    return tavro.Timecode(int(frames), rate)


def answer(op, given, options):
    if op == "format":
        return tavro.format(int(given), **options)
    if op == "parse":
        return str(tavro.parse(given, **options))
    if op == "convert":
        return tavro.convert(given, **options)
    if op == "calc":
        return tavro.calc(given, **options)
    if op == "diff":
        start, end = given.split(" ")
        return tavro.calc(start, end, diff=True, **options)
    if op == "rate":
        return str(tavro.FrameRate(given))
    if op == "note":
        return tavro.note(float(given), **options)
    if op == "handler":
        return tavro.handler(given)
    left, right = (timecode(value) for value in given.split(" "))
    if op == "plus":
        return str(left + right)
    if op == "identical":
        return "yes" if left.identical(right) else "no"
    assert op == "compare", f"an op this runner does not know: {op}"
    if left == right:
        assert hash(left) == hash(right), "equal timecodes hash alike"
        return "="
    return "<" if left < right else ">"


@pytest.mark.parametrize("op, given, options, expect, message", cases())
def test_case(op, given, options, expect, message):
    if not expect.startswith("!"):
        assert answer(op, given, options) == expect
        return
    with pytest.raises(tavro.TimecodeError) as refused:
        answer(op, given, options)
    assert refused.value.code.name == expect[1:]
    assert message in str(refused.value)
