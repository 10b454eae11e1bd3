"""The module and the tavro command answer the same inputs alike: both stand
on the same library, and the names of the options are the same."""

import pytest
from hypothesis import given, strategies as st

import tavro
from test_properties import POSITIONS, display_settings


def command_options(settings):
    options = []
    for name, value in settings.items():
        flag = "--" + name.replace("_", "-")
        if value is True:
            options.append(flag)
        elif value is not False:
            options += [flag, str(value)]
    return options


@given(display_settings(), st.lists(POSITIONS, min_size=1, max_size=30))
def test_format_and_parse_agree_with_the_command(command, settings, positions):
    status, lines, errors = command.lines(["format", *command_options(settings)], positions)
    assert (status, errors) == (0, "")
    texts = tavro.format_many(positions, **settings)
    assert lines == texts
    readable = [text for text in texts if text]
    if readable:
        status, lines, errors = command.lines(["parse", *command_options(settings)], readable)
        assert (status, errors) == (0, "")
        assert [int(line) for line in lines] == tavro.parse_many(readable, **settings).tolist()


TEXTS = ["00:00:00:30", "00:01:00;00", "01:00:00", "1.2.3.4", "-00:00:01:00", " 01:00:00:00 ", "x", ""]


@pytest.mark.parametrize("settings", [{}, {"fps": "29.97df"}, {"format": "samples"}, {"format": "ms"}])
@pytest.mark.parametrize("lenient", [False, True])
def test_strict_and_lenient_reading_agree_with_the_command(command, settings, lenient):
    options = command_options(settings) + (["--lenient"] if lenient else [])
    _, lines, _ = command.lines(["parse", *options], TEXTS)
    expected = []
    for text in TEXTS:
        try:
            expected.append(str(tavro.parse(text, lenient=lenient, **settings)))
        except tavro.TimecodeError:
            expected.append("")
    assert lines == expected


def test_other_subcommands_agree(command):
    frequencies = ["440", "466.16", "261.63", "27.5"]
    assert command.lines(["note"], frequencies)[1] == [tavro.note(float(f)) for f in frequencies]
    names = ["CodecWav", "CodecAiff", "90ea3263-ee0a-4aba-9173-cf5cdb20f467"]
    assert command.lines(["handler"], names)[1] == [tavro.handler(n) for n in names]
    expressions = ["01:00:00:00 + 00:10:00:00 - 250", "-00:00:01:00 + 10"]
    assert command.lines(["calc", "--fps", "25"], expressions)[1] == [tavro.calc(e, fps=25) for e in expressions]
    pairs = [("00:59:00;02", "01:00:00;00"), ("01:00:00;00", "00:00:00;00")]
    for options in ([], ["--frames"], ["--wrap-24h"]):
        keywords = {option[2:].replace("-", "_"): True for option in options}
        assert command.lines(["calc", "--diff", "--fps", "29.97df", *options], [f"{a} {b}" for a, b in pairs])[1] == [
            tavro.calc(a, b, diff=True, fps="29.97df", **keywords) for a, b in pairs]


@given(display_settings(), display_settings(), st.lists(POSITIONS, min_size=1, max_size=20))
def test_convert_agrees_with_the_command(command, source, target, positions):
    texts = [text for text in tavro.format_many(positions, **source) if text]
    options = {"from_": source["format"], "to": target["format"], "from_rate": source["rate"],
               "to_rate": target["rate"], "from_fps": source["fps"], "to_fps": target["fps"]}
    # One meter for both sides, as the command has.
    options.update({key: value for key, value in {**target, **source}.items()
                    if key in ("tempo", "meter", "ticks", "decimals")})
    status, lines, errors = command.lines(
        ["convert", *command_options({"from" if k == "from_" else k: v for k, v in options.items()})], texts)
    expected = []
    for text in texts:
        try:
            expected.append(tavro.convert(text, **options))
        except tavro.TimecodeError:
            expected.append("")
    assert lines == expected
