#pragma once

// The one way a refusal of the timecode library reaches Python: as
// tavro.TimecodeError, a ValueError carrying the library's code (a
// tavro.ErrorCode), its message and the refused text; or, for a file that a
// system call could not open or write, the OSError subclass that open()
// raises for the same errno.

#include <cstddef>
#include <optional>
#include <string>

#include "Ref.h"
#include "Timecode/Result.h"

namespace tavro::python {

// Adds tavro.ErrorCode and tavro.TimecodeError to the module.
bool AddErrors(PyObject* module);

// Sets the Python error of an Error: a TimecodeError, or for a failed system call the OSError subclass
// of its errno. `index` names the item of a batch that failed.
Failed Raise(const timecode::Error& error, std::optional<std::size_t> index = std::nullopt);

// A refusal that the binding finds itself, of a Python value the library never sees (an int beyond the
// 32 bits of a setting): the same TimecodeError, with the binding's message.
Failed Raise(timecode::ErrorCode code, std::string message, std::string text);

} // namespace tavro::python
