#pragma once

// tavro.format, tavro.parse, tavro.convert and tavro.DisplayFormat.

#include "Ref.h"

namespace tavro::python {

extern PyMethodDef kFormatFunctions[];

bool AddDisplayFormat(PyObject* module);

} // namespace tavro::python
