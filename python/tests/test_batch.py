import array
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import tavro

POSITIONS = [0, 1, 1599, 1600, -1, -48000, 2882880, 178710400, 2**40, -(2**40)]
SETTINGS = [
    {},
    {"format": "smpte-drop"},
    {"format": "frames", "fps": "23.976"},
    {"format": "seconds", "decimals": 6, "rate": 44100},
    {"format": "bars-beats", "tempo": 97.5, "meter": "7/8"},
    {"format": "decimal"},
]


@pytest.mark.parametrize("options", SETTINGS)
@pytest.mark.parametrize("container", [
    list,
    tuple,
    lambda items: np.array(items, dtype=np.int64),
    lambda items: array.array("q", items),
    lambda items: np.array([item % 2**31 for item in items], dtype=np.int32),
    lambda items: np.array(items + items, dtype=np.int64)[::2],
    lambda items: (np.int64(item) for item in items),
], ids=["list", "tuple", "int64", "array.array", "int32", "strided", "generator"])
def test_format_many_equals_format(options, container):
    expected_positions = [int(p) for p in container(POSITIONS)]
    texts = tavro.format_many(container(POSITIONS), **options)
    assert texts == [tavro.format(p, **options) for p in expected_positions]


@pytest.mark.parametrize("options", SETTINGS)
def test_parse_many_equals_parse(options):
    texts = [tavro.format(p, **options) for p in POSITIONS]
    positions = tavro.parse_many(texts, **options)
    assert positions.dtype == np.int64 and positions.shape == (len(texts),)
    assert positions.tolist() == [tavro.parse(t, **options) for t in texts]
    assert tavro.parse_many(np.array(texts), **options).tolist() == positions.tolist()


def test_batches_cross_chunk_boundaries():
    positions = np.arange(-70000, 140000, 7, dtype=np.int64) * 1601
    drop = tavro.DisplayFormat(format="smpte-drop", fps="29.97df")
    texts = drop.format_many(positions)
    assert len(texts) == len(positions)
    assert texts[::9973] == [drop.format(int(p)) for p in positions[::9973]]
    assert np.array_equal(drop.parse_many(texts), tavro.parse_many(texts, format="smpte-drop"))


def test_empty_batches():
    assert tavro.format_many([]) == []
    assert tavro.format_many(np.array([], dtype=np.int64)) == []
    assert tavro.parse_many([]).shape == (0,)


def test_failed_item_is_named():
    texts = ["00:00:00:00", "00:00:01:00", "00:00:00:30", "garbage"]
    with pytest.raises(tavro.TimecodeError) as caught:
        tavro.parse_many(texts)
    error = caught.value
    assert (error.index, error.code, error.text) == (2, tavro.ErrorCode.FIELD_OUT_OF_RANGE, "00:00:00:30")
    assert str(error).startswith("item 2: ")
    assert tavro.parse_many(texts[:2] + ["1.2.3.4"], lenient=True).tolist()[:2] == [0, 48000]


@pytest.mark.parametrize("call, error, words", [
    (lambda: tavro.format_many([0, "1"]), TypeError, "item 1: .* not str"),
    (lambda: tavro.format_many([0, 1.5]), TypeError, "item 1"),
    (lambda: tavro.format_many([0, 2**64]), ValueError, "item 1.*64-bit"),
    (lambda: tavro.format_many(5), TypeError, "not iterable"),
    (lambda: tavro.format_many("0123"), TypeError, "iterable of int"),
    (lambda: tavro.format_many([0], format="nope"), tavro.TimecodeError, ""),
    (lambda: tavro.format_many([0], fsp=25), TypeError, "fsp"),
    (lambda: tavro.parse_many(["0", 0], format="samples"), TypeError, "item 1 is int"),
    (lambda: tavro.parse_many("00:00:00:00"), TypeError, "iterable of str"),
    (lambda: tavro.parse_many(iter(["0", 1]), format="samples"), TypeError, "item 1 is int"),
    (lambda: tavro.parse_many([b"0"], format="samples"), TypeError, "bytes"),
    (lambda: tavro.parse_many(None), TypeError, ""),
])
def test_batch_errors(call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_numpy_is_needed_only_by_parse_many(build_dir):
    script = """
import sys
sys.modules["numpy"] = None
import tavro
assert tavro.format_many([0, 48000]) == ["00:00:00:00", "00:00:01:00"]
try:
    tavro.parse_many(["00:00:00:00"])
except ImportError as error:
    print(error)
"""
    run = subprocess.run([sys.executable, "-c", script], env={"PYTHONPATH": str(build_dir / "python")},
                         capture_output=True, text=True, check=True)
    assert "python3-numpy" in run.stdout


@pytest.mark.parametrize("batch", ["format_many", "parse_many"])
def test_batches_let_other_threads_run(batch):
    # With an hour-long switch interval, the interpreter never takes the GIL from a running thread:
    # the main thread can run during the call only if the call releases the GIL itself.
    display = tavro.DisplayFormat(format="smpte-drop", fps="29.97df")
    positions = np.arange(300_000, dtype=np.int64) * 1601
    work = {"format_many": lambda: display.format_many(positions),
            "parse_many": lambda: display.parse_many(texts)}[batch]
    texts = display.format_many(positions) if batch == "parse_many" else None
    window, wakeups = [], []

    def worker():
        window.append(time.perf_counter())
        work()
        window.append(time.perf_counter())

    interval = sys.getswitchinterval()
    sys.setswitchinterval(3600)
    try:
        thread = threading.Thread(target=worker)
        thread.start()
        while thread.is_alive():
            time.sleep(0.001)
            wakeups.append(time.perf_counter())
        thread.join()
    finally:
        sys.setswitchinterval(interval)
    start, end = window
    assert any(start < wakeup < end for wakeup in wakeups)


def test_parse_many_notices_a_list_changed_by_another_thread():
    # The main thread can run only while parse_many has let the GIL go between reading its chunks
    # (see above); emptying the list then frees every str that the list alone held.
    display = tavro.DisplayFormat(format="smpte-drop", fps="29.97df")
    texts = display.format_many(np.arange(250_000, dtype=np.int64) * 1601) * 8
    outcome = []

    def worker():
        try:
            outcome.append(display.parse_many(texts))
        except RuntimeError as error:
            outcome.append(error)

    interval = sys.getswitchinterval()
    sys.setswitchinterval(3600)
    try:
        thread = threading.Thread(target=worker)
        thread.start()
        time.sleep(0.001)
        texts.clear()
        thread.join()
    finally:
        sys.setswitchinterval(interval)
    assert isinstance(outcome[0], RuntimeError) and "changed size" in str(outcome[0])
