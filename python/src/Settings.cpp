/*
 * Turns the Python objects given as keyword arguments into the library's settings. Each converter
 * returns nullopt with a Python error set when it refuses a value, so callers return at once and
 * leave the error as it is. ToSettings fills a DisplaySettings one keyword at a time, MakeFormat
 * has DisplayFormat::Make check the result as a whole, and FormatCache::Find keeps the last format
 * so that an identical call skips both steps. In a SettingValues a null pointer means a keyword
 * that was not given. State that outlives a call, in ToFrameRate and FormatCache, is keyed by
 * object address and holds strong references.
 */
#include "Settings.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "Errors.h"
#include "Object.h"

namespace tavro::python {
using namespace timecode;

namespace {

constexpr const char* kSettingNames[] = {TAVRO_PYTHON_SETTING_NAMES};
// Catches a name added without its enumerator or the reverse, but not two names in the wrong
// order: SettingArgument indexes this list by Setting, so both must keep one order.
static_assert(std::size(kSettingNames) == kSettingCount);

Argument SettingArgument(const char* function, Setting setting) { return {function, kSettingNames[setting]}; }

// The digits of an int, for the library to read as it reads the same number given as text.
std::optional<std::string> Digits(PyObject* integer) {
    Ref index(PyNumber_Index(integer));
    Ref digits(index ? PyObject_Str(index.get()) : nullptr);
    // The view does not own its characters, so they are copied into a std::string before `digits`
    // releases the text object.
    std::optional<std::string_view> text = digits ? Utf8(digits.get()) : std::nullopt;
    if (!text)
        return std::nullopt;
    return std::string(*text);
}

std::optional<Display> ToDisplay(PyObject* value, Argument argument) {
    // Declared outside the branches because `text` may view into it until DisplayFromText has read
    // it.
    std::optional<std::string> number;
    std::optional<std::string_view> text;
    if (PyUnicode_Check(value)) {
        text = Utf8(value);
    } else if (IsInteger(value)) {
        number = Digits(value);
        // When Digits fails, `text` stays empty and the check below returns with the error that
        // Digits set.
        if (number)
            text = *number;
    } else {
        return WrongType(argument, "a display name such as 'smpte' or its number", value);
    }
    if (!text)
        return std::nullopt;
    Result<Display> display = DisplayFromText(*text);
    if (!display)
        return Raise(display.error());
    return *display;
}

// meter=(3, 4): the pair's numbers, checked with the rest of the settings by the library.
bool ReadMeterPair(const char* function, PyObject* value, Meter& meter) {
    // Only a tuple of exactly two will do; a list [3, 4] is a TypeError.
    if (!PyTuple_Check(value) || PyTuple_GET_SIZE(value) != 2) {
        WrongType({function, "meter"}, "a text such as '3/4' or a pair (3, 4)", value);
        return false;
    }
    // The second number is read only once the first succeeded, so no Python call runs with an
    // error pending. `meter` is written after both, and its other fields stay as they were.
    const std::optional<int> beats = ToInt(PyTuple_GET_ITEM(value, 0), {function, "meter[0]"}, ErrorCode::kBadMeter);
    const std::optional<int> unit =
        beats ? ToInt(PyTuple_GET_ITEM(value, 1), {function, "meter[1]"}, ErrorCode::kBadMeter) : std::nullopt;
    if (!unit)
        return false;
    meter.beatsPerBar = *beats;
    meter.beatUnit = *unit;
    return true;
}

// Whether an object can be recognised later by its address alone. Null counts, since "not given"
// cannot change. The exact checks leave out subclasses of str, int and float, whose behaviour
// Python code can alter. A tuple is not listed, so a call with meter=(3, 4) is never kept by
// FormatCache.
bool IsImmutable(PyObject* value) {
    return value == nullptr || value == Py_None || PyBool_Check(value) || PyUnicode_CheckExact(value) ||
           PyLong_CheckExact(value) || PyFloat_CheckExact(value) || Unwrap<FrameRate>(value) != nullptr;
}

} // namespace

std::optional<FrameRate> ToFrameRate(PyObject* value, Argument argument) {
    if (const FrameRate* rate = Unwrap<FrameRate>(value))
        return *rate;
    if (PyUnicode_Check(value)) {
        // A loop passes the same text object at every call: it is read once.
        static PyObject* lastText = nullptr;
        static FrameRate lastRate;
        // An address comparison is enough because `lastText` holds a strong reference: no other
        // object can take that address while it is kept. Equal text in another object is simply
        // parsed again.
        if (value == lastText)
            return lastRate;
        const std::optional<std::string_view> text = Utf8(value);
        if (!text)
            return std::nullopt;
        Result<FrameRate> rate = FrameRate::Parse(*text);
        if (!rate)
            return Raise(rate.error());
        // Reached only after a successful parse, so a refused text is never remembered and raises
        // again at each call. Subclasses of str are parsed every time.
        if (PyUnicode_CheckExact(value)) {
            Py_INCREF(value);
            Py_XSETREF(lastText, value);
            lastRate = *rate;
        }
        return *rate;
    }
    if (IsInteger(value)) {
        int overflow = 0;
        const long long whole = PyLong_AsLongLongAndOverflow(value, &overflow);
        // -1 is also an ordinary value and what an overflow returns, so only a pending Python
        // error means failure here.
        if (whole == -1 && PyErr_Occurred())
            return std::nullopt;
        // A whole rate of an int's size is the library's Whole; a bigger number is read as its digits, so
        // that the library's message names it.
        std::optional<std::string> digits;
        // Digits runs only when the number does not fit an int: 25 goes to FrameRate::Whole,
        // 3000000000 becomes "3000000000" for Parse. With no digits, `whole` is within int range
        // and the cast below loses nothing.
        if ((overflow != 0 || whole < INT_MIN || whole > INT_MAX) && !(digits = Digits(value)))
            return std::nullopt;
        Result<FrameRate> rate = digits ? FrameRate::Parse(*digits) : FrameRate::Whole(static_cast<int>(whole));
        if (!rate)
            return Raise(rate.error());
        return *rate;
    }
    // A float would bring back the inexact rates this library exists to avoid.
    return WrongType(argument, "a tavro.FrameRate, a frame rate text such as '29.97df' or a whole number", value);
}

std::optional<DropFrameStyle> ToDropFrameStyle(PyObject* value, Argument argument) {
    const std::optional<std::string_view> name = ToText(value, argument);
    if (!name)
        return std::nullopt;
    Result<DropFrameStyle> style = DropFrameStyleFromText(*name);
    if (!style)
        return Raise(style.error());
    return *style;
}

std::optional<Rounding> ToRounding(PyObject* value, Argument argument) {
    const std::optional<std::string_view> name = ToText(value, argument);
    if (!name)
        return std::nullopt;
    Result<Rounding> rounding = RoundingFromText(*name);
    if (!rounding)
        return Raise(rounding.error());
    return *rounding;
}

// Unlike the other converters it accepts null, which gives strict reading.
std::optional<Reading> ToReading(PyObject* lenient) {
    if (lenient == nullptr)
        return Reading::kStrict;
    const std::optional<bool> flag = ToFlag(lenient);
    if (!flag)
        return std::nullopt;
    return *flag ? Reading::kLenient : Reading::kStrict;
}

std::optional<DisplaySettings> ToSettings(const char* function, const SettingValues& values) {
    DisplaySettings settings;
    if (PyObject* display = values[kFormat]) {
        const std::optional<Display> read = ToDisplay(display, SettingArgument(function, kFormat));
        if (!read)
            return std::nullopt;
        settings.display = *read;
    }
    if (PyObject* rate = values[kRate]) {
        const std::optional<int> read = ToInt(rate, SettingArgument(function, kRate), ErrorCode::kBadSampleRate);
        if (!read)
            return std::nullopt;
        settings.sampleRate = *read;
    }
    if (PyObject* fps = values[kFps]) {
        const std::optional<FrameRate> read = ToFrameRate(fps, SettingArgument(function, kFps));
        if (!read)
            return std::nullopt;
        settings.frameRate = *read;
    }

    // tempo=None means the same as no tempo; ReadMeter then gets an empty optional.
    std::optional<double> tempo;
    if (PyObject* given = values[kTempo]; given != nullptr && given != Py_None)
        if (!(tempo = ToDouble(given, SettingArgument(function, kTempo))))
            return std::nullopt;
    // Texts are the library's to read; a pair (3, 4) and a whole number of ticks need no reading.
    PyObject* meter = values[kMeter];
    PyObject* ticks = values[kTicks];
    // The defaults also stand in when a pair or a number is given, so that ReadMeter has text to
    // read. With meter=(3, 4) it reads "4/4" here, and ReadMeterPair then overwrites that with 3
    // and 4.
    std::optional<std::string_view> meterText = "4/4";
    std::optional<std::string_view> ticksText = "100";
    if (meter != nullptr && PyUnicode_Check(meter) && !(meterText = Utf8(meter)))
        return std::nullopt;
    if (ticks != nullptr && PyUnicode_Check(ticks) && !(ticksText = Utf8(ticks)))
        return std::nullopt;
    // Needs the display, which is why format is read above. Its result replaces the whole Meter,
    // so the pair, the ticks and offset_ms must be stored after it.
    Result<Meter> read = ReadMeter(settings.display, tempo, *meterText, *ticksText);
    if (!read)
        return Raise(read.error());
    settings.meter = *read;
    if (meter != nullptr && !PyUnicode_Check(meter) && !ReadMeterPair(function, meter, settings.meter))
        return std::nullopt;
    if (ticks != nullptr && !PyUnicode_Check(ticks)) {
        const std::optional<int> perBeat = ToInt(ticks, SettingArgument(function, kTicks), ErrorCode::kBadMeter);
        if (!perBeat)
            return std::nullopt;
        settings.meter.ticksPerBeat = *perBeat;
    }
    if (PyObject* offset = values[kOffsetMs]) {
        const std::optional<double> milliseconds = ToDouble(offset, SettingArgument(function, kOffsetMs));
        if (!milliseconds)
            return std::nullopt;
        settings.meter.offsetMs = *milliseconds;
    }
    // Each pair ties a keyword to the field it sets; a keyword that was not given leaves the
    // field's default.
    for (auto [setting, flag] : {std::pair{kDuration, &settings.duration}, std::pair{kWrap24h, &settings.wrap24Hours},
                                 std::pair{kPlain, &settings.plainNumbers}})
        if (PyObject* given = values[setting]) {
            const std::optional<bool> truth = ToFlag(given);
            if (!truth)
                return std::nullopt;
            *flag = *truth;
        }
    if (PyObject* decimals = values[kDecimals]) {
        const std::optional<int> read = ToInt(decimals, SettingArgument(function, kDecimals), ErrorCode::kBadSettings);
        if (!read)
            return std::nullopt;
        settings.decimals = *read;
    }
    if (PyObject* style = values[kDropFrameStyle]) {
        const std::optional<DropFrameStyle> read = ToDropFrameStyle(style, SettingArgument(function, kDropFrameStyle));
        if (!read)
            return std::nullopt;
        settings.dropFrameStyle = *read;
    }
    return settings;
}

std::optional<DisplayFormat> MakeFormat(const char* function, const SettingValues& values) {
    const std::optional<DisplaySettings> settings = ToSettings(function, values);
    if (!settings)
        return std::nullopt;
    // ToSettings reads values one by one; a combination that Make refuses is raised here.
    Result<DisplayFormat> format = DisplayFormat::Make(*settings);
    if (!format)
        return Raise(format.error());
    return *format;
}

std::optional<DisplayFormat> FormatCache::Find(const char* function, const SettingValues& values) {
    // mKey starts out all null, which equals a call without keywords, so mKept must be tested as
    // well: mFormat is still empty at the first call. The comparison is by address. `function` is
    // no part of the key, as it only names the caller in errors.
    if (mKept && values == mKey)
        return mFormat;
    // The new format is made before anything is changed, so a refused call leaves the kept entry
    // usable.
    std::optional<DisplayFormat> format = MakeFormat(function, values);
    if (!format)
        return std::nullopt;
    for (PyObject*& kept : mKey)
        Py_CLEAR(kept);
    mFormat = format;
    // One value that is not immutable is enough to keep nothing: the key then stays all null, and
    // mFormat only carries this call's result to the return.
    mKept = std::all_of(values.begin(), values.end(), IsImmutable);
    if (mKept)
        for (std::size_t i = 0; i < kSettingCount; ++i)
            mKey[i] = Py_XNewRef(values[i]);
    return mFormat;
}

} // namespace tavro::python
