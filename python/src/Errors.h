#pragma once

// The one way a failure of the timecode library reaches Python: as
// tavro.TimecodeError, a ValueError carrying the library's code (a
// tavro.ErrorCode), its message and the refused text.

#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>
#include <utility>

#include "Timecode/Result.h"

namespace tavro::python {

// Creates tavro.ErrorCode and tavro.TimecodeError in the module.
void RegisterErrors(pybind11::module_& module);

// Raises the TimecodeError of an Error. `index` names the item of a batch that failed.
[[noreturn]] void Raise(const timecode::Error& error, std::optional<std::size_t> index = std::nullopt);

// The value of a Result, or its Error raised.
template <class T>
T Take(timecode::Result<T>&& result) {
    if (!result)
        Raise(result.error());
    return std::move(result).value();
}

inline void Check(const timecode::Status& status) {
    if (!status)
        Raise(status.error());
}

} // namespace tavro::python
