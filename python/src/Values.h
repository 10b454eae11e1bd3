#pragma once

#include <pybind11/pybind11.h>

namespace tavro::python {

// tavro.FrameRate and tavro.Timecode.
void RegisterValues(pybind11::module_& module);

} // namespace tavro::python
