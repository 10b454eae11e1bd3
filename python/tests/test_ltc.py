"""LTC from Python: written as numpy arrays, read from arrays and files, the
same answers as the library and the command give."""

import os
import signal

import numpy as np
import pytest

import tavro


RATES = ["24", "25", "29.97df", "29.97", "30", "23.976"]


@pytest.mark.parametrize("fps", RATES)
@pytest.mark.parametrize("rate", [44100, 48000, 96000])
def test_round_trip_every_rate(fps, rate):
    start = tavro.Timecode(tavro.FrameRate(fps).nominal * 3599, fps)
    samples = tavro.ltc_write(start, 40, rate=rate)
    assert samples.dtype == np.float32
    assert len(samples) == (start + 40).first_sample(rate) - start.first_sample(rate)
    recording = tavro.ltc_read(samples, rate=rate)
    assert recording.fps == tavro.FrameRate(fps)
    assert [frame.timecode for frame in recording.frames] == [start + k for k in range(40)]
    assert [frame.first_sample for frame in recording.frames] == [
        (start + k).first_sample(rate) - start.first_sample(rate) for k in range(40)]
    (run,) = recording.runs
    assert (run.first_sample, run.first_timecode, run.frame_count, run.speed, run.direction) == (
        0, start, 40, 1.0, "forward")
    assert recording.sample_of(start + 39) == (start + 39).first_sample(rate) - start.first_sample(rate)


def test_settings_reach_the_frames():
    samples = tavro.ltc_write("01:00:00;00", 5, fps="29.97df", user_bits=0x12345678, colour_frame=True, level=-20)
    assert np.max(np.abs(samples)) == pytest.approx(10 ** (-20 / 20), rel=0.01)
    frame = tavro.ltc_read(samples).frames[0]
    assert (frame.user_bits, frame.drop_frame, frame.colour_frame) == (0x12345678, True, True)


def test_reverse_and_speed_come_out_as_played():
    samples = tavro.ltc_write("00:10:00:00", 50, fps=25)
    (backwards,) = tavro.ltc_read(samples[::-1]).runs
    assert (backwards.direction, backwards.speed, str(backwards.first_timecode)) == ("reverse", -1.0, "00:10:01:24")
    fast = np.interp(np.arange(0, len(samples) - 1, 1.05), np.arange(len(samples)), samples).astype(np.float32)
    (run,) = tavro.ltc_read(fast).runs
    assert run.speed == pytest.approx(1.05, abs=0.002)


def write_wave(path, samples, channels=2, channel=1):
    import wave
    with wave.open(str(path), "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(48000)
        frames = np.zeros((len(samples), channels), dtype=np.int16)
        frames[:, channel] = np.round(samples * 32767).astype(np.int16)
        out.writeframes(frames.tobytes())


def test_files(tmp_path):
    path = tmp_path / "take.wav"
    write_wave(path, tavro.ltc_write("10:00:00:00", 25, fps=25))
    recording = tavro.ltc_read(path, channel=1)
    assert (len(recording.frames), recording.sample_rate) == (25, 48000)
    assert not any(frame.suspect for frame in recording.frames) and recording.warnings == []
    assert str(recording.timecode_at(48000 - 1)) == "10:00:00:24"
    assert len(tavro.ltc_read(str(path).encode(), channel=1).frames) == 25
    with pytest.raises(tavro.TimecodeError) as silent:
        tavro.ltc_read(str(path), channel=0)
    assert silent.value.code == tavro.ErrorCode.NO_LTC
    with pytest.raises(tavro.TimecodeError) as missing:
        tavro.ltc_read(path, channel=2)
    assert missing.value.code == tavro.ErrorCode.BAD_SETTINGS


def test_file_errors_are_the_errors_of_open(tmp_path):
    good = tmp_path / "good.wav"
    tavro.ltc_write("00:00:00:00", 5, fps=25, path=good)
    # A NUL ends the name for the system: the name given is refused, not the part before it read.
    for call in (lambda: tavro.ltc_read(f"{good}\x00junk"),
                 lambda: tavro.ltc_write("00:00:00:00", 5, fps=25, path=f"{good}\x00junk", overwrite=True)):
        with pytest.raises(ValueError, match="null"):
            call()
    (tmp_path / "folder.wav").mkdir()
    for call, error, name in [
        (lambda: tavro.ltc_read(tmp_path / "absent.wav"), FileNotFoundError, "absent.wav"),
        (lambda: tavro.ltc_read(tmp_path / "folder.wav"), IsADirectoryError, "folder.wav"),
        (lambda: tavro.ltc_write("00:00:00:00", 5, fps=25, path=tmp_path / "none" / "x.wav"), FileNotFoundError,
         "none/x.wav"),
        (lambda: tavro.ltc_write("00:00:00:00", 5, fps=25, path=tmp_path / "folder.wav", overwrite=True),
         IsADirectoryError, "folder.wav"),
        (lambda: tavro.ltc_write("00:00:00:00", 5, fps=25, path=good), FileExistsError, "good.wav"),
    ]:
        with pytest.raises(error) as raised:
            call()
        assert raised.value.filename == str(tmp_path / name)
        # What the library was doing, in its words, after the system's reason.
        assert str(tmp_path / name) in raised.value.__notes__[0]
    with pytest.raises(FileExistsError) as exists:
        tavro.ltc_write("00:00:00:00", 5, fps=25, path=good)
    assert "overwrite=True" in exists.value.__notes__[0]


@pytest.mark.skipif(os.geteuid() == 0, reason="root may write where nobody else may")
def test_a_file_nobody_may_read_is_a_permission_error(tmp_path):
    locked = tmp_path / "locked.wav"
    tavro.ltc_write("00:00:00:00", 5, fps=25, path=locked)
    locked.chmod(0)
    with pytest.raises(PermissionError):
        tavro.ltc_read(locked)


def test_writing_a_file_replaces_it_only_when_asked(tmp_path):
    path = tmp_path / "take.wav"
    assert tavro.ltc_write("01:00:00:00", 50, fps=25, path=path) is None
    written = tavro.ltc_read(path)
    assert [frame.timecode for frame in written.frames] == [tavro.Timecode("01:00:00:00", 25) + k for k in range(50)]
    before = path.read_bytes()
    with pytest.raises(FileExistsError):
        tavro.ltc_write("02:00:00:00", 10, fps=25, path=path)
    assert path.read_bytes() == before
    tavro.ltc_write("02:00:00:00", 10, fps=25, path=str(path), overwrite=True)
    assert str(tavro.ltc_read(path).frames[0].timecode) == "02:00:00:00"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["take.wav"]


def test_a_truncated_file_is_read_with_a_warning(tmp_path):
    path = tmp_path / "cut.wav"
    write_wave(path, tavro.ltc_write("00:00:00:00", 50, fps=25), channels=1, channel=0)
    path.write_bytes(path.read_bytes()[:-48000])
    with pytest.warns(UserWarning) as warned:
        recording = tavro.ltc_read(path)
    assert [str(w.message) for w in warned] == recording.warnings and len(recording.warnings) == 1
    assert 0 < len(recording.frames) < 50


def test_ctrl_c_stops_ltc_and_leaves_no_file(tmp_path):
    def interrupt(*_):
        raise KeyboardInterrupt

    previous = signal.signal(signal.SIGALRM, interrupt)
    old = tmp_path / "old.wav"
    tavro.ltc_write("00:00:00:00", 25, fps=25, path=old)
    kept = old.read_bytes()
    minutes = tavro.ltc_write("00:00:00:00", 25 * 60 * 3, fps=25)
    try:
        # Each call takes far longer than the millisecond before the signal: it arrives inside.
        for call in (lambda: tavro.ltc_write("00:00:00:00", 25 * 3600, fps=25, path=tmp_path / "new.wav"),
                     lambda: tavro.ltc_write("00:00:00:00", 25 * 3600, fps=25, path=old, overwrite=True),
                     lambda: tavro.ltc_write("00:00:00:00", 25 * 3600, fps=25),
                     lambda: tavro.ltc_read(minutes)):
            signal.setitimer(signal.ITIMER_REAL, 0.001)
            with pytest.raises(KeyboardInterrupt):
                call()
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    assert sorted(p.name for p in tmp_path.iterdir()) == ["old.wav"] and old.read_bytes() == kept


@pytest.mark.parametrize("call, error, code", [
    (lambda: tavro.ltc_write("00:00:00:00", 5, fps=50), tavro.TimecodeError, tavro.ErrorCode.BAD_FRAME_RATE),
    (lambda: tavro.ltc_write("00:00:00:00", 5, rate=1000), tavro.TimecodeError, tavro.ErrorCode.BAD_SAMPLE_RATE),
    (lambda: tavro.ltc_write("00:00:00:00", 5, level=1), tavro.TimecodeError, tavro.ErrorCode.BAD_SETTINGS),
    (lambda: tavro.ltc_write("00:00:00:30", 5), tavro.TimecodeError, tavro.ErrorCode.FIELD_OUT_OF_RANGE),
    (lambda: tavro.ltc_write("00:00:00:00"), TypeError, None),
    (lambda: tavro.ltc_write("00:00:00:00", 5, duration="00:00:01:00"), TypeError, None),
    (lambda: tavro.ltc_write(0, 5), TypeError, None),
    (lambda: tavro.ltc_read(np.zeros((2, 2))), TypeError, None),
    (lambda: tavro.ltc_read(np.zeros(100), channel=1), TypeError, None),
    (lambda: tavro.ltc_read("take.wav", rate=44100), TypeError, None),
    (lambda: tavro.ltc_read(np.zeros(100)), tavro.TimecodeError, tavro.ErrorCode.NO_LTC),
])
def test_errors(call, error, code):
    with pytest.raises(error) as raised:
        call()
    if code is not None:
        assert raised.value.code == code


def test_map_errors():
    recording = tavro.ltc_read(tavro.ltc_write("01:00:00:00", 10, fps=25))
    with pytest.raises(tavro.TimecodeError) as outside:
        recording.timecode_at(10 * 1920)
    assert outside.value.code == tavro.ErrorCode.NOT_IN_RECORDING
    with pytest.raises(tavro.TimecodeError) as other_rate:
        recording.sample_of(tavro.Timecode("01:00:00:00", 24))
    assert other_rate.value.code == tavro.ErrorCode.RATE_MISMATCH


def test_duration_as_a_timecode():
    assert len(tavro.ltc_write("00:00:00:00", duration="00:00:01:00", fps=25)) == 48000


def test_the_command_and_python_read_a_file_alike(command, tmp_path):
    path = tmp_path / "minute.wav"
    status, _, err = command.lines(["ltc", "write", "--start", "01:00:00;00", "--fps", "29.97df", "--frames", "1798",
                                    str(path)], [])
    assert status == 0, err
    recording = tavro.ltc_read(path)
    status, lines, err = command.lines(["ltc", "read", str(path)], [])
    assert status == 0, err
    runs = [f"{run.first_sample} {run.first_timecode} {run.last_timecode} {run.speed:.4f}" for run in recording.runs]
    assert [line for line in lines if not line.startswith("#")] == runs
    status, lines, err = command.lines(["ltc", "at", str(path), "100000", "01:00:30;00"], [])
    assert lines == [str(recording.timecode_at(100000)), str(recording.sample_of("01:00:30;00"))]
