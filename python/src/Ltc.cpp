// LTC for Python: the signal as a numpy float32 array, recordings read from
// an array or a file. Conversion of types and errors only; the library
// writes, reads and maps, with the GIL released while it works.

#include "Ltc.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "Arguments.h"
#include "Buffers.h"
#include "Errors.h"
#include "Gil.h"
#include "Object.h"
#include "Settings.h"
#include "Timecode/Ltc.h"

namespace tavro::python {
using namespace timecode;

PyTypeObject* gLtcFrameType = nullptr;
PyTypeObject* gLtcRunType = nullptr;
PyTypeObject* gLtcRecordingType = nullptr;

namespace {

PyObject* Flag(bool value) { return Py_NewRef(value ? Py_True : Py_False); }

PyObject* DirectionName(LtcDirection direction) {
    return PyUnicode_FromString(direction == LtcDirection::kForward ? "forward" : "reverse");
}

// A start, a length or a label: a tavro.Timecode as it is, a text read at `rate`.
std::optional<Timecode> ToTimecode(PyObject* value, FrameRate rate, Argument argument) {
    if (const Timecode* timecode = Unwrap<Timecode>(value))
        return *timecode;
    if (!PyUnicode_Check(value))
        return WrongType(argument, "a tavro.Timecode or a timecode text", value), std::nullopt;
    const std::optional<std::string_view> text = Utf8(value);
    if (!text)
        return std::nullopt;
    Result<Timecode> read = Timecode::Parse(*text, rate);
    if (!read)
        return Raise(read.error()), std::nullopt;
    return *read;
}

// ---- LtcFrame

PyObject* FrameTimecode(PyObject* self, void*) { return Wrap(Self<LtcFrame>(self).timecode); }
PyObject* FrameUserBits(PyObject* self, void*) { return PyLong_FromUnsignedLong(Self<LtcFrame>(self).userBits); }
PyObject* FrameDropFrame(PyObject* self, void*) { return Flag(Self<LtcFrame>(self).dropFrameFlag); }
PyObject* FrameColourFrame(PyObject* self, void*) { return Flag(Self<LtcFrame>(self).colourFrameFlag); }
PyObject* FrameFirstSample(PyObject* self, void*) { return PyLong_FromLongLong(Self<LtcFrame>(self).firstSample); }
PyObject* FrameLastSample(PyObject* self, void*) { return PyLong_FromLongLong(Self<LtcFrame>(self).lastSample); }
PyObject* FrameDirection(PyObject* self, void*) { return DirectionName(Self<LtcFrame>(self).direction); }

PyObject* FrameRepr(PyObject* self) {
    const LtcFrame& frame = Self<LtcFrame>(self);
    return PyUnicode_FromFormat("<LtcFrame %s at %lld..%lld %s>", frame.timecode.ToString().c_str(),
                                static_cast<long long>(frame.firstSample), static_cast<long long>(frame.lastSample),
                                frame.direction == LtcDirection::kForward ? "forward" : "reverse");
}

PyGetSetDef kFrameProperties[] = {
    {"timecode", FrameTimecode, nullptr, "Its label.", nullptr},
    {"user_bits", FrameUserBits, nullptr, "The 32 user bits, group 1 in the lowest four.", nullptr},
    {"drop_frame", FrameDropFrame, nullptr, "The drop-frame flag.", nullptr},
    {"colour_frame", FrameColourFrame, nullptr, "The colour-frame flag.", nullptr},
    {"first_sample", FrameFirstSample, nullptr, "The first sample it occupies.", nullptr},
    {"last_sample", FrameLastSample, nullptr, "The last sample it occupies.", nullptr},
    {"direction", FrameDirection, nullptr, "'forward' or 'reverse'.", nullptr},
    {},
};

PyType_Slot kFrameSlots[] = {
    {Py_tp_doc, const_cast<char*>("One decoded LTC frame.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(Dealloc<LtcFrame>)},
    {Py_tp_repr, reinterpret_cast<void*>(Guarded<FrameRepr>)},
    {Py_tp_getset, kFrameProperties},
    {},
};

// ---- LtcRun

PyObject* RunFirstSample(PyObject* self, void*) { return PyLong_FromLongLong(Self<LtcRun>(self).firstSample); }
PyObject* RunLastSample(PyObject* self, void*) { return PyLong_FromLongLong(Self<LtcRun>(self).lastSample); }
PyObject* RunFirstTimecode(PyObject* self, void*) { return Wrap(Self<LtcRun>(self).firstTimecode); }
PyObject* RunLastTimecode(PyObject* self, void*) { return Wrap(Self<LtcRun>(self).lastTimecode); }
PyObject* RunFrameCount(PyObject* self, void*) { return PyLong_FromLongLong(Self<LtcRun>(self).frameCount); }
PyObject* RunSpeed(PyObject* self, void*) { return PyFloat_FromDouble(Self<LtcRun>(self).speed); }
PyObject* RunDirection(PyObject* self, void*) { return DirectionName(Self<LtcRun>(self).direction); }

PyObject* RunRepr(PyObject* self) {
    const LtcRun& run = Self<LtcRun>(self);
    Ref speed(PyFloat_FromDouble(run.speed));
    return speed ? PyUnicode_FromFormat("<LtcRun %s..%s from sample %lld at speed %R>",
                                        run.firstTimecode.ToString().c_str(), run.lastTimecode.ToString().c_str(),
                                        static_cast<long long>(run.firstSample), speed.get())
                 : nullptr;
}

PyGetSetDef kRunProperties[] = {
    {"first_sample", RunFirstSample, nullptr, "Where its first frame begins (forward) or ends (reverse).", nullptr},
    {"last_sample", RunLastSample, nullptr, "The last sample of its last frame.", nullptr},
    {"first_timecode", RunFirstTimecode, nullptr, "The label at first_sample.", nullptr},
    {"last_timecode", RunLastTimecode, nullptr, "The label at last_sample.", nullptr},
    {"frame_count", RunFrameCount, nullptr, "Its frames.", nullptr},
    {"speed", RunSpeed, nullptr, "Measured speed: 1.0 at the rate's own speed, negative in reverse.", nullptr},
    {"direction", RunDirection, nullptr, "'forward' or 'reverse'.", nullptr},
    {},
};

PyType_Slot kRunSlots[] = {
    {Py_tp_doc, const_cast<char*>("A run of continuous timecode in a recording.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(Dealloc<LtcRun>)},
    {Py_tp_repr, reinterpret_cast<void*>(Guarded<RunRepr>)},
    {Py_tp_getset, kRunProperties},
    {},
};

// ---- LtcRecording

template <class T>
PyObject* ListOf(const std::vector<T>& items) {
    Ref list(PyList_New(static_cast<Py_ssize_t>(items.size())));
    if (!list)
        return nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        PyObject* item = Wrap(items[i]);
        if (item == nullptr)
            return nullptr;
        PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
    }
    return list.release();
}

PyObject* RecordingSampleRate(PyObject* self, void*) { return PyLong_FromLong(Self<LtcRecording>(self).SampleRate()); }
PyObject* RecordingRate(PyObject* self, void*) { return Wrap(Self<LtcRecording>(self).Rate()); }
PyObject* RecordingSampleCount(PyObject* self, void*) {
    return PyLong_FromLongLong(Self<LtcRecording>(self).SampleCount());
}
PyObject* RecordingFrames(PyObject* self, void*) { return ListOf(Self<LtcRecording>(self).Frames()); }
PyObject* RecordingRuns(PyObject* self, void*) { return ListOf(Self<LtcRecording>(self).Runs()); }

PyObject* TimecodeAt(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("timecode_at", {"sample"}, 1);
    PyObject* value;
    if (!signature.Unpack(arguments, count, keywordNames, &value))
        return nullptr;
    const std::optional<std::int64_t> sample = ToInt64(value, {"timecode_at", "sample"}, Count::kSamples);
    if (!sample)
        return nullptr;
    Result<Timecode> timecode = Self<LtcRecording>(self).TimecodeAt(*sample);
    return timecode ? Wrap(*timecode) : Raise(timecode.error());
}

PyObject* SampleOf(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("sample_of", {"timecode"}, 1);
    PyObject* value;
    if (!signature.Unpack(arguments, count, keywordNames, &value))
        return nullptr;
    const LtcRecording& recording = Self<LtcRecording>(self);
    const std::optional<Timecode> timecode = ToTimecode(value, recording.Rate(), {"sample_of", "timecode"});
    if (!timecode)
        return nullptr;
    Result<std::int64_t> sample = recording.SampleOf(*timecode);
    return sample ? PyLong_FromLongLong(*sample) : Raise(sample.error());
}

PyObject* RecordingRepr(PyObject* self) {
    const LtcRecording& recording = Self<LtcRecording>(self);
    return PyUnicode_FromFormat("<LtcRecording %s at %d Hz: %zu frames in %zu runs>",
                                recording.Rate().ToString().c_str(), recording.SampleRate(), recording.Frames().size(),
                                recording.Runs().size());
}

PyGetSetDef kRecordingProperties[] = {
    {"sample_rate", RecordingSampleRate, nullptr, "Samples per second.", nullptr},
    {"fps", RecordingRate, nullptr, "The LTC rate, a tavro.FrameRate.", nullptr},
    {"sample_count", RecordingSampleCount, nullptr, "Samples read.", nullptr},
    {"frames", RecordingFrames, nullptr, "Every frame, in order of their samples.", nullptr},
    {"runs", RecordingRuns, nullptr, "The runs of continuous timecode, in order.", nullptr},
    {},
};

PyMethodDef kRecordingMethods[] = {
    {"timecode_at", FastCall<TimecodeAt>(), METH_FASTCALL | METH_KEYWORDS,
     "timecode_at($self, /, sample)\n--\n\n"
     "The timecode that plays at a sample; TimecodeError NOT_IN_RECORDING outside every run."},
    {"sample_of", FastCall<SampleOf>(), METH_FASTCALL | METH_KEYWORDS,
     "sample_of($self, /, timecode)\n--\n\n"
     "The sample where a timecode (a tavro.Timecode or a text) begins in the first run that holds it."},
    {},
};

PyType_Slot kRecordingSlots[] = {
    {Py_tp_doc, const_cast<char*>("What tavro.ltc_read found in a recording.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(Dealloc<LtcRecording>)},
    {Py_tp_repr, reinterpret_cast<void*>(Guarded<RecordingRepr>)},
    {Py_tp_getset, kRecordingProperties},
    {Py_tp_methods, kRecordingMethods},
    {},
};

// ---- ltc_write and ltc_read

PyObject* Write(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("ltc_write", {"start", "frames"}, 1,
                                     {"duration", "fps", "rate", "level", "user_bits", "colour_frame"});
    std::array<PyObject*, 8> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    const auto [start, frames, duration, fps, rate, level, userBits, colourFrame] = values;
    if ((frames == nullptr || frames == Py_None) == (duration == nullptr || duration == Py_None)) {
        PyErr_SetString(PyExc_TypeError, "ltc_write() takes the length as frames= or as duration=, one of them");
        return nullptr;
    }
    const Timecode* startTimecode = Unwrap<Timecode>(start);
    std::optional<FrameRate> frameRate;
    if (fps == nullptr || fps == Py_None)
        frameRate = startTimecode != nullptr ? startTimecode->Rate() : FrameRate();
    else
        frameRate = ToFrameRate(fps, {"ltc_write", "fps"});
    const std::optional<Timecode> first =
        frameRate ? ToTimecode(start, *frameRate, {"ltc_write", "start"}) : std::nullopt;
    if (!first)
        return nullptr;
    std::optional<std::int64_t> length;
    if (frames != nullptr && frames != Py_None) {
        length = ToInt64(frames, {"ltc_write", "frames"}, Count::kFrames);
    } else if (const std::optional<Timecode> span = ToTimecode(duration, *frameRate, {"ltc_write", "duration"})) {
        length = span->Frames();
    }
    if (!length)
        return nullptr;

    LtcWriteSettings settings;
    settings.frameRate = *frameRate;
    if (rate != nullptr) {
        const std::optional<int> samples = ToInt(rate, {"ltc_write", "rate"}, ErrorCode::kBadSampleRate);
        if (!samples)
            return nullptr;
        settings.sampleRate = *samples;
    }
    if (level != nullptr) {
        const std::optional<double> dbfs = ToDouble(level, {"ltc_write", "level"});
        if (!dbfs)
            return nullptr;
        settings.levelDbfs = *dbfs;
    }
    if (userBits != nullptr) {
        const std::optional<std::int64_t> bits = ToInt64(userBits, {"ltc_write", "user_bits"}, Count::kFrames);
        if (!bits)
            return nullptr;
        if (*bits < 0 || *bits > 0xFFFFFFFF)
            return Raise(ErrorCode::kBadSettings,
                         "user_bits=" + std::to_string(*bits) + " is not 32 user bits: give 0 to 0xFFFFFFFF",
                         std::to_string(*bits));
        settings.userBits = static_cast<std::uint32_t>(*bits);
    }
    if (colourFrame != nullptr) {
        const std::optional<bool> flag = ToFlag(colourFrame);
        if (!flag)
            return nullptr;
        settings.colourFrame = *flag;
    }

    std::optional<Result<std::vector<float>>> written;
    {
        WithoutGil released;
        written = GenerateLtc(*first, *length, settings);
    }
    if (!*written)
        return Raise(written->error());
    const std::vector<float>& samples = written->value();
    void* data = nullptr;
    Ref array = NumpyArray("empty", samples.size(), "float32", "ltc_write", data);
    if (!array)
        return nullptr;
    std::copy(samples.begin(), samples.end(), static_cast<float*>(data));
    return array.release();
}

PyObject* Recording(Result<LtcRecording>&& recording) {
    return recording ? Wrap(std::move(recording).value()) : Raise(recording.error());
}

PyObject* ReadFile(PyObject* source, const LtcReadSettings& settings) {
    // The file system's bytes of a name, as open() takes it: ValueError for a NUL inside it.
    PyObject* encoded = nullptr;
    if (PyUnicode_FSConverter(source, &encoded) == 0)
        return nullptr;
    Ref name(encoded);
    const std::string path(PyBytes_AS_STRING(encoded), static_cast<std::size_t>(PyBytes_GET_SIZE(encoded)));
    std::optional<Result<LtcRecording>> recording;
    {
        WithoutGil released;
        recording = ReadLtcFile(path, settings);
    }
    return Recording(std::move(*recording));
}

PyObject* ReadSamples(PyObject* source, const LtcReadSettings& settings) {
    // Float32 samples read in place; any other array-like converted by numpy first.
    Ref samples = Ref::Borrow(source);
    Buffer view(source, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT);
    if (!view.Held() || view.Format() != "f") {
        static PyObject* numpy = PyImport_ImportModule("numpy");
        if (numpy == nullptr)
            return nullptr;
        samples = Ref(PyObject_CallMethod(numpy, "ascontiguousarray", "Os", source, "float32"));
        if (!samples)
            return nullptr;
    }
    Buffer floats(samples.get(), PyBUF_C_CONTIGUOUS | PyBUF_FORMAT);
    if (!floats.Held() || floats.View().ndim != 1 || floats.Format() != "f") {
        PyErr_SetString(PyExc_TypeError, "ltc_read() reads a file name or a one-dimensional array of samples");
        return nullptr;
    }
    const std::span<const float> buffer(static_cast<const float*>(floats.View().buf), floats.Count());
    std::optional<Result<LtcRecording>> recording;
    {
        WithoutGil released;
        recording = ReadLtc(buffer, settings);
    }
    return Recording(std::move(*recording));
}

PyObject* Read(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("ltc_read", {"source"}, 1, {"rate", "fps", "channel"});
    std::array<PyObject*, 4> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    const auto [source, rate, fps, channel] = values;
    LtcReadSettings settings;
    if (fps != nullptr && fps != Py_None) {
        const std::optional<FrameRate> frameRate = ToFrameRate(fps, {"ltc_read", "fps"});
        if (!frameRate)
            return nullptr;
        settings.frameRate = *frameRate;
    }
    const bool file = PyUnicode_Check(source) || PyBytes_Check(source) || PyObject_HasAttrString(source, "__fspath__");
    if (channel != nullptr) {
        const std::optional<int> number = ToInt(channel, {"ltc_read", "channel"}, ErrorCode::kBadSettings);
        if (!number)
            return nullptr;
        if (!file && *number != 0) {
            PyErr_SetString(PyExc_TypeError, "ltc_read() of an array reads its one channel; channel= is for files");
            return nullptr;
        }
        settings.channel = *number;
    }
    if (rate != nullptr && rate != Py_None) {
        if (file) {
            PyErr_SetString(PyExc_TypeError, "ltc_read() of a file reads at the file's own rate; rate= is for arrays");
            return nullptr;
        }
        const std::optional<int> samples = ToInt(rate, {"ltc_read", "rate"}, ErrorCode::kBadSampleRate);
        if (!samples)
            return nullptr;
        settings.sampleRate = *samples;
    }
    return file ? ReadFile(source, settings) : ReadSamples(source, settings);
}

} // namespace

PyMethodDef kLtcFunctions[] = {
    {"ltc_write", FastCall<Write>(), METH_FASTCALL | METH_KEYWORDS,
     R"(ltc_write($module, /, start, frames=None, *, duration=None, fps=None, rate=48000, level=-6.0, user_bits=0, colour_frame=False)
--

LTC samples (a numpy float32 array, peak at level dBFS) for a range of
timecodes: frames frames, or a duration as a timecode, from start (a
tavro.Timecode, or a text read at fps, 30 unless given). LTC runs at 24, 25,
29.97df, 29.97, 30 and 23.976 fps. Each frame begins at the first sample of
its timecode, counted from the start's.

>>> samples = tavro.ltc_write('01:00:00:00', 25, fps=25)
>>> samples.dtype, len(samples)
(dtype('float32'), 48000)
>>> len(tavro.ltc_write('01:00:00;00', 2, fps='29.97df'))
3203
)"},
    {"ltc_read", FastCall<Read>(), METH_FASTCALL | METH_KEYWORDS,
     R"(ltc_read($module, /, source, *, rate=None, fps=None, channel=0)
--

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
)"},
    {},
};

bool AddLtc(PyObject* module) {
    gLtcFrameType = MakeType(module, "tavro.LtcFrame", sizeof(Box<LtcFrame>), kFrameSlots, nullptr);
    gLtcRunType = gLtcFrameType ? MakeType(module, "tavro.LtcRun", sizeof(Box<LtcRun>), kRunSlots, nullptr) : nullptr;
    gLtcRecordingType =
        gLtcRunType ? MakeType(module, "tavro.LtcRecording", sizeof(Box<LtcRecording>), kRecordingSlots, nullptr)
                    : nullptr;
    return gLtcRecordingType != nullptr;
}

} // namespace tavro::python
