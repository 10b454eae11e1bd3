#pragma once

// tavro.FrameRate and tavro.Timecode.

#include "Ref.h"

namespace tavro::python {

// Adds both types to the module; false with the Python error set on failure.
bool AddValues(PyObject* module);

} // namespace tavro::python
