import array
import signal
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
    (lambda: tavro.format_many([0, "1"]), TypeError, "item 1 must be int, not str"),
    (lambda: tavro.format_many([0, 1.5]), TypeError, "item 1"),
    (lambda: tavro.format_many(5), TypeError, "not iterable"),
    (lambda: tavro.format_many("0123"), TypeError, "iterable of int"),
    (lambda: tavro.format_many([0], format="nope"), tavro.TimecodeError, ""),
    (lambda: tavro.format_many([0], fsp=25), TypeError, "fsp"),
    (lambda: tavro.format_many([0], output="tuple"), ValueError, "'list' or 'array'"),
    (lambda: tavro.parse_many(["0", 0], format="samples"), TypeError, "item 1 must be str, not int"),
    (lambda: tavro.parse_many("00:00:00:00"), TypeError, "iterable of str"),
    (lambda: tavro.parse_many(iter(["0", 1]), format="samples"), TypeError, "item 1 must be str"),
    (lambda: tavro.parse_many([b"0"], format="samples"), TypeError, "bytes"),
    (lambda: tavro.parse_many(None), TypeError, ""),
])
def test_batch_errors(call, error, words):
    with pytest.raises(error, match=words):
        call()


@pytest.mark.parametrize("positions", [[0, 2**63], np.array([0, 1], dtype=object) * 2**64])
def test_an_item_beyond_64_bits_is_a_refused_item(positions):
    with pytest.raises(tavro.TimecodeError) as caught:
        tavro.format_many(positions)
    assert (caught.value.code, caught.value.index) == (tavro.ErrorCode.OUT_OF_RANGE, 1)


@pytest.mark.parametrize("options", SETTINGS)
def test_array_output_holds_the_same_texts(options):
    texts = tavro.format_many(POSITIONS, output="array", **options)
    assert texts.dtype.kind == "S" and texts.dtype.itemsize == max(len(t) for t in texts.tolist())
    assert [t.decode() for t in texts.tolist()] == tavro.format_many(POSITIONS, **options)
    # Read back in place, as the texts would be from a list of str.
    assert tavro.parse_many(texts, **options).tolist() == tavro.parse_many(tavro.format_many(POSITIONS, **options),
                                                                           **options).tolist()


def test_array_batches_name_the_failed_item():
    texts = np.array([b"00:00:00:00", b"00:00:00:30", b"x"])
    with pytest.raises(tavro.TimecodeError) as caught:
        tavro.parse_many(texts)
    assert (caught.value.index, caught.value.text) == (1, "00:00:00:30")
    with pytest.raises(tavro.TimecodeError) as caught:
        tavro.format_many(np.array([0, 1 << 62], dtype=np.int64), output="array", format="bars-beats", tempo=1e9)
    assert caught.value.index == 1
    assert tavro.format_many([], output="array").shape == (0,)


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


DROP = tavro.DisplayFormat(format="smpte-drop", fps="29.97df")


@pytest.mark.parametrize("batch", ["format_many", "parse_many"])
def test_array_batches_let_other_threads_run(batch):
    # With an hour-long switch interval, the interpreter never takes the GIL from a running thread:
    # the main thread can run during the call only if the call releases the GIL itself.
    positions = np.arange(300_000, dtype=np.int64) * 1601
    texts = DROP.format_many(positions, output="array")
    work = {"format_many": lambda: DROP.format_many(positions, output="array"),
            "parse_many": lambda: DROP.parse_many(texts)}[batch]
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


class SignalDuringBatch:
    """A SIGALRM a millisecond into a batch whose handler calls `action`: the handler runs inside the
    batch when the batch honours signals (Ctrl-C), since every batch here takes far longer than that."""

    def __init__(self, action):
        self.action = action

    def __enter__(self):
        self.previous = signal.signal(signal.SIGALRM, lambda *_: self.action())
        signal.setitimer(signal.ITIMER_REAL, 0.001)

    def __exit__(self, *_):
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, self.previous)


BATCH = 4_000_000
# Each batch of BATCH items, and how to change its input in place while it runs.
BATCHES = {
    "format_many list": (lambda items: DROP.format_many(items), lambda: np.zeros(BATCH, dtype=np.int64),
                         lambda items: items.fill(2882880)),
    "format_many array": (lambda items: DROP.format_many(items, output="array"),
                          lambda: np.zeros(BATCH, dtype=np.int64), lambda items: items.fill(2882880)),
    "parse_many list": (lambda items: DROP.parse_many(items), lambda: ["00;00;00;00"] * BATCH,
                        lambda items: items.__setitem__(slice(None), ["00;01;00;02"] * BATCH)),
    "parse_many array": (lambda items: DROP.parse_many(items), lambda: np.full(BATCH, b"00;00;00;00"),
                         lambda items: items.fill(b"00;01;00;02")),
}


@pytest.mark.parametrize("batch", BATCHES)
def test_signal_handlers_run_during_a_batch(batch):
    # The handler changes the input that the batch is reading: the answers after it show the change.
    work, make, change = BATCHES[batch]
    items = make()
    with SignalDuringBatch(lambda: change(items)):
        answers = work(items)
    answers = [a.decode() if isinstance(a, bytes) else a for a in list(answers[::BATCH // 100])]
    before, after = (0, 2882880) if batch.startswith("parse_many") else ("00:00:00;00", "00:01:00;02")
    assert answers[0] == before and answers[-1] == after


@pytest.mark.parametrize("batch", BATCHES)
def test_ctrl_c_stops_a_batch(batch):
    work, make, _ = BATCHES[batch]
    items = make()

    def interrupt():
        raise KeyboardInterrupt

    with pytest.raises(KeyboardInterrupt), SignalDuringBatch(interrupt):
        work(items)


def test_parse_many_notices_a_list_changed_by_a_signal_handler():
    texts = ["00;00;00;00"] * BATCH
    with pytest.raises(RuntimeError, match="changed size"), SignalDuringBatch(texts.clear):
        DROP.parse_many(texts)
