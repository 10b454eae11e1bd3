#pragma once

// Many positions formatted, or many texts read, in one call: the library
// works with the GIL released, in chunks, so that other Python threads run
// meanwhile and memory beyond the answer stays bounded.

#include <pybind11/pybind11.h>

#include "Timecode/Display.h"

namespace tavro::python {

// A list of str for an iterable of int or a 1-D int64 buffer (numpy array, array.array('q')).
pybind11::list FormatMany(const timecode::DisplayFormat& format, pybind11::handle positions);

// A numpy int64 array for an iterable of str; ImportError when numpy is missing.
pybind11::object ParseMany(const timecode::DisplayFormat& format, pybind11::handle texts, timecode::Reading reading);

} // namespace tavro::python
