#pragma once

#include <pybind11/pybind11.h>

namespace tavro::python {

// tavro.ltc_write, tavro.ltc_read and the classes of what ltc_read gives:
// LtcRecording, LtcFrame and LtcRun.
void RegisterLtc(pybind11::module_& module);

} // namespace tavro::python
