// LTC for Python: the signal as a numpy float32 array, recordings read from
// an array or a file. Conversion of types and errors only; the library
// writes, reads and maps.

#include "Ltc.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Errors.h"
#include "Options.h"
#include "Timecode/Ltc.h"

namespace tavro::python {
namespace py = pybind11;
using namespace timecode;

namespace {

// A start or a length: a tavro.Timecode as it is, a text read at `rate`.
Timecode ToTimecode(py::handle value, FrameRate rate, const char* name) {
    if (py::isinstance<Timecode>(value))
        return value.cast<Timecode>();
    if (py::isinstance<py::str>(value))
        return Take(Timecode::Parse(value.cast<std::string>(), rate));
    throw py::type_error(std::string(name) + " must be a tavro.Timecode or a timecode text, not " +
                         Py_TYPE(value.ptr())->tp_name);
}

py::array_t<float> Write(py::handle start, std::optional<std::int64_t> frames, py::handle duration, py::handle fps,
                         int rate, double level, std::uint32_t userBits, bool colourFrame) {
    const FrameRate frameRate = fps.is_none() && py::isinstance<Timecode>(start)
                                    ? start.cast<Timecode>().Rate()
                                    : ToFrameRate(fps.is_none() ? py::int_(30) : fps);
    const Timecode first = ToTimecode(start, frameRate, "start");
    if (frames.has_value() == !duration.is_none())
        throw py::type_error("ltc_write() takes the length as frames= or as duration=, one of them");
    const std::int64_t count = frames ? *frames : ToTimecode(duration, frameRate, "duration").Frames();
    LtcWriteSettings settings;
    settings.sampleRate = rate;
    settings.frameRate = frameRate;
    settings.levelDbfs = level;
    settings.userBits = userBits;
    settings.colourFrame = colourFrame;
    std::vector<float> samples;
    {
        py::gil_scoped_release released;
        Result<std::vector<float>> written = GenerateLtc(first, count, settings);
        if (written)
            samples = std::move(written).value();
        else {
            py::gil_scoped_acquire held;
            Raise(written.error());
        }
    }
    py::array_t<float> out(static_cast<py::ssize_t>(samples.size()));
    std::copy(samples.begin(), samples.end(), out.mutable_data());
    return out;
}

LtcRecording Read(py::handle source, std::optional<int> rate, py::handle fps, int channel) {
    LtcReadSettings settings;
    settings.channel = channel;
    if (!fps.is_none())
        settings.frameRate = ToFrameRate(fps);
    py::object path = py::module_::import("os").attr("fspath");
    if (py::isinstance<py::str>(source) || py::hasattr(source, "__fspath__")) {
        if (rate)
            throw py::type_error("ltc_read() of a file reads at the file's own rate; rate= is for arrays");
        const std::string name = path(source).cast<std::string>();
        py::gil_scoped_release released;
        Result<LtcRecording> recording = ReadLtcFile(name, settings);
        py::gil_scoped_acquire held;
        return Take(std::move(recording));
    }
    if (channel != 0)
        throw py::type_error("ltc_read() of an array reads its one channel; channel= is for files");
    settings.sampleRate = rate.value_or(48000);
    const auto samples = py::array_t<float, py::array::c_style | py::array::forcecast>::ensure(source);
    if (!samples || samples.ndim() != 1)
        throw py::type_error("ltc_read() reads a file name or a one-dimensional array of samples");
    const std::span<const float> view(samples.data(), static_cast<std::size_t>(samples.size()));
    py::gil_scoped_release released;
    Result<LtcRecording> recording = ReadLtc(view, settings);
    py::gil_scoped_acquire held;
    return Take(std::move(recording));
}

const char* DirectionName(LtcDirection direction) {
    return direction == LtcDirection::kForward ? "forward" : "reverse";
}

constexpr const char* kWriteDoc =
    R"(ltc_write(start, frames=None, *, duration=None, fps=30, rate=48000, level=-6.0, user_bits=0, colour_frame=False) -> numpy.ndarray

LTC samples (float32, peak at level dBFS) for a range of timecodes: frames
frames, or a duration as a timecode, from start (a tavro.Timecode, or a text
read at fps). LTC runs at 24, 25, 29.97df, 29.97, 30 and 23.976 fps. Each
frame begins at the first sample of its timecode, counted from the start's.

>>> samples = tavro.ltc_write('01:00:00:00', 25, fps=25)
>>> samples.dtype, len(samples)
(dtype('float32'), 48000)
>>> len(tavro.ltc_write('01:00:00;00', 2, fps='29.97df'))
3203
)";

constexpr const char* kReadDoc = R"(ltc_read(source, *, rate=None, fps=None, channel=0) -> tavro.LtcRecording

Every LTC frame of a recording, its runs of continuous timecode and the map
between its samples and timecodes. source is a file name (WAV, AIFF, FLAC,
... at its own rate; channel= counted from 0) or a one-dimensional array of
samples at rate (48000 unless given). Without fps the rate is found from the
signal. A TimecodeError with code NO_LTC when there is none.

>>> recording = tavro.ltc_read(tavro.ltc_write('10:00:00:00', 50, fps=25))
>>> len(recording.frames), str(recording.fps)
(50, '25')
>>> run = recording.runs[0]
>>> run.first_sample, str(run.first_timecode), str(run.last_timecode), run.speed
(0, '10:00:00:00', '10:00:01:24', 1.0)
>>> str(recording.timecode_at(50000)), recording.sample_of('10:00:01:00')
('10:00:01:01', 48000)
)";

} // namespace

void RegisterLtc(py::module_& module) {
    py::class_<LtcFrame>(module, "LtcFrame", "One decoded LTC frame.")
        .def_property_readonly(
            "timecode", [](const LtcFrame& frame) { return frame.timecode; }, "Its label.")
        .def_property_readonly(
            "user_bits", [](const LtcFrame& frame) { return frame.userBits; },
            "The 32 user bits, group 1 in the lowest four.")
        .def_property_readonly(
            "drop_frame", [](const LtcFrame& frame) { return frame.dropFrameFlag; }, "The drop-frame flag.")
        .def_property_readonly(
            "colour_frame", [](const LtcFrame& frame) { return frame.colourFrameFlag; }, "The colour-frame flag.")
        .def_property_readonly(
            "first_sample", [](const LtcFrame& frame) { return frame.firstSample; }, "The first sample it occupies.")
        .def_property_readonly(
            "last_sample", [](const LtcFrame& frame) { return frame.lastSample; }, "The last sample it occupies.")
        .def_property_readonly(
            "direction", [](const LtcFrame& frame) { return DirectionName(frame.direction); },
            "'forward' or 'reverse'.")
        .def("__repr__", [](const LtcFrame& frame) {
            return "<LtcFrame " + frame.timecode.ToString() + " at " + std::to_string(frame.firstSample) + ".." +
                   std::to_string(frame.lastSample) + " " + DirectionName(frame.direction) + ">";
        });

    py::class_<LtcRun>(module, "LtcRun", "A run of continuous timecode in a recording.")
        .def_property_readonly(
            "first_sample", [](const LtcRun& run) { return run.firstSample; },
            "Where its first frame begins (forward) or ends (reverse).")
        .def_property_readonly(
            "last_sample", [](const LtcRun& run) { return run.lastSample; }, "The last sample of its last frame.")
        .def_property_readonly(
            "first_timecode", [](const LtcRun& run) { return run.firstTimecode; }, "The label at first_sample.")
        .def_property_readonly(
            "last_timecode", [](const LtcRun& run) { return run.lastTimecode; }, "The label at last_sample.")
        .def_property_readonly(
            "frame_count", [](const LtcRun& run) { return run.frameCount; }, "Its frames.")
        .def_property_readonly(
            "speed", [](const LtcRun& run) { return run.speed; },
            "Measured speed: 1.0 at the rate's own speed, negative in reverse.")
        .def_property_readonly(
            "direction", [](const LtcRun& run) { return DirectionName(run.direction); }, "'forward' or 'reverse'.")
        .def("__repr__", [](const LtcRun& run) {
            return "<LtcRun " + run.firstTimecode.ToString() + ".." + run.lastTimecode.ToString() + " from sample " +
                   std::to_string(run.firstSample) + " at speed " +
                   py::repr(py::float_(run.speed)).cast<std::string>() + ">";
        });

    py::class_<LtcRecording>(module, "LtcRecording", "What tavro.ltc_read found in a recording.")
        .def_property_readonly("sample_rate", &LtcRecording::SampleRate, "Samples per second.")
        .def_property_readonly("fps", &LtcRecording::Rate, "The LTC rate, a tavro.FrameRate.")
        .def_property_readonly("sample_count", &LtcRecording::SampleCount, "Samples read.")
        .def_property_readonly("frames", &LtcRecording::Frames, "Every frame, in order of their samples.")
        .def_property_readonly("runs", &LtcRecording::Runs, "The runs of continuous timecode, in order.")
        .def(
            "timecode_at",
            [](const LtcRecording& recording, std::int64_t sample) { return Take(recording.TimecodeAt(sample)); },
            py::arg("sample"), "The timecode that plays at a sample; TimecodeError NOT_IN_RECORDING outside every run.")
        .def(
            "sample_of",
            [](const LtcRecording& recording, py::handle timecode) {
                return Take(recording.SampleOf(ToTimecode(timecode, recording.Rate(), "timecode")));
            },
            py::arg("timecode"),
            "The sample where a timecode (a tavro.Timecode or a text) begins in the first run that holds it.")
        .def("__repr__", [](const LtcRecording& recording) {
            return "<LtcRecording " + recording.Rate().ToString() + " at " + std::to_string(recording.SampleRate()) +
                   " Hz: " + std::to_string(recording.Frames().size()) + " frames in " +
                   std::to_string(recording.Runs().size()) + " runs>";
        });

    module.def("ltc_write", &Write, py::arg("start"), py::arg("frames") = py::none(), py::kw_only(),
               py::arg("duration") = py::none(), py::arg("fps") = py::none(), py::arg("rate") = 48000,
               py::arg("level") = -6.0, py::arg("user_bits") = 0, py::arg("colour_frame") = false, kWriteDoc);
    module.def("ltc_read", &Read, py::arg("source"), py::kw_only(), py::arg("rate") = py::none(),
               py::arg("fps") = py::none(), py::arg("channel") = 0, kReadDoc);
}

} // namespace tavro::python
