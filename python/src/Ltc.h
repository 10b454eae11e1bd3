#pragma once

// tavro.ltc_write, tavro.ltc_read and what ltc_read finds.

#include "Ref.h"

namespace tavro::python {

extern PyMethodDef kLtcFunctions[];

bool AddLtc(PyObject* module);

} // namespace tavro::python
