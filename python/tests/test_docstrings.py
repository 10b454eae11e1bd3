"""Every example in the module's docstrings runs and shows what it says."""

import doctest
import inspect

import pytest

import tavro


def documented():
    yield "tavro._tavro", tavro._tavro.__doc__
    for name in tavro.__all__:
        value = getattr(tavro, name)
        yield name, value.__doc__
        if inspect.isclass(value):
            for member, attribute in vars(value).items():
                doc = getattr(attribute, "__doc__", None)
                if not member.startswith("__") and doc:
                    yield f"{name}.{member}", doc


EXAMPLES = [(name, doc) for name, doc in documented() if doc and ">>>" in doc]


def test_public_functions_have_examples():
    named = {name for name, _ in EXAMPLES}
    assert {"format", "parse", "convert", "calc", "note", "handler", "format_many", "parse_many",
            "FrameRate", "Timecode", "DisplayFormat", "TimecodeError"} <= named


@pytest.mark.parametrize("name, doc", EXAMPLES, ids=[name for name, _ in EXAMPLES])
def test_examples(name, doc):
    parser = doctest.DocTestParser()
    test = parser.get_doctest(doc, {"tavro": tavro}, name, None, 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    runner.run(test)
    assert runner.failures == 0, f"{runner.failures} example(s) of {name} failed"
