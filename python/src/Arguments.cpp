// Positions and counts are int64 as the library takes them; settings that
// the library holds in an int (sample rates, decimals, meters) are 32 bits.
// A Python int beyond either is refused, never cut: the library reads the
// number's text for a 64-bit one, so that its message is the library's own.

#include "Arguments.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "Errors.h"
#include "Timecode/Display.h"
#include "Timecode/Timecode.h"

namespace tavro::python {

namespace {

// Turns the arguments of a Python call into C++ values and leaves a Python exception set when one
// does not fit. Signature::Unpack sorts positional and keyword arguments into one array of slots,
// and the To... converters then check and convert single values. Failure travels as false or an
// empty optional with the exception already set, so a caller must return at once. Integers that
// are too large pass through their decimal text, so the library can word the refusal.
Failed CallError(const char* function, const std::string& what) {
    PyErr_Format(PyExc_TypeError, "%s() %s", function, what.c_str());
    return {};
}

// The library's refusal of an integer beyond 64 bits: it reads the number's digits as it reads a
// count given as text.
Failed OutOfRange(PyObject* integer, Count count, std::optional<std::size_t> item) {
    Ref digits(PyObject_Str(integer));
    // Making the text can fail too, and that exception is then the one reported.
    if (!digits)
        return {};
    const std::optional<std::string_view> text = Utf8(digits.get());
    if (!text)
        return {};
    // The text is parsed only for the error it produces. Frame counts and other counts go to
    // different readers, so each gets the message of its own kind.
    if (count == Count::kFrames) {
        if (timecode::Result<timecode::Timecode> read = timecode::Timecode::Parse(*text, timecode::FrameRate()); !read)
            return Raise(read.error(), item);
    } else {
        timecode::DisplaySettings samples;
        samples.display = timecode::Display::kSamples;
        if (timecode::Result<std::int64_t> read = timecode::Parse(*text, samples); !read)
            return Raise(read.error(), item);
    }
    // Reached when the reader accepts the digits after all; it makes sure that an exception is set
    // in every case.
    return Raise(
        {timecode::ErrorCode::kOutOfRange, std::string(*text) + " is beyond the range of 64 bits", std::string(*text)},
        item);
}

} // namespace

Signature::Signature(const char* function, std::initializer_list<const char*> positional, std::size_t required,
                     std::initializer_list<const char*> keywords)
        : Signature(function, positional, required, keywords, {}) {}

// The order of the lists fixes the slot numbers: positional names first, then the keyword-only
// ones. The function name is kept as a pointer and must outlive the Signature.
Signature::Signature(const char* function, std::initializer_list<const char*> positional, std::size_t required,
                     std::initializer_list<const char*> keywords, std::initializer_list<const char*> more)
        : mFunction(function), mPositional(positional.size()), mRequired(required) {
    for (auto names : {positional, keywords, more})
        for (const char* name : names) {
            mSpelled.push_back(name);
            // Interning makes equal names the same object, which the first pass of Find relies on.
            mNames.push_back(PyUnicode_InternFromString(name));
        }
}

// Compares pointers first, which is enough for interned names, and compares characters only when
// no pointer matches.
Py_ssize_t Signature::Find(PyObject* name) const {
    for (std::size_t i = 0; i < mNames.size(); ++i)
        if (mNames[i] == name)
            return static_cast<Py_ssize_t>(i);
    // Names built at run time (f(**options) with computed keys) need not be interned.
    for (std::size_t i = 0; i < mNames.size(); ++i)
        if (PyUnicode_Compare(mNames[i], name) == 0)
            return static_cast<Py_ssize_t>(i);
    return -1;
}

// Expects the vectorcall layout: count positional values, then the keyword values in the order of
// keywordNames. The values array needs a slot for each declared name and receives borrowed
// references. count must be the plain number, without the vectorcall offset flag.
bool Signature::Unpack(PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames, PyObject** values) const {
    const std::size_t given = static_cast<std::size_t>(count);
    if (given > mPositional) {
        CallError(mFunction, "takes at most " + std::to_string(mPositional) + " positional argument" +
                                 (mPositional == 1 ? "" : "s") + " (" + std::to_string(given) + " given)");
        return false;
    }
    // Every slot is written, since a null marks an argument as not given for the checks below and
    // for the caller.
    for (std::size_t i = 0; i < mNames.size(); ++i)
        values[i] = i < given ? arguments[i] : nullptr;
    const Py_ssize_t keywords = keywordNames != nullptr ? PyTuple_GET_SIZE(keywordNames) : 0;
    for (Py_ssize_t k = 0; k < keywords; ++k) {
        PyObject* name = PyTuple_GET_ITEM(keywordNames, k);
        const Py_ssize_t index = Find(name);
        if (index < 0) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", mFunction, name);
            return false;
        }
        // Catches a keyword that repeats a positional argument: with one positional value, slot 0
        // is filled, so naming the first parameter again ends here.
        if (values[index] != nullptr) {
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%U'", mFunction, name);
            return false;
        }
        values[index] = arguments[count + k];
    }
    // Required parameters are the first mRequired slots, whether they were filled by position or
    // by name.
    for (std::size_t i = 0; i < mRequired; ++i)
        if (values[i] == nullptr) {
            CallError(mFunction, "missing required argument '" + std::string(mSpelled[i]) + "' (pos " +
                                     std::to_string(i + 1) + ")");
            return false;
        }
    return true;
}

Failed WrongType(Argument argument, const char* expected, PyObject* value) {
    if (argument.item)
        PyErr_Format(PyExc_TypeError, "%s() argument '%s' item %zu must be %s, not %s", argument.function,
                     argument.name, *argument.item, expected, Py_TYPE(value)->tp_name);
    else
        PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be %s, not %s", argument.function, argument.name,
                     expected, Py_TYPE(value)->tp_name);
    return {};
}

// The view points into a buffer owned by the str object, so that object must outlive it. Text with
// lone surrogates has no UTF-8 form and fails with an exception.
std::optional<std::string_view> Utf8(PyObject* text) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text, &size);
    if (data == nullptr)
        return std::nullopt;
    return std::string_view(data, static_cast<std::size_t>(size));
}

std::optional<std::string_view> ToText(PyObject* value, Argument argument) {
    if (!PyUnicode_Check(value))
        return WrongType(argument, "str", value);
    return Utf8(value);
}

PyObject* NewText(std::string_view text) {
    // The displays write ASCII: copied into place, without decoding.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), nullptr);
    // A maximum character of 127 gives the compact ASCII form, whose one-byte storage can be
    // filled directly. The caller owns the new reference.
    PyObject* ascii = PyUnicode_New(static_cast<Py_ssize_t>(text.size()), 127);
    if (ascii != nullptr)
        std::memcpy(PyUnicode_1BYTE_DATA(ascii), text.data(), text.size());
    return ascii;
}

// Accepts whatever offers __index__, such as integer types of other packages. bool is a subclass
// of int and has to be excluded by name.
bool IsInteger(PyObject* value) { return PyLong_CheckExact(value) || (PyIndex_Check(value) && !PyBool_Check(value)); }

std::optional<std::int64_t> ToInt64(PyObject* value, Argument argument, Count count) {
    if (!IsInteger(value))
        return WrongType(argument, "int", value);
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
    // Overflow is reported through this flag without an exception, so one must be raised here.
    if (overflow != 0) {
        // Converts to a real int first, so the text holds its digits and not whatever the object's
        // own str() gives.
        Ref integer(PyNumber_Index(value));
        if (integer)
            OutOfRange(integer.get(), count, argument.item);
        return std::nullopt;
    }
    // -1 is both a valid value and the error mark; only a pending exception tells them apart.
    if (number == -1 && PyErr_Occurred())
        return std::nullopt;
    return number;
}

std::optional<int> ToInt(PyObject* value, Argument argument, timecode::ErrorCode code) {
    const std::optional<std::int64_t> number = ToInt64(value, argument, Count::kSamples);
    if (!number) {
        // A wrong type keeps its TypeError. Another refusal is cleared, because PyObject_Str must
        // not run with an exception set, and replaced by one that names the setting. A value such
        // as 3000000000 fits 64 bits and arrives below with no exception pending.
        if (PyErr_ExceptionMatches(PyExc_TypeError))
            return std::nullopt;
        PyErr_Clear();
    } else if (*number >= INT_MIN && *number <= INT_MAX) {
        return static_cast<int>(*number);
    }
    Ref digits(PyObject_Str(value));
    const std::optional<std::string_view> text = digits ? Utf8(digits.get()) : std::nullopt;
    if (!text)
        return std::nullopt;
    Raise(code,
          std::string(argument.name) + "=" + std::string(*text) + " is beyond the range of this setting (32 bits)",
          std::string(*text));
    return std::nullopt;
}

std::optional<double> ToDouble(PyObject* value, Argument argument) {
    if (!PyFloat_Check(value) && !IsInteger(value))
        return WrongType(argument, "a number", value);
    const double number = PyFloat_AsDouble(value);
    if (number == -1.0 && PyErr_Occurred()) {
        // An int beyond a double's range is infinite as a setting, for the library to refuse in its words.
        if (!PyErr_ExceptionMatches(PyExc_OverflowError))
            return std::nullopt;
        // The sign is still needed, so the int is compared with 0: 10**400 becomes infinity and
        // -10**400 minus infinity. A failed comparison, or no zero object, counts as an error.
        PyErr_Clear();
        Ref zero(PyLong_FromLong(0));
        const int negative = zero ? PyObject_RichCompareBool(value, zero.get(), Py_LT) : -1;
        if (negative < 0)
            return std::nullopt;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return number;
}

std::optional<bool> ToFlag(PyObject* value) {
    // Any object has a truth value in Python, so no type is refused, but its __bool__ or __len__
    // may raise, which gives a negative result.
    const int truth = PyObject_IsTrue(value);
    if (truth < 0)
        return std::nullopt;
    return truth != 0;
}

} // namespace tavro::python
