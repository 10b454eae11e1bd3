#pragma once

// Memory shared with other Python objects: the buffer protocol, and numpy
// arrays made through numpy's own functions (so that numpy is needed only by
// the calls that make arrays).

#include <cstddef>
#include <string>
#include <string_view>

#include "Ref.h"

namespace tavro::python {

class Buffer {
public:
    // The buffer of `source` as asked by `flags`, or none (no error set) when it has none of that kind.
    Buffer(PyObject* source, int flags);
    ~Buffer() {
        if (mHeld)
            PyBuffer_Release(&mView);
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    bool Held() const { return mHeld; }
    const Py_buffer& View() const { return mView; }
    // The item format without its byte-order mark: "q", "11s".
    std::string_view Format() const;
    // Items of a one-dimensional buffer (0 for any other).
    std::size_t Count() const { return mView.ndim == 1 ? static_cast<std::size_t>(mView.shape[0]) : 0; }
    // Item `index` of a one-dimensional buffer taken with PyBUF_STRIDES.
    char* Item(std::size_t index) const {
        return static_cast<char*>(mView.buf) + static_cast<Py_ssize_t>(index) * mView.strides[0];
    }

private:
    Py_buffer mView{};
    bool mHeld = false;
};

// The numpy module (a borrowed reference, held for the life of the process), or null with ImportError
// naming the Debian package when numpy is missing, `caller` the function that needs it.
PyObject* Numpy(const char* caller);

// numpy.<function>(count, dtype) ("empty", "zeros"), with its writable memory in `data`.
Ref NumpyArray(const char* function, std::size_t count, const std::string& dtype, const char* caller, void*& data);

} // namespace tavro::python
