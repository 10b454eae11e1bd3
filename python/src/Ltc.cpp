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

// These three stay null until AddLtc has made them.
PyTypeObject* gLtcFrameType = nullptr;
PyTypeObject* gLtcRunType = nullptr;
PyTypeObject* gLtcRecordingType = nullptr;

namespace {

// Gives frames and runs the same two words; whatever is not kForward counts as reverse.
PyObject* DirectionName(LtcDirection direction) {
    return PyUnicode_FromString(direction == LtcDirection::kForward ? "forward" : "reverse");
}

// A start, a length or a label: a tavro.Timecode as it is, a text read at `rate`.
std::optional<Timecode> ToTimecode(PyObject* value, FrameRate rate, Argument argument) {
    // A Timecode keeps the rate it was made with, and `rate` matters only for a text. With a rate
    // of 25, "01:00:00:00" is read at 25 fps, while a Timecode made at 30 fps stays at 30.
    if (const Timecode* timecode = Unwrap<Timecode>(value))
        return *timecode;
    if (!PyUnicode_Check(value))
        return WrongType(argument, "a tavro.Timecode or a timecode text", value);
    const std::optional<std::string_view> text = Utf8(value);
    if (!text)
        return std::nullopt;
    Result<Timecode> read = Timecode::Parse(*text, rate);
    if (!read)
        return Raise(read.error());
    return *read;
}

// ---- LtcFrame

PyObject* FrameTimecode(PyObject* self, void*) { return Wrap(Self<LtcFrame>(self).timecode); }
// Unsigned, so with the top bit set the value is 2147483648 or more and not a negative int.
PyObject* FrameUserBits(PyObject* self, void*) { return PyLong_FromUnsignedLong(Self<LtcFrame>(self).userBits); }
PyObject* FrameDropFrame(PyObject* self, void*) { return PyBool_FromLong(Self<LtcFrame>(self).dropFrameFlag); }
PyObject* FrameColourFrame(PyObject* self, void*) { return PyBool_FromLong(Self<LtcFrame>(self).colourFrameFlag); }
PyObject* FrameFirstSample(PyObject* self, void*) { return PyLong_FromLongLong(Self<LtcFrame>(self).firstSample); }
PyObject* FrameLastSample(PyObject* self, void*) { return PyLong_FromLongLong(Self<LtcFrame>(self).lastSample); }
PyObject* FrameDirection(PyObject* self, void*) { return DirectionName(Self<LtcFrame>(self).direction); }
PyObject* FrameSuspect(PyObject* self, void*) { return PyBool_FromLong(Self<LtcFrame>(self).suspect); }

PyObject* FrameRepr(PyObject* self) {
    const LtcFrame& frame = Self<LtcFrame>(self);
    // %lld needs exactly a long long, and std::int64_t is a plain long on some platforms, hence
    // the casts. The temporary that ToString() returns lives until the whole call is over.
    return PyUnicode_FromFormat("<LtcFrame %s at %lld..%lld %s>", frame.timecode.ToString().c_str(),
                                static_cast<long long>(frame.firstSample), static_cast<long long>(frame.lastSample),
                                frame.direction == LtcDirection::kForward ? "forward" : "reverse");
}

// No entry has a setter, so Python code cannot assign to these. The empty entry ends the table.
PyGetSetDef kFrameProperties[] = {
    {"timecode", FrameTimecode, nullptr, "Its label.", nullptr},
    {"user_bits", FrameUserBits, nullptr, "The 32 user bits, group 1 in the lowest four.", nullptr},
    {"drop_frame", FrameDropFrame, nullptr, "The drop-frame flag.", nullptr},
    {"colour_frame", FrameColourFrame, nullptr, "The colour-frame flag.", nullptr},
    {"first_sample", FrameFirstSample, nullptr, "The first sample it occupies.", nullptr},
    {"last_sample", FrameLastSample, nullptr, "The last sample it occupies.", nullptr},
    {"direction", FrameDirection, nullptr, "'forward' or 'reverse'.", nullptr},
    {"suspect", FrameSuspect, nullptr,
     "Whether the frame is a misread: it follows neither neighbour, or its flags or user bits are unlike "
     "its run's (docs/ltc.md says what a reading trusts).",
     nullptr},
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
    // PyUnicode_FromFormat has no conversion for a double, so the speed becomes a Python float and
    // %R writes its repr, such as 1.0.
    Ref speed(PyFloat_FromDouble(run.speed));
    return speed ? PyUnicode_FromFormat("<LtcRun %s..%s from sample %lld at speed %R>",
                                        run.firstTimecode.ToString().c_str(), run.lastTimecode.ToString().c_str(),
                                        static_cast<long long>(run.firstSample), speed.get())
                 : nullptr;
}

// First and last go by sample, not by label, so the first_timecode of a reversed run is normally
// the later label.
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
    // The slots of a new list are null. It can be released half filled, as the early return does,
    // but must not reach Python code before each slot is set.
    Ref list(PyList_New(static_cast<Py_ssize_t>(items.size())));
    if (!list)
        return nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        PyObject* item = Wrap(items[i]);
        if (item == nullptr)
            return nullptr;
        // PyList_SET_ITEM takes the reference over, so `item` is not released here.
        PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
    }
    return list.release();
}

PyObject* RecordingSampleRate(PyObject* self, void*) { return PyLong_FromLong(Self<LtcRecording>(self).SampleRate()); }
PyObject* RecordingRate(PyObject* self, void*) { return Wrap(Self<LtcRecording>(self).Rate()); }
PyObject* RecordingSampleCount(PyObject* self, void*) {
    return PyLong_FromLongLong(Self<LtcRecording>(self).SampleCount());
}
// Builds a new list of newly wrapped frames at each access. Appending to it leaves the recording
// alone, and a loop that asks for recording.frames[i] each time builds the whole list each time.
PyObject* RecordingFrames(PyObject* self, void*) { return ListOf(Self<LtcRecording>(self).Frames()); }
PyObject* RecordingRuns(PyObject* self, void*) { return ListOf(Self<LtcRecording>(self).Runs()); }
PyObject* RecordingWarnings(PyObject* self, void*) {
    // The same steps as ListOf, but the items are the messages as str and not wrapped objects.
    const std::vector<LtcWarning>& warnings = Self<LtcRecording>(self).Warnings();
    Ref list(PyList_New(static_cast<Py_ssize_t>(warnings.size())));
    if (!list)
        return nullptr;
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        PyObject* message = NewText(warnings[i].message);
        if (message == nullptr)
            return nullptr;
        PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), message);
    }
    return list.release();
}

PyObject* TimecodeAt(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("timecode_at", {"sample"}, 1);
    PyObject* value;
    if (!signature.Unpack(arguments, count, keywordNames, &value))
        return nullptr;
    const std::optional<std::int64_t> sample = ToInt64(value, {"timecode_at", "sample"}, Count::kSamples);
    if (!sample)
        return nullptr;
    // At 25 fps and 48000 Hz a frame lasts 1920 samples. In a forward recording that starts with
    // 10:00:00:00 at sample 0, sample 50000 lies in frame 26 (49920 to 51839), which is
    // 10:00:01:01.
    Result<Timecode> timecode = Self<LtcRecording>(self).TimecodeAt(*sample);
    return timecode ? Wrap(*timecode) : Raise(timecode.error());
}

PyObject* SampleOf(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("sample_of", {"timecode"}, 1);
    PyObject* value;
    if (!signature.Unpack(arguments, count, keywordNames, &value))
        return nullptr;
    const LtcRecording& recording = Self<LtcRecording>(self);
    // A text is read at the recording's own rate, so the caller gives no fps. A Timecode goes to
    // the library with the rate it has.
    const std::optional<Timecode> timecode = ToTimecode(value, recording.Rate(), {"sample_of", "timecode"});
    if (!timecode)
        return nullptr;
    // The reverse of TimecodeAt: in that same recording 10:00:01:00 is 25 frames after the start,
    // and 25 times 1920 is sample 48000.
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
    {"warnings", Guarded<RecordingWarnings>, nullptr,
     "What the reading found doubtful (a truncated file, a rate unlike the signal's), as ltc_read also warns.",
     nullptr},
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

// The file system's bytes of a name, as open() takes it (str, bytes or os.PathLike): ValueError for a
// NUL inside it.
std::optional<std::string> PathOf(PyObject* source) {
    PyObject* encoded = nullptr;
    // Encodes a str for the file system, takes bytes as they are and asks other objects for their
    // __fspath__. On success `encoded` is a new reference to a bytes object; on failure the Python
    // error is set.
    if (PyUnicode_FSConverter(source, &encoded) == 0)
        return std::nullopt;
    // Takes that reference over, so the bytes are released on return. The result is a copy, which
    // the callers can go on using with the GIL let go.
    Ref name(encoded);
    return std::string(PyBytes_AS_STRING(encoded), static_cast<std::size_t>(PyBytes_GET_SIZE(encoded)));
}

// The library's long calls report their progress now and then, and Ctrl-C stops them there: the
// call then fails with kCancelled, and gives the KeyboardInterrupt (or whatever the signal handler
// raised) instead. Each report stands for thousands of samples: the clock is read at every one.
LtcProgress Progress(WithoutGil& released) {
    // Captures by reference, so the callback must not be called once `released` is gone. In
    // WriteFile and ReadFile the library's call ends inside the block that owns it. The two
    // numbers are ignored: a report only serves as a moment to look for signals.
    return [&released](std::int64_t, std::int64_t) { return released.Continue(); };
}

// What Write's block callback returns to stop GenerateLtc. Write asks PyErr_Occurred first, so
// Python sees the handler's exception and not this.
const Error kCancelled{ErrorCode::kCancelled, "cancelled", ""};

PyObject* WriteFile(PyObject* target, PyObject* overwrite, const Timecode& start, std::int64_t frames,
                    const LtcWriteSettings& settings) {
    const std::optional<std::string> path = PathOf(target);
    // Empty for a bad path and for a bad flag, so one test covers both. An overwrite left out
    // counts as false.
    const std::optional<bool> replace = !path ? std::nullopt : overwrite != nullptr ? ToFlag(overwrite) : false;
    if (!replace)
        return nullptr;
    LtcFileSettings file;
    file.overwrite = *replace;
    // Declared outside the block, filled inside it and read after it: the outcome may be turned
    // into Python objects only when the destructor has taken the GIL back.
    std::optional<Status> written;
    {
        // With the default stride, 1024 reports would pass between two looks at the clock.
        WithoutGil released(1);
        file.progress = Progress(released);
        written = WriteLtcFile(*path, start, frames, settings, file);
    }
    if (*written)
        Py_RETURN_NONE;
    // Set when a signal handler raised during a report. That exception goes on in place of the
    // library's error.
    if (PyErr_Occurred())
        return nullptr;
    Error error = written->error();
    // The way out is a Python keyword, so it is added to the message here; the error number stays
    // as it was.
    if (error.errorNumber == EEXIST)
        error.message += "; ltc_write(..., overwrite=True) replaces it";
    return Raise(error);
}

PyObject* Write(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature(
        "ltc_write", {"start", "frames"}, 1,
        {"duration", "fps", "rate", "level", "user_bits", "colour_frame", "path", "overwrite"});
    std::array<PyObject*, 10> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    // The order is that of the names in the signature, so the two lists change together. `frames`
    // may be given by position, but only `start` is required, since duration can take its place.
    const auto [start, frames, duration, fps, rate, level, userBits, colourFrame, path, overwrite] = values;
    // Compares "frames is missing" with "duration is missing": they are equal when both are
    // missing or both given, and then the call is refused. With frames=25 alone it is false
    // against true, and the call goes on.
    if ((frames == nullptr || frames == Py_None) == (duration == nullptr || duration == Py_None)) {
        PyErr_SetString(PyExc_TypeError, "ltc_write() takes the length as frames= or as duration=, one of them");
        return nullptr;
    }
    // Only a look at the type: null for a text is no error, and a value of a wrong type is
    // reported by ToTimecode below.
    const Timecode* startTimecode = Unwrap<Timecode>(start);
    std::optional<FrameRate> frameRate;
    // Without fps, a Timecode brings its own rate and a text is read at the default one.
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

    // Starts from the library's defaults; a keyword that was left out changes nothing.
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
        // Read as 64 bits first, so that too large a number is seen. Cut to 32 bits at once,
        // 0x100000000 would pass as 0, so the range check has to come before the cast.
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

    if (path != nullptr && path != Py_None)
        return WriteFile(path, overwrite, *first, *length, settings);
    // The signal block by block, so that Ctrl-C stops a long one between blocks.
    std::vector<float> samples;
    std::optional<Status> written;
    {
        WithoutGil released(1);
        // The callback runs with the GIL let go, so it may append to a C++ vector but not make or
        // touch Python objects. The numpy array is made only after the block.
        written = GenerateLtc(*first, *length, settings, [&](std::span<const float> block) -> Status {
            // When Continue says false, the GIL is already held again with the error set, and the
            // destructor of `released` has nothing left to do.
            if (!released.Continue())
                return kCancelled;
            samples.insert(samples.end(), block.begin(), block.end());
            return {};
        });
    }
    // Has to come before the look at `written`: after Ctrl-C that holds kCancelled, and raising it
    // would replace the KeyboardInterrupt.
    if (PyErr_Occurred())
        return nullptr;
    if (!*written)
        return Raise(written->error());
    void* data = nullptr;
    // "empty" leaves the elements unset and `data` points at them; the copy below fills them all.
    // Until the return the samples exist twice: a second at 48000 Hz takes 192000 bytes in each
    // place.
    Ref array = NumpyArray("empty", samples.size(), "float32", "ltc_write", data);
    if (!array)
        return nullptr;
    std::copy(samples.begin(), samples.end(), static_cast<float*>(data));
    return array.release();
}

// The recording, with its warnings (a truncated file, a rate that does not fit the signal) given as
// Python warnings.
PyObject* Recording(Result<LtcRecording>&& recording) {
    // Must be called with the GIL held. A pending exception goes first, because a reading that was
    // stopped also has an error of its own.
    if (PyErr_Occurred())
        return nullptr;
    if (!recording)
        return Raise(recording.error());
    // PyErr_WarnEx gives non-zero when the warning filters turn the warning into an exception. The
    // recording is then dropped and the exception passed on.
    for (const LtcWarning& warning : recording->Warnings())
        if (PyErr_WarnEx(PyExc_UserWarning, warning.message.c_str(), 1) != 0)
            return nullptr;
    // Moves the recording out, so its warnings have to be read before this.
    return Wrap(std::move(recording).value());
}

PyObject* ReadFile(PyObject* source, const LtcReadSettings& settings) {
    const std::optional<std::string> path = PathOf(source);
    if (!path)
        return nullptr;
    // An optional, so that the result can be made inside the block and used after the GIL is back.
    std::optional<Result<LtcRecording>> recording;
    {
        WithoutGil released(1);
        recording = ReadLtcFile(*path, settings, Progress(released));
    }
    return Recording(std::move(*recording));
}

PyObject* ReadSamples(PyObject* source, const LtcReadSettings& settings) {
    // Float32 samples read in place; any other array-like converted by numpy first.
    Ref samples = Ref::Borrow(source);
    Buffer view(source, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT);
    // "f" is the buffer protocol's code for a native float. An array of doubles ("d"), a slice
    // with a step or a plain list fails this test and goes through numpy.
    if (!view.Held() || view.Format() != "f") {
        PyObject* numpy = Numpy("ltc_read");
        if (numpy == nullptr)
            return nullptr;
        // Changes the type but scales nothing: an int16 sample of 16384 becomes 16384.0.
        samples = Ref(PyObject_CallMethod(numpy, "ascontiguousarray", "Os", source, "float32"));
        if (!samples)
            return nullptr;
    }
    // Asked for again whichever way was taken, so one check covers both. A two-dimensional array
    // is refused here, as its channels would otherwise be read as one signal.
    Buffer floats(samples.get(), PyBUF_C_CONTIGUOUS | PyBUF_FORMAT);
    if (!floats.Held() || floats.View().ndim != 1 || floats.Format() != "f") {
        PyErr_SetString(PyExc_TypeError, "ltc_read() reads a file name or a one-dimensional array of samples");
        return nullptr;
    }
    // Points into `floats`, which has to outlive the last Push. `floats` is declared before
    // `released`, so it is let go after it, with the GIL held.
    const std::span<const float> buffer(static_cast<const float*>(floats.View().buf), floats.Count());
    Result<LtcReader> made = LtcReader::Make(settings);
    if (!made)
        return Raise(made.error());
    LtcReader& reader = made.value();
    {
        // In pieces, which give exactly the answers of the whole, so that Ctrl-C stops a long one.
        constexpr std::size_t kPiece = 1 << 16;
        WithoutGil released(1);
        // The last piece is what remains: 150000 samples go in as 65536, 65536 and 18928. An empty
        // array makes no turn and goes straight to Finish.
        for (std::size_t at = 0; at < buffer.size(); at += kPiece) {
            if (!released.Continue())
                return nullptr;
            reader.Push(buffer.subspan(at, std::min(kPiece, buffer.size() - at)));
        }
    }
    return Recording(reader.Finish());
}

PyObject* Read(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("ltc_read", {"source"}, 1, {"rate", "fps", "channel"});
    std::array<PyObject*, 4> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    const auto [source, rate, fps, channel] = values;
    LtcReadSettings settings;
    // Without fps the settings keep their default, and the rate is found from the signal.
    if (fps != nullptr && fps != Py_None) {
        const std::optional<FrameRate> frameRate = ToFrameRate(fps, {"ltc_read", "fps"});
        if (!frameRate)
            return nullptr;
        settings.frameRate = *frameRate;
    }
    // bytes also offer a buffer, but here they are a file name, as for open(), so they have to be
    // told apart before ReadSamples could take them.
    const bool file = PyUnicode_Check(source) || PyBytes_Check(source) || PyObject_HasAttrString(source, "__fspath__");
    if (channel != nullptr) {
        const std::optional<int> number = ToInt(channel, {"ltc_read", "channel"}, ErrorCode::kBadSettings);
        if (!number)
            return nullptr;
        // channel=0 is accepted for an array too, since that is the one channel it has.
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

// The 3203 in the example: at 48000 Hz and 30000/1001 fps a frame lasts 1601.6 samples, so two
// last 3203.2, and the array can hold only whole samples. At 25 fps a frame is exactly 1920
// samples, so 25 of them make 48000.
PyMethodDef kLtcFunctions[] = {
    {"ltc_write", FastCall<Write>(), METH_FASTCALL | METH_KEYWORDS,
     R"(ltc_write($module, /, start, frames=None, *, duration=None, fps=None, rate=48000, level=-6.0, user_bits=0, colour_frame=False, path=None, overwrite=False)
--

LTC samples (a numpy float32 array, peak at level dBFS) for a range of
timecodes: frames frames, or a duration as a timecode, from start (a
tavro.Timecode, or a text read at fps, 30 unless given). LTC runs at 24, 25,
29.97df, 29.97, 30 and 23.976 fps. Each frame begins at the first sample of
its timecode, counted from the start's.

With path (a str, bytes or os.PathLike), the samples go to that audio file
instead (24-bit, the container from the name: .wav, .aif/.aiff, .flac, .caf,
.w64) and the call gives None. The file is written as `tavro ltc write`
writes it: into a temporary file beside it, renamed over the name only when
complete, so that a failure or Ctrl-C leaves an existing file as it was. An
existing file raises FileExistsError unless overwrite=True; other failures
of the system are the OSError that open() would raise (FileNotFoundError,
PermissionError, IsADirectoryError, ...); a NUL in the name is a ValueError.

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
signal. A TimecodeError with code NO_LTC when there is none; a file that
cannot be opened raises the OSError that open() would, a NUL in its name a
ValueError. What the reading finds doubtful (a truncated file, a rate unlike
the signal's) is a UserWarning, and in .warnings. Ctrl-C stops the reading.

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
    // Each type is made only if the one before it was, so the last pointer answers for all three
    // and the first failure's exception is kept. The class in each Box has to be the one in the
    // Dealloc of its slots.
    gLtcFrameType = MakeType(module, "tavro.LtcFrame", sizeof(Box<LtcFrame>), kFrameSlots, nullptr);
    gLtcRunType = gLtcFrameType ? MakeType(module, "tavro.LtcRun", sizeof(Box<LtcRun>), kRunSlots, nullptr) : nullptr;
    gLtcRecordingType =
        gLtcRunType ? MakeType(module, "tavro.LtcRecording", sizeof(Box<LtcRecording>), kRecordingSlots, nullptr)
                    : nullptr;
    return gLtcRecordingType != nullptr;
}

} // namespace tavro::python
