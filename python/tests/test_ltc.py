"""LTC from Python: written as numpy arrays, read from arrays and files, the
same answers as the library and the command give."""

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


def test_files(tmp_path):
    path = tmp_path / "take.wav"
    samples = tavro.ltc_write("10:00:00:00", 25, fps=25)
    import wave
    with wave.open(str(path), "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(48000)
        stereo = np.zeros((len(samples), 2), dtype=np.int16)
        stereo[:, 1] = np.round(samples * 32767).astype(np.int16)
        out.writeframes(stereo.tobytes())
    recording = tavro.ltc_read(path, channel=1)
    assert (len(recording.frames), recording.sample_rate) == (25, 48000)
    assert str(recording.timecode_at(48000 - 1)) == "10:00:00:24"
    with pytest.raises(tavro.TimecodeError) as silent:
        tavro.ltc_read(str(path), channel=0)
    assert silent.value.code == tavro.ErrorCode.NO_LTC
    with pytest.raises(tavro.TimecodeError) as missing:
        tavro.ltc_read(path, channel=2)
    assert missing.value.code == tavro.ErrorCode.BAD_SETTINGS
    with pytest.raises(tavro.TimecodeError) as absent:
        tavro.ltc_read(tmp_path / "absent.wav")
    assert absent.value.code == tavro.ErrorCode.AUDIO_FILE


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
