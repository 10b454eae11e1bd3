"""A million conversions leave no references and no memory behind, on the
success paths and on the error paths alike."""

import gc
import sys

import numpy as np

import tavro

ROUNDS = 1_000_000
# Pages that a long run may take from the allocator's caches without leaking.
ALLOWED_GROWTH = 4 * 1024 * 1024


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * 4096


def grows(work):
    """Memory growth from a second run of `work`, after a first one has warmed the caches."""
    work(ROUNDS // 10)
    gc.collect()
    before = resident_bytes()
    work(ROUNDS)
    gc.collect()
    return resident_bytes() - before


def test_single_calls_leak_nothing():
    rate = tavro.FrameRate("29.97df")
    text = "00:01:00;02"

    def work(rounds):
        # Four conversions a round.
        for position in range(0, rounds // 4 * 1601, 1601):
            tavro.parse(tavro.format(position, fps=rate), fps=rate)
            tavro.Timecode(text, rate) + 1

    # The settings of the last call are kept, with their objects, until a call gives others.
    work(4)
    held = (sys.getrefcount(rate), sys.getrefcount(text))
    assert grows(work) < ALLOWED_GROWTH
    assert (sys.getrefcount(rate), sys.getrefcount(text)) == held


def test_errors_leak_nothing():
    text = "00:00:00:30"
    held = sys.getrefcount(text)

    def work(rounds):
        # Raising costs far more than answering: a fifth as many rounds.
        for _ in range(rounds // 5):
            try:
                tavro.parse(text)
            except tavro.TimecodeError:
                pass

    assert grows(work) < ALLOWED_GROWTH
    assert sys.getrefcount(text) == held


def test_batches_leak_nothing():
    positions = np.arange(0, 100_000 * 1601, 1601, dtype=np.int64)
    display = tavro.DisplayFormat(format="smpte-drop", fps="29.97df")
    texts = display.format_many(positions)
    held = (sys.getrefcount(positions), sys.getrefcount(texts), sys.getrefcount(texts[7]))

    def work(rounds):
        # Two conversions an item.
        for _ in range(rounds // len(positions) // 2):
            assert len(display.format_many(positions)) == len(positions)
            assert len(display.parse_many(texts)) == len(texts)
            try:
                display.parse_many(texts[:50_000] + ["garbage"])
            except tavro.TimecodeError:
                pass

    assert grows(work) < ALLOWED_GROWTH
    assert (sys.getrefcount(positions), sys.getrefcount(texts), sys.getrefcount(texts[7])) == held
