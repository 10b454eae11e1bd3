// tavro.FrameRate and tavro.Timecode. Both hold a library value, are
// immutable, and pickle as the arguments that make them again, so that they
// cross process boundaries (multiprocessing, render farm queues) intact at
// every pickle protocol.

#include "Values.h"

#include <array>
#include <string>

#include "Arguments.h"
#include "Errors.h"
#include "Object.h"
#include "Settings.h"

namespace tavro::python {
using namespace timecode;

// Null until AddValues makes the types at module setup.
PyTypeObject* gFrameRateType = nullptr;
PyTypeObject* gTimecodeType = nullptr;

namespace {

PyObject* TimecodeResult(Result<Timecode>&& result) {
    if (!result)
        return Raise(result.error());
    return Wrap(*result);
}

// A sum or difference; the refusal of two rates names Python's way to convert one.
PyObject* ArithmeticResult(Result<Timecode>&& result) {
    // Only a rate mismatch is reworded, on a copy that keeps its error code; every other result
    // goes on to TimecodeResult unchanged.
    if (!result && result.error().code == ErrorCode::kRateMismatch) {
        Error error = result.error();
        error.message += "; convert one with Timecode.convert_to";
        return Raise(error);
    }
    return TimecodeResult(std::move(result));
}

// ---- FrameRate

constexpr const char* kFrameRateDoc = R"(An exact frame rate: a whole number N, or N x 1000/1001, with or without
drop-frame numbering. Never a float.

FrameRate(text) reads a rate as people write it: "25", "29.97", "23.976",
"24000/1001", and a "df" suffix for drop-frame ("29.97df"). FrameRate(numerator,
denominator=1, drop_frame=False) takes the ratio in any terms. A rate that is
neither whole nor 1000/1001 of a whole rate, or drop-frame at a rate that is not
a multiple of 29.97, raises TimecodeError.

Two rates are equal when they are the same rate with the same labels:
FrameRate("29.97") != FrameRate("29.97df").

>>> rate = tavro.FrameRate("29.97df")
>>> rate.numerator, rate.denominator, rate.drop_frame
(30000, 1001, True)
>>> tavro.FrameRate(30000, 1001, drop_frame=True) == rate
True
>>> str(tavro.FrameRate(24000, 1001))
'23.976'
>>> tavro.FrameRate("25df")
Traceback (most recent call last):
    ...
tavro.TimecodeError: '25df': drop-frame exists only at multiples of 29.97 fps, not at 25
)";

// Two call forms share one signature. FrameRate("25") arrives with its text in the numerator slot
// and is moved to `text`; FrameRate(text="25") arrives there directly. After that, either `text`
// stands alone or the numbers are read.
PyObject* ConstructFrameRate(PyObject*, PyObject* const* arguments, std::size_t count, PyObject* keywordNames) {
    // Static, so it is built at the first call and reused. No positional argument is required here
    // because text= may come alone; a call with nothing at all is refused further down.
    static const Signature signature("FrameRate", {"numerator", "denominator", "drop_frame"}, 0, {"text"});
    std::array<PyObject*, 4> values;
    // A vectorcall count can carry a flag bit beside the number of arguments, and
    // PyVectorcall_NARGS removes it. The METH_FASTCALL functions below get a plain count. The
    // array has no initial values, so the null tests that follow rely on Unpack to fill every
    // slot.
    if (!signature.Unpack(arguments, PyVectorcall_NARGS(count), keywordNames, values.data()))
        return nullptr;
    auto [numerator, denominator, dropFrame, text] = values;
    // With both a text numerator and text= given, nothing is swapped, so the numerator is still
    // set and the check below raises the TypeError.
    if (numerator != nullptr && PyUnicode_Check(numerator) && text == nullptr)
        std::swap(numerator, text);
    if (text != nullptr) {
        if (numerator != nullptr || denominator != nullptr || dropFrame != nullptr) {
            PyErr_SetString(PyExc_TypeError,
                            "FrameRate() takes a text alone, or a numerator with denominator and drop_frame");
            return nullptr;
        }
        const std::optional<std::string_view> rate = ToText(text, {"FrameRate", "text"});
        if (!rate)
            return nullptr;
        Result<FrameRate> read = FrameRate::Parse(*rate);
        return read ? Wrap(*read) : Raise(read.error());
    }
    if (numerator == nullptr) {
        PyErr_SetString(PyExc_TypeError, "FrameRate() needs a text such as '29.97df' or a numerator");
        return nullptr;
    }
    // The three conversions form a chain: each runs only if the one before it succeeded, so the
    // first error is the one the caller sees. A missing denominator is 1 and a missing drop_frame
    // is false, so FrameRate(25) becomes FromRatio(25, 1, false).
    const std::optional<std::int64_t> top = ToInt64(numerator, {"FrameRate", "numerator"}, Count::kFrames);
    const std::optional<std::int64_t> bottom = !top ? std::nullopt
                                               : denominator != nullptr
                                                   ? ToInt64(denominator, {"FrameRate", "denominator"}, Count::kFrames)
                                                   : std::optional<std::int64_t>(1);
    const std::optional<bool> drop = !bottom ? std::nullopt : dropFrame != nullptr ? ToFlag(dropFrame) : false;
    if (!drop)
        return nullptr;
    // The numbers go on as given, neither reduced nor range-checked here; what FromRatio refuses
    // comes back as its error.
    Result<FrameRate> rate = FrameRate::FromRatio(*top, *bottom, *drop);
    return rate ? Wrap(*rate) : Raise(rate.error());
}

// Python checks the type of the object before it calls a property's getter, so these use Self,
// where a function that may meet a foreign object uses Unwrap and tests for null.
PyObject* FrameRateNumerator(PyObject* self, void*) { return PyLong_FromLongLong(Self<FrameRate>(self).Numerator()); }
PyObject* FrameRateDenominator(PyObject* self, void*) {
    return PyLong_FromLongLong(Self<FrameRate>(self).Denominator());
}
PyObject* FrameRateNominal(PyObject* self, void*) { return PyLong_FromLong(Self<FrameRate>(self).Nominal()); }
PyObject* FrameRateFractional(PyObject* self, void*) { return PyBool_FromLong(Self<FrameRate>(self).IsFractional()); }
PyObject* FrameRateDropFrame(PyObject* self, void*) { return PyBool_FromLong(Self<FrameRate>(self).IsDropFrame()); }

PyObject* FrameRateStr(PyObject* self) { return NewText(Self<FrameRate>(self).ToString()); }

PyObject* FrameRateRepr(PyObject* self) {
    // The temporary string lives to the end of the full expression, so its c_str() stays valid
    // during the call. The text includes the "df" suffix, so the repr evaluates to an equal rate.
    return PyUnicode_FromFormat("FrameRate('%s')", Self<FrameRate>(self).ToString().c_str());
}

// What makes a rate again, and what it is equal by: (numerator, denominator, drop_frame).
PyObject* FrameRateParts(const FrameRate& rate) {
    // "L" reads a long long from the variable arguments, hence the casts from whatever integer
    // type the library returns. "O" takes its own reference, so Py_True and Py_False are passed as
    // they are.
    return Py_BuildValue("(LLO)", static_cast<long long>(rate.Numerator()), static_cast<long long>(rate.Denominator()),
                         rate.IsDropFrame() ? Py_True : Py_False);
}

// Gives pickle the type and its arguments. For 29.97df that is (FrameRate, (30000, 1001, True)),
// which comes back through ConstructFrameRate as three positional arguments. The tuple built here
// holds its own reference to `parts`, and the Ref drops the other one.
PyObject* FrameRateReduce(PyObject* self, PyObject*) {
    Ref parts(FrameRateParts(Self<FrameRate>(self)));
    return parts ? Py_BuildValue("(OO)", Py_TYPE(self), parts.get()) : nullptr;
}

// Hashes the tuple of the parts, so rates with equal parts hash alike. PyObject_Hash returns -1
// only on an error, so the value needs no adjusting, unlike in TimecodeHash.
Py_hash_t FrameRateHash(PyObject* self) {
    Ref parts(FrameRateParts(Self<FrameRate>(self)));
    return parts ? PyObject_Hash(parts.get()) : -1;
}

PyObject* FrameRateCompare(PyObject* self, PyObject* other, int operation) {
    const FrameRate* right = Unwrap<FrameRate>(other);
    // NotImplemented rather than an error: Python then tries the other operand. In the end == with
    // a foreign object is False, and an ordering such as < raises TypeError.
    if (right == nullptr || (operation != Py_EQ && operation != Py_NE))
        Py_RETURN_NOTIMPLEMENTED;
    // One expression serves both operators: two equal rates under != compare true with false,
    // which gives False.
    return PyBool_FromLong((Self<FrameRate>(self) == *right) == (operation == Py_EQ));
}

// A null setter makes the property read-only, and the empty entry ends the table. The type keeps
// pointing at these tables, so they must have static storage.
PyGetSetDef kFrameRateProperties[] = {
    {"numerator", Guarded<FrameRateNumerator>, nullptr, "Frames per second, numerator: 30000 for 29.97, 25 for 25.",
     nullptr},
    {"denominator", Guarded<FrameRateDenominator>, nullptr, "Frames per second, denominator: 1 or 1001.", nullptr},
    {"nominal", Guarded<FrameRateNominal>, nullptr, "Frames that the frames field counts per second: 30 for 29.97.",
     nullptr},
    {"fractional", Guarded<FrameRateFractional>, nullptr, "Whether the rate is N x 1000/1001.", nullptr},
    {"drop_frame", Guarded<FrameRateDropFrame>, nullptr, "Whether labels are dropped (29.97df).", nullptr},
    {},
};

PyMethodDef kFrameRateMethods[] = {
    {"__reduce__", Guarded<FrameRateReduce>, METH_NOARGS, nullptr},
    {},
};

// The slots are untyped pointers, so the compiler cannot check them: each function must have
// exactly the C signature that its slot calls for, and a changed parameter list goes unnoticed
// here. Functions that may throw go in through Guarded.
PyType_Slot kFrameRateSlots[] = {
    {Py_tp_doc, const_cast<char*>(kFrameRateDoc)},
    {Py_tp_new, reinterpret_cast<void*>(NewByVectorcall)},
    {Py_tp_dealloc, reinterpret_cast<void*>(Dealloc<FrameRate>)},
    {Py_tp_str, reinterpret_cast<void*>(Guarded<FrameRateStr>)},
    {Py_tp_repr, reinterpret_cast<void*>(Guarded<FrameRateRepr>)},
    {Py_tp_hash, reinterpret_cast<void*>(Guarded<FrameRateHash>)},
    {Py_tp_richcompare, reinterpret_cast<void*>(Guarded<FrameRateCompare>)},
    {Py_tp_getset, kFrameRateProperties},
    {Py_tp_methods, kFrameRateMethods},
    {},
};

// ---- Timecode

constexpr const char* kTimecodeDoc = R"(Timecode(position, fps=30, *, lenient=False)
--

A timecode as a value: a frame position (negative allowed) at a frame rate.

An int position is a frame number; a str is timecode text ("01:00:00;00", or a
frame count "250"), read strictly unless lenient=True. fps is a FrameRate, a
rate text or a whole number.

Timecodes at one rate add and subtract (with each other and with int frame
counts). Arithmetic is exact; a result beyond 64 bits raises TimecodeError.

Timecodes compare and hash by the instant they stand for, exactly, across
rates: Timecode(25, 25) == Timecode(24, 24), neither is less than the other,
and their hashes are equal. a.identical(b) asks whether both are the same
frame at the same rate. The rules every surface keeps: docs/rules.md.

>>> tc = tavro.Timecode("01:00:00;00", "29.97df")
>>> tc.frames
107892
>>> tc + 30
Timecode('01:00:01;00', '29.97df')
>>> str(tavro.Timecode("01:00:00:00", 25) - tavro.Timecode("00:10:00:00", 25))
'00:50:00:00'
>>> tavro.Timecode(86400, 24).convert_to(25).frames
90000
>>> tavro.Timecode(1, 30).format(format="samples")
'1600'
)";

// The position decides the path: text is parsed at the rate, an integer is taken as the frame
// number. The rate is read before either, so with both arguments wrong the error is about fps.
PyObject* ConstructTimecode(PyObject*, PyObject* const* arguments, std::size_t count, PyObject* keywordNames) {
    static const Signature signature("Timecode", {"position", "fps"}, 1, {"lenient"});
    std::array<PyObject*, 3> values;
    if (!signature.Unpack(arguments, PyVectorcall_NARGS(count), keywordNames, values.data()))
        return nullptr;
    const auto [position, fps, lenient] = values;
    // FrameRate() is the default rate, the fps=30 of the docstring, so the two must stay in step.
    std::optional<FrameRate> rate = fps != nullptr ? ToFrameRate(fps, {"Timecode", "fps"}) : FrameRate();
    if (!rate)
        return nullptr;
    // `lenient` matters only to text; with an integer position it is accepted and never read.
    if (PyUnicode_Check(position)) {
        const std::optional<std::string_view> text = Utf8(position);
        const std::optional<Reading> reading = text ? ToReading(lenient) : std::nullopt;
        if (!reading)
            return nullptr;
        return TimecodeResult(Timecode::Parse(*text, *rate, *reading));
    }
    // Tested ahead of ToInt64 so that a float, for example, gets a message naming both accepted
    // kinds of position.
    if (!IsInteger(position))
        return WrongType({"Timecode", "position"}, "an int frame number or timecode text", position);
    const std::optional<std::int64_t> frames = ToInt64(position, {"Timecode", "position"}, Count::kFrames);
    // This constructor gives no Result, so once the number fits 64 bits there is no refusal to
    // pass on.
    return frames ? Wrap(Timecode(*frames, *rate)) : nullptr;
}

// Registered with METH_STATIC, so the first parameter carries no instance and is ignored.
PyObject* FromSamples(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("from_samples", {"samples"}, 1, {"rate", "fps"});
    std::array<PyObject*, 3> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    const std::optional<std::int64_t> samples = ToInt64(values[0], {"from_samples", "samples"}, Count::kSamples);
    // As in ConstructFrameRate, each step waits for the one before: samples, then rate, then fps.
    // The defaults 48000 and FrameRate() repeat those in the docstring.
    const std::optional<int> rate = !samples ? std::nullopt
                                    : values[1] != nullptr
                                        ? ToInt(values[1], {"from_samples", "rate"}, ErrorCode::kBadSampleRate)
                                        : std::optional<int>(48000);
    const std::optional<FrameRate> fps = !rate                  ? std::nullopt
                                         : values[2] != nullptr ? ToFrameRate(values[2], {"from_samples", "fps"})
                                                                : FrameRate();
    if (!fps)
        return nullptr;
    // At 48000 and 30 fps a frame lasts 1600 samples, so sample 1601 falls in frame 1, which
    // covers 1600 to 3199, and sample -1 in frame -1, which covers -1600 to -1.
    return TimecodeResult(Timecode::FromSamples(*samples, *rate, *fps));
}

PyObject* TimecodeFrames(PyObject* self, void*) { return PyLong_FromLongLong(Self<Timecode>(self).Frames()); }
// Wrap runs at each read of the property, so rates are to be compared with ==, not with `is`.
PyObject* TimecodeRate(PyObject* self, void*) { return Wrap(Self<Timecode>(self).Rate()); }

PyObject* FirstSample(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("first_sample", {"rate"}, 0);
    // The signature has one parameter, so the address of a single pointer serves as the array that
    // Unpack fills. A second parameter would need a real array.
    PyObject* value;
    if (!signature.Unpack(arguments, count, keywordNames, &value))
        return nullptr;
    const std::optional<int> rate = value != nullptr ? ToInt(value, {"first_sample", "rate"}, ErrorCode::kBadSampleRate)
                                                     : std::optional<int>(48000);
    if (!rate)
        return nullptr;
    // At 29.97 fps frame 1 starts 48000 x 1001 / 30000 = 1601.6 samples in, so the first whole
    // sample within it is 1602.
    Result<std::int64_t> sample = Self<Timecode>(self).FirstSample(*rate);
    return sample ? PyLong_FromLongLong(*sample) : Raise(sample.error());
}

PyObject* ToString(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("to_string", {}, 0, {"wrap_24h", "drop_frame_style"});
    // The slots follow the order of the names in the signature: 0 is wrap_24h, 1 is
    // drop_frame_style. Options that are not given keep the defaults of TextOptions.
    std::array<PyObject*, 2> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    TextOptions options;
    if (values[0] != nullptr) {
        const std::optional<bool> wrap = ToFlag(values[0]);
        if (!wrap)
            return nullptr;
        options.wrap24Hours = *wrap;
    }
    if (values[1] != nullptr) {
        const std::optional<DropFrameStyle> style = ToDropFrameStyle(values[1], {"to_string", "drop_frame_style"});
        if (!style)
            return nullptr;
        options.dropFrameStyle = *style;
    }
    return NewText(Self<Timecode>(self).ToString(options));
}

PyObject* FormatTimecode(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    // Built from the shared list of names, so that each value lands in the slot that its Setting
    // enumerator indexes, as ToSettings expects.
    static const Signature signature("Timecode.format", {}, 0, {TAVRO_PYTHON_SETTING_NAMES});
    SettingValues values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    // The shared list includes fps, so Unpack accepts it and it has to be refused by hand. The
    // test is for a given argument, not for its value: fps=None is refused too.
    if (values[kFps] != nullptr) {
        PyErr_SetString(PyExc_TypeError, "Timecode.format() takes no fps: the timecode's own rate is used");
        return nullptr;
    }
    // Stops at ToSettings instead of going through MakeFormat, because Format takes the settings
    // themselves and returns its own error. The frame rate in them is still the default, since fps
    // was refused above.
    const std::optional<DisplaySettings> settings = ToSettings("Timecode.format", values);
    if (!settings)
        return nullptr;
    Result<std::string> text = Self<Timecode>(self).Format(*settings);
    return text ? NewText(*text) : Raise(text.error());
}

PyObject* ConvertTo(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("convert_to", {"fps", "rounding"}, 1);
    std::array<PyObject*, 2> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    // fps is the one required argument, so its slot is used without a null test.
    const std::optional<FrameRate> rate = ToFrameRate(values[0], {"convert_to", "fps"});
    const std::optional<Rounding> rounding = !rate                  ? std::nullopt
                                             : values[1] != nullptr ? ToRounding(values[1], {"convert_to", "rounding"})
                                                                    : Rounding::kNearest;
    if (!rounding)
        return nullptr;
    // Frame 1 at 30 fps is 25/30 = 0.83 of a frame at 25 fps: "down" gives 0, while "up" and
    // "nearest" give 1.
    return TimecodeResult(Self<Timecode>(self).ConvertTo(*rate, *rounding));
}

// self + other or self - other, other a Timecode or a frame count. Null without an error set when other
// is neither, so that the operators can answer NotImplemented.
PyObject* Combine(const Timecode& self, PyObject* other, bool add, const ArithmeticOptions& options,
                  const char* function) {
    // A Timecode goes to the library whole, which lets it refuse a different rate;
    // ArithmeticResult then adds the hint about convert_to.
    if (const Timecode* right = Unwrap<Timecode>(other))
        return ArithmeticResult(add ? self.Plus(*right, options) : self.Minus(*right, options));
    // Null with no error pending means "not my kind of operand". The null after ToInt64 below
    // comes with an error set. Callers tell the two apart with PyErr_Occurred, so no error may be
    // pending when Combine is called.
    if (!IsInteger(other))
        return nullptr;
    const std::optional<std::int64_t> frames = ToInt64(other, {function, "other"}, Count::kFrames);
    if (!frames)
        return nullptr;
    return ArithmeticResult(add ? self.Plus(*frames, options) : self.Minus(*frames, options));
}

// The common body of plus and minus. The signature passed in must name other, wrap_24h and
// allow_negative in that order, since the slots are read by position and the array holds exactly
// three.
PyObject* PlusOrMinus(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames,
                      const Signature& signature, bool add) {
    std::array<PyObject*, 3> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    ArithmeticOptions options;
    // Each pair ties an argument to the option it sets. One that is not given leaves the option's
    // default, so plus(x) without keywords computes the same as the + operator.
    for (auto [value, option] :
         {std::pair{values[1], &options.wrap24Hours}, std::pair{values[2], &options.allowNegative}})
        if (value != nullptr) {
            const std::optional<bool> flag = ToFlag(value);
            if (!flag)
                return nullptr;
            *option = *flag;
        }
    PyObject* result = Combine(Self<Timecode>(self), values[0], add, options, signature.Function());
    // A method call has no second operand to turn to, so an unsuitable `other` becomes a TypeError
    // here, where the operators answer NotImplemented.
    if (result == nullptr && !PyErr_Occurred())
        return WrongType({signature.Function(), "other"}, "a Timecode or an int frame count", values[0]);
    return result;
}

PyObject* Plus(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    // The name in the signature also reaches the error messages, through Function(), so plus and
    // minus each report under their own name.
    static const Signature signature("Timecode.plus", {"other"}, 1, {"wrap_24h", "allow_negative"});
    return PlusOrMinus(self, arguments, count, keywordNames, signature, true);
}

PyObject* Minus(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("Timecode.minus", {"other"}, 1, {"wrap_24h", "allow_negative"});
    return PlusOrMinus(self, arguments, count, keywordNames, signature, false);
}

// Registered with METH_O, so `other` arrives directly and there is nothing to unpack. Anything but
// a Timecode is a TypeError, whereas == with a foreign object is False.
PyObject* Identical(PyObject* self, PyObject* other) {
    const Timecode* right = Unwrap<Timecode>(other);
    if (right == nullptr)
        return WrongType({"Timecode.identical", "other"}, "a Timecode", other);
    return PyBool_FromLong(Self<Timecode>(self).Identical(*right));
}

PyObject* Add(PyObject* left, PyObject* right) {
    // Either side may be the timecode: 25 + tc is tc + 25.
    const Timecode* timecode = Unwrap<Timecode>(left);
    // Python calls this slot when at least one operand is a Timecode, so if the left one is not,
    // the right one is, and `timecode` is set by the time it is dereferenced. Swapping the
    // operands is allowed because addition gives the same sum either way.
    PyObject* other = right;
    if (timecode == nullptr) {
        timecode = Unwrap<Timecode>(right);
        other = left;
    }
    PyObject* sum = Combine(*timecode, other, true, {}, "Timecode.__add__");
    // NotImplemented lets the other operand's type try; if that declines too, Python raises the
    // TypeError. A real error, such as a rate mismatch, is passed on instead.
    if (sum == nullptr && !PyErr_Occurred())
        Py_RETURN_NOTIMPLEMENTED;
    return sum;
}

// Order matters here, so the operands are never swapped and only a Timecode on the left is
// handled.
PyObject* Subtract(PyObject* left, PyObject* right) {
    const Timecode* timecode = Unwrap<Timecode>(left);
    if (timecode == nullptr)
        Py_RETURN_NOTIMPLEMENTED; // 25 - tc has no meaning
    PyObject* difference = Combine(*timecode, right, false, {}, "Timecode.__sub__");
    if (difference == nullptr && !PyErr_Occurred())
        Py_RETURN_NOTIMPLEMENTED;
    return difference;
}

PyObject* TimecodeCompare(PyObject* self, PyObject* other, int operation) {
    const Timecode* right = Unwrap<Timecode>(other);
    if (right == nullptr)
        Py_RETURN_NOTIMPLEMENTED;
    const Timecode& left = Self<Timecode>(self);
    switch (operation) {
    case Py_EQ:
        return PyBool_FromLong(left == *right);
    // Derived from ==, so that the two operators cannot disagree.
    case Py_NE:
        return PyBool_FromLong(!(left == *right));
    case Py_LT:
        return PyBool_FromLong(left < *right);
    case Py_LE:
        return PyBool_FromLong(left <= *right);
    case Py_GT:
        return PyBool_FromLong(left > *right);
    // Rich comparison has six operations, so what remains here is Py_GE.
    default:
        return PyBool_FromLong(left >= *right);
    }
}

Py_hash_t TimecodeHash(PyObject* self) {
    // The library's hash of the instant, equal for equal timecodes; -1 is Python's mark of an error.
    const auto hash = static_cast<Py_hash_t>(Self<Timecode>(self).Hash());
    // Moving -1 to -2 keeps equal timecodes on equal hashes, since both would be moved. An unequal
    // timecode that already hashes to -2 merely collides, which dicts and sets allow for.
    return hash == -1 ? -2 : hash;
}

PyObject* TimecodeStr(PyObject* self) { return NewText(Self<Timecode>(self).ToString()); }

// Writes both constructor arguments as text, the rate with its "df" where it has one. The
// temporary strings live until the call has returned.
PyObject* TimecodeRepr(PyObject* self) {
    const Timecode& timecode = Self<Timecode>(self);
    return PyUnicode_FromFormat("Timecode('%s', '%s')", timecode.ToString().c_str(),
                                timecode.Rate().ToString().c_str());
}

// Pickles the frame number instead of the text, so loading takes the integer path of
// ConstructTimecode and parses no timecode text. One hour of 29.97df gives (Timecode, (107892,
// rate)), where the rate is a FrameRate that pickles through its own __reduce__.
PyObject* TimecodeReduce(PyObject* self, PyObject*) {
    const Timecode& timecode = Self<Timecode>(self);
    Ref rate(Wrap(timecode.Rate()));
    return rate ? Py_BuildValue("(O(LO))", Py_TYPE(self), static_cast<long long>(timecode.Frames()), rate.get())
                : nullptr;
}

PyGetSetDef kTimecodeProperties[] = {
    {"frames", Guarded<TimecodeFrames>, nullptr, "The frame position.", nullptr},
    {"fps", Guarded<TimecodeRate>, nullptr, "The frame rate, a tavro.FrameRate.", nullptr},
    {},
};

// The flags tell the interpreter how to call each function, and FastCall's cast hides the true
// type from the compiler, so flags and parameter list must be changed together. In the docstrings,
// the line above "--" is what Python shows as the signature; its defaults are plain text and have
// to be kept equal to those in the functions.
PyMethodDef kTimecodeMethods[] = {
    {"from_samples", FastCall<FromSamples>(), METH_FASTCALL | METH_KEYWORDS | METH_STATIC,
     R"(from_samples(samples, *, rate=48000, fps=30)
--

The frame that holds a sample at a sample rate (negative samples too).

>>> tavro.Timecode.from_samples(1601, rate=48000, fps=30).frames
1
>>> tavro.Timecode.from_samples(-1, rate=48000, fps=30).frames
-1
)"},
    {"first_sample", FastCall<FirstSample>(), METH_FASTCALL | METH_KEYWORDS,
     R"(first_sample($self, /, rate=48000)
--

The first sample of the frame at a sample rate: the earliest sample that shows it.

>>> tavro.Timecode(1, "29.97").first_sample(48000)
1602
)"},
    {"to_string", FastCall<ToString>(), METH_FASTCALL | METH_KEYWORDS,
     R"(to_string($self, /, *, wrap_24h=False, drop_frame_style='frames')
--

The timecode text, as str() writes it; with wrap_24h, hours modulo 24 and
negative positions as the time before midnight; drop-frame text with ";"
before the frames, or with drop_frame_style="all" between every field.

>>> tavro.Timecode(-1, 30).to_string()
'-00:00:00:01'
>>> tavro.Timecode(-1, 30).to_string(wrap_24h=True)
'23:59:59:29'
>>> tavro.Timecode(107892, "29.97df").to_string(drop_frame_style="all")
'01;00;00;00'
)"},
    {"format", FastCall<FormatTimecode>(), METH_FASTCALL | METH_KEYWORDS,
     R"(format($self, /, *, format='smpte', rate=48000, tempo=None, meter='4/4', ticks=100, offset_ms=0.0, duration=False, wrap_24h=False, decimals=3, drop_frame_style='frames', plain=False)
--

The text of the timecode in any display, at this timecode's frame rate: a
frame display (timecode, frame counts, feet+frames) shows the frame itself,
every other display the frame's first sample at rate. The keywords are those
of tavro.format without fps.

>>> tavro.Timecode("00:00:01:00", 25).format(format="seconds", decimals=2)
'1.00'
)"},
    {"convert_to", FastCall<ConvertTo>(), METH_FASTCALL | METH_KEYWORDS,
     R"(convert_to($self, /, fps, rounding='nearest')
--

The same instant at another frame rate, exactly; rounding is "nearest"
(half way goes to the later frame), "down" or "up".

>>> tavro.Timecode(1, 30).convert_to(25, rounding="down").frames
0
>>> tavro.Timecode(1, 30).convert_to(25, rounding="up").frames
1
)"},
    {"plus", FastCall<Plus>(), METH_FASTCALL | METH_KEYWORDS,
     R"(plus($self, /, other, *, wrap_24h=False, allow_negative=True)
--

self + other (a Timecode at the same rate or a frame count), with options:
wrap_24h brings the result into one day of labels; allow_negative=False
refuses a result before 00:00:00:00.

>>> str(tavro.Timecode("23:59:59:00", 25).plus(50, wrap_24h=True))
'00:00:01:00'
)"},
    {"minus", FastCall<Minus>(), METH_FASTCALL | METH_KEYWORDS,
     R"(minus($self, /, other, *, wrap_24h=False, allow_negative=True)
--

self - other, with the options of plus.

>>> tavro.Timecode(10, 25).minus(11, allow_negative=False)
Traceback (most recent call last):
    ...
tavro.TimecodeError: ...
)"},
    {"identical", Guarded<Identical>, METH_O,
     R"(identical($self, other, /)
--

Whether other is the same frame at the same rate (== asks whether it is the
same instant).

>>> tavro.Timecode(25, 25) == tavro.Timecode(30, 30)
True
>>> tavro.Timecode(25, 25).identical(tavro.Timecode(30, 30))
False
)"},
    {"__reduce__", Guarded<TimecodeReduce>, METH_NOARGS, nullptr},
    {},
};

// Only + and - are defined, with no in-place forms, so `tc += 1` goes through Add and binds the
// name to a new object; the old timecode is unchanged.
PyType_Slot kTimecodeSlots[] = {
    {Py_tp_doc, const_cast<char*>(kTimecodeDoc)},
    {Py_tp_new, reinterpret_cast<void*>(NewByVectorcall)},
    {Py_tp_dealloc, reinterpret_cast<void*>(Dealloc<Timecode>)},
    {Py_tp_str, reinterpret_cast<void*>(Guarded<TimecodeStr>)},
    {Py_tp_repr, reinterpret_cast<void*>(Guarded<TimecodeRepr>)},
    {Py_tp_hash, reinterpret_cast<void*>(Guarded<TimecodeHash>)},
    {Py_tp_richcompare, reinterpret_cast<void*>(Guarded<TimecodeCompare>)},
    {Py_nb_add, reinterpret_cast<void*>(Guarded<Add>)},
    {Py_nb_subtract, reinterpret_cast<void*>(Guarded<Subtract>)},
    {Py_tp_getset, kTimecodeProperties},
    {Py_tp_methods, kTimecodeMethods},
    {},
};

} // namespace

// Makes both types and returns false if either fails. FrameRate comes first, and Timecode is not
// attempted after a failure, so that no further Python call runs on top of the first error.
bool AddValues(PyObject* module) {
    gFrameRateType =
        MakeType(module, "tavro.FrameRate", sizeof(Box<FrameRate>), kFrameRateSlots, Guarded<ConstructFrameRate>);
    gTimecodeType = gFrameRateType != nullptr ? MakeType(module, "tavro.Timecode", sizeof(Box<Timecode>),
                                                         kTimecodeSlots, Guarded<ConstructTimecode>)
                                              : nullptr;
    // Testing the second type covers both, since it is null whenever the first could not be made.
    return gTimecodeType != nullptr;
}

} // namespace tavro::python
