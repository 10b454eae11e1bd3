#pragma once

// The arguments of a call as the interpreter passes them to a
// METH_FASTCALL | METH_KEYWORDS function (a vector of positional values and
// the values of the keywords named in a tuple), and Python values as the
// C++ types that the library takes.
//
// A wrong type is Python's own TypeError, naming the function and the
// argument as Python does ("format() argument 'rate' must be int, not str");
// a value of the right type that the library refuses is a TimecodeError.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "Ref.h"
#include "Timecode/Result.h"

namespace tavro::python {

// The parameters of one function, Python-style: `positional` names may be given by position or by
// keyword, the first `required` of them must be given; `keywords` are keyword-only.
class Signature {
public:
    Signature(const char* function, std::initializer_list<const char*> positional, std::size_t required,
              std::initializer_list<const char*> keywords = {});
    // The same, with more keyword-only names after `keywords` (a shared set such as the display settings).
    Signature(const char* function, std::initializer_list<const char*> positional, std::size_t required,
              std::initializer_list<const char*> keywords, std::initializer_list<const char*> more);

    // One borrowed value per name, in the order of the names (positional first), null where the call
    // gave none. False with TypeError set for a call that does not fit, as Python words it.
    bool Unpack(PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames, PyObject** values) const;

    std::size_t size() const { return mNames.size(); }
    // "format": the name in messages.
    const char* Function() const { return mFunction; }
    const char* Name(std::size_t index) const { return mSpelled[index]; }

private:
    Py_ssize_t Find(PyObject* name) const;

    const char* mFunction;
    std::size_t mPositional;
    std::size_t mRequired;
    std::vector<const char*> mSpelled;
    // Interned, so that the names a call passes (interned by the compiler) are found by identity. Held for
    // the life of the process: a Signature is a function's static, destroyed after the interpreter.
    std::vector<PyObject*> mNames;
};

// Where an argument came from, for messages: "format() argument 'rate'", or for an item of a batch
// "format_many() argument 'positions' item 3" (a TimecodeError then has .index 3).
struct Argument {
    const char* function;
    const char* name;
    std::optional<std::size_t> item = std::nullopt;
};

// A str as UTF-8 (valid as long as the str lives), or nullopt with TypeError set.
std::optional<std::string_view> ToText(PyObject* value, Argument argument);
// The UTF-8 of a str known to be one; nullopt with an error set when it cannot be encoded (a lone
// surrogate).
std::optional<std::string_view> Utf8(PyObject* text);

// A new str of the library's UTF-8 text.
PyObject* NewText(std::string_view text);

// Whether a value is an integer as positions and counts take them: an int or anything with __index__
// (numpy integers), but not a bool, which is a flag given where a number belongs.
bool IsInteger(PyObject* value);

// What a 64-bit integer counts, so that one beyond 64 bits is refused with the library's own words.
enum class Count { kSamples, kFrames };

// A position or count of 64 bits. TypeError for a value that is not an integer, TimecodeError
// (OUT_OF_RANGE) for one beyond 64 bits.
std::optional<std::int64_t> ToInt64(PyObject* value, Argument argument, Count count);

// A whole-number setting of 32 bits (a sample rate, decimals, a channel). TypeError for a value that is
// not an integer, TimecodeError with `code` for one beyond 32 bits.
std::optional<int> ToInt(PyObject* value, Argument argument, timecode::ErrorCode code);

// A number (int or float). TypeError for anything else.
std::optional<double> ToDouble(PyObject* value, Argument argument);

// Any object's truth, as Python's `if` takes it.
std::optional<bool> ToFlag(PyObject* value);

// TypeError "<function>() argument '<name>' must be <expected>, not <type>".
Failed WrongType(Argument argument, const char* expected, PyObject* value);

} // namespace tavro::python
