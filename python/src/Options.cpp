// Type errors are Python's own (TypeError, OverflowError) and name the
// function and the keyword; values that have the right type but that the
// library refuses are TimecodeErrors with the library's message.

#include "Options.h"

#include <climits>
#include <optional>
#include <string>

#include "Errors.h"

namespace tavro::python {
namespace py = pybind11;
using namespace timecode;

namespace {

// The view points into the UTF-8 form that the str object caches, so it is valid only while that
// object lives. A str with lone surrogates cannot be encoded and throws.
std::string_view Utf8(py::handle text) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (data == nullptr)
        throw py::error_already_set();
    return {data, static_cast<std::size_t>(size)};
}

[[noreturn]] void WrongType(const Keywords& keywords, std::string_view name, const char* expected, py::handle value) {
    throw py::type_error(std::string(keywords.Function()) + "(): " + std::string(name) + " must be " + expected +
                         ", not " + Py_TYPE(value.ptr())->tp_name);
}

// Accepts whatever has __index__, numpy integers included, but not bool, which Python counts as an
// int: True must not pass for 1.
bool IsInteger(py::handle value) { return PyIndex_Check(value.ptr()) && !PyBool_Check(value.ptr()); }

long long ToLongLong(py::handle value) {
    py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index)
        throw py::error_already_set();
    long long number = PyLong_AsLongLong(index.ptr());
    // -1 is both a valid number and the C API's error mark, so only PyErr_Occurred tells them
    // apart. A number past 64 bits leaves here as OverflowError.
    if (number == -1 && PyErr_Occurred())
        throw py::error_already_set();
    return number;
}

int ToInt(const Keywords& keywords, std::string_view name, py::handle value) {
    if (!IsInteger(value))
        WrongType(keywords, name, "an int", value);
    long long number = ToLongLong(value);
    // Checked before the cast, which would otherwise change the number silently. 2147483648 ends
    // here as a ValueError, while 2**63 has already failed in ToLongLong with OverflowError.
    if (number < INT_MIN || number > INT_MAX)
        throw py::value_error(std::string(keywords.Function()) + "(): " + std::string(name) + "=" +
                              std::to_string(number) + " is beyond the range of a 32-bit int");
    return static_cast<int>(number);
}

double ToDouble(const Keywords& keywords, std::string_view name, py::handle value) {
    // Floats and integers only: an object that has just __float__, such as a Decimal, is refused,
    // and so is a bool.
    if (!PyFloat_Check(value.ptr()) && !IsInteger(value))
        WrongType(keywords, name, "a number", value);
    double number = PyFloat_AsDouble(value.ptr());
    if (number == -1.0 && PyErr_Occurred())
        throw py::error_already_set();
    return number;
}

Display ToDisplay(const Keywords& keywords, std::string_view name, py::handle value) {
    if (PyUnicode_Check(value.ptr()))
        return Take(DisplayFromText(Utf8(value)));
    // A number is written out as text, 4 as "4", so that names and numbers go through the same
    // library lookup and an unknown one is refused there.
    if (IsInteger(value))
        return Take(DisplayFromText(std::to_string(ToLongLong(value))));
    WrongType(keywords, name, "a display name such as 'smpte' or its number", value);
}

// meter=(3, 4): the pair's numbers, checked with the rest of the settings by the library.
void ReadMeterPair(const Keywords& keywords, py::handle value, Meter& meter) {
    // A list is refused even with two items. The items read below are borrowed from the tuple,
    // which the caller keeps alive.
    if (!PyTuple_Check(value.ptr()) || PyTuple_GET_SIZE(value.ptr()) != 2)
        WrongType(keywords, "meter", "a text such as '3/4' or a pair (3, 4)", value);
    meter.beatsPerBar = ToInt(keywords, "meter[0]", PyTuple_GET_ITEM(value.ptr(), 0));
    meter.beatUnit = ToInt(keywords, "meter[1]", PyTuple_GET_ITEM(value.ptr(), 1));
}

} // namespace

FrameRate ToFrameRate(py::handle value) {
    // Texts first: they are the common case, and pybind11's type lookup costs more than the parse.
    if (PyUnicode_Check(value.ptr()))
        return Take(FrameRate::Parse(Utf8(value)));
    // A whole number n becomes the exact ratio n/1, so 25 is 25/1. A bool is not an integer here
    // and falls through to the type error.
    if (IsInteger(value))
        return Take(FrameRate::FromRatio(ToLongLong(value), 1));
    if (py::isinstance<FrameRate>(value))
        return value.cast<FrameRate>();
    // A float would bring back the inexact rates this library exists to avoid: 29.97 is not 30000/1001.
    throw py::type_error(std::string("a frame rate must be a tavro.FrameRate, a text such as '29.97df' or a "
                                     "whole number, not ") +
                         Py_TYPE(value.ptr())->tp_name);
}

std::int64_t ToInt64(py::handle value, const char* function) {
    if (!IsInteger(value))
        throw py::type_error(std::string(function) + ": a position must be an int, not " +
                             Py_TYPE(value.ptr())->tp_name);
    py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index)
        throw py::error_already_set();
    long long number = PyLong_AsLongLong(index.ptr());
    if (number == -1 && PyErr_Occurred()) {
        // The pending OverflowError must be cleared before repr runs, since Python code must not
        // be called with an error set. The ValueError that replaces it shows the full number.
        PyErr_Clear();
        throw py::value_error(std::string(function) + ": " + py::repr(index).cast<std::string>() +
                              " is beyond the range of a 64-bit position");
    }
    return number;
}

Rounding ToRounding(std::string_view name) {
    if (name == "nearest")
        return Rounding::kNearest;
    if (name == "down")
        return Rounding::kDown;
    if (name == "up")
        return Rounding::kUp;
    throw py::value_error("rounding must be 'nearest', 'down' or 'up', not '" + std::string(name) + "'");
}

Keywords::Keywords(const char* function, const py::kwargs& keywords) : mFunction(function) {
    // Utf8 gives a view of each key's text and the values are borrowed handles, so the kwargs must
    // outlive these entries. Each starts as not taken.
    for (auto [name, value] : keywords)
        mEntries.push_back({Utf8(name), value, false});
}

// Looks a keyword up and marks it as known to the function. An empty handle means it was not
// given; an explicit None comes back as a handle to None. The entry stays, so a second call finds
// it again.
py::handle Keywords::Take(std::string_view name) {
    for (Entry& entry : mEntries) {
        if (entry.name == name) {
            entry.taken = true;
            return entry.value;
        }
    }
    return {};
}

bool Keywords::TakeFlag(std::string_view name, bool fallback) {
    py::handle value = Take(name);
    if (!value)
        return fallback;
    // Any object's truth value counts, so None gives false even where the fallback is true. A
    // negative result means that the object's __bool__ or __len__ raised.
    int truth = PyObject_IsTrue(value.ptr());
    if (truth < 0)
        throw py::error_already_set();
    return truth != 0;
}

// Call this after the last Take: whatever has not been asked for by then is reported as
// unexpected, starting with the first such keyword in the order given.
void Keywords::Finish() const {
    for (const Entry& entry : mEntries)
        if (!entry.taken)
            throw py::type_error(std::string(mFunction) + "() got an unexpected keyword argument '" +
                                 std::string(entry.name) + "'");
}

// An empty handle leaves that setting at its default. keywords.Take looks up an argument, while
// the plain Take unwraps a library result.
DisplaySettings ToSettings(Keywords& keywords, py::handle display, py::handle rate, py::handle fps) {
    DisplaySettings settings;
    if (display)
        settings.display = ToDisplay(keywords, "format", display);
    if (rate)
        settings.sampleRate = ToInt(keywords, "rate", rate);
    if (fps)
        settings.frameRate = ToFrameRate(fps);

    std::optional<double> tempo;
    // tempo=None counts as not given. The other numbers have no such exception: decimals=None is a
    // TypeError.
    if (py::handle given = keywords.Take("tempo"); given && !given.is_none())
        tempo = ToDouble(keywords, "tempo", given);
    // Texts are the library's to read; a pair (3, 4) and a whole number of ticks need no reading.
    py::handle meter = keywords.Take("meter");
    py::handle ticks = keywords.Take("ticks");
    const bool meterText = meter && PyUnicode_Check(meter.ptr());
    const bool ticksText = ticks && PyUnicode_Check(ticks.ptr());
    // Needs settings.display, set above, and replaces the whole meter, so the single fields can
    // only be set after it. "4/4" and "100" also stand in for values that are not text: with
    // meter=(3, 4) and ticks=960 they are read first, then overwritten with 3, 4 and 960.
    settings.meter =
        Take(ReadMeter(settings.display, tempo, meterText ? Utf8(meter) : "4/4", ticksText ? Utf8(ticks) : "100"));
    if (meter && !meterText)
        ReadMeterPair(keywords, meter, settings.meter);
    if (ticks && !ticksText)
        settings.meter.ticksPerBeat = ToInt(keywords, "ticks", ticks);
    if (py::handle offset = keywords.Take("offset_ms"))
        settings.meter.offsetMs = ToDouble(keywords, "offset_ms", offset);
    settings.duration = keywords.TakeFlag("duration", false);
    settings.wrap24Hours = keywords.TakeFlag("wrap_24h", false);
    if (py::handle decimals = keywords.Take("decimals"))
        settings.decimals = ToInt(keywords, "decimals", decimals);
    return settings;
}

// For functions that take format, rate and fps as keywords too. Neither form calls Finish, so the
// caller can still take keywords of its own before doing that.
DisplaySettings ToSettings(Keywords& keywords) {
    py::handle display = keywords.Take("format");
    py::handle rate = keywords.Take("rate");
    py::handle fps = keywords.Take("fps");
    return ToSettings(keywords, display, rate, fps);
}

} // namespace tavro::python
