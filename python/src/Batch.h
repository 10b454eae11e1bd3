#pragma once

// Many positions to texts and many texts to positions in one call.

#include "Ref.h"
#include "Timecode/Display.h"

namespace tavro::python {

// tavro.format_many: `positions` an iterable of int or a 1-D int64 buffer; `output` "list" (null
// too) for a list of str, "array" for a numpy array of fixed-width bytes.
PyObject* FormatMany(const timecode::DisplayFormat& format, PyObject* positions, PyObject* output);

// tavro.parse_many: `texts` an iterable of str or a 1-D array of fixed-width bytes; a numpy int64 array.
PyObject* ParseMany(const timecode::DisplayFormat& format, PyObject* texts, timecode::Reading reading);

} // namespace tavro::python
