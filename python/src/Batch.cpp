// Positions are int64 throughout, as the library takes them. A chunk holds
// at most kChunk items: its texts go into one std::string that is reused,
// and Python objects are made only with the GIL held, between chunks. The
// chunk is small enough that the str objects it touches are still in the
// cache when they are read again, and large enough that the GIL changes
// hands a few dozen times per million items, not thousands.

#include "Batch.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Errors.h"
#include "Options.h"

namespace tavro::python {
namespace py = pybind11;
using timecode::DisplayFormat;
using timecode::Error;

namespace {

constexpr std::size_t kChunk = 1 << 14;
// How many str objects ahead of the one being read are fetched into the cache: a list's items
// are scattered, and waiting for each in turn costs more than reading it.
constexpr std::size_t kAhead = 32;

// An int64 buffer that can be read in place, or nothing.
class Int64View {
public:
    explicit Int64View(py::handle source) {
        if (!PyObject_CheckBuffer(source.ptr()))
            return;
        if (PyObject_GetBuffer(source.ptr(), &mView, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) {
            PyErr_Clear();
            return;
        }
        mHeld = true;
        std::string_view format = mView.format != nullptr ? mView.format : "B";
        if (!format.empty() && (format[0] == '<' || format[0] == '=' || format[0] == '@'))
            format.remove_prefix(1);
        mUsable = mView.ndim == 1 && mView.itemsize == 8 && (format == "q" || format == "l");
    }
    ~Int64View() {
        if (mHeld)
            PyBuffer_Release(&mView);
    }
    Int64View(const Int64View&) = delete;
    Int64View& operator=(const Int64View&) = delete;

    bool Usable() const { return mUsable; }
    std::span<const std::int64_t> Items() const {
        return {static_cast<const std::int64_t*>(mView.buf), static_cast<std::size_t>(mView.shape[0])};
    }

private:
    Py_buffer mView{};
    bool mHeld = false;
    bool mUsable = false;
};

// Python ints copied out, with Python's own errors for anything else.
std::vector<std::int64_t> CopyPositions(py::handle positions) {
    // A tuple, not the list itself: an item's __index__ could change a list while it is read.
    if (PyUnicode_Check(positions.ptr()) || PyBytes_Check(positions.ptr()))
        throw py::type_error(std::string("format_many() needs an iterable of int or a 1-D int64 array, not one ") +
                             Py_TYPE(positions.ptr())->tp_name);
    py::object items = py::reinterpret_steal<py::object>(PySequence_Tuple(positions.ptr()));
    if (!items)
        throw py::error_already_set();
    Py_ssize_t count = PyTuple_GET_SIZE(items.ptr());
    PyObject** item = &PyTuple_GET_ITEM(items.ptr(), 0);
    std::vector<std::int64_t> copied(static_cast<std::size_t>(count));
    for (Py_ssize_t i = 0; i < count; ++i) {
        if (PyLong_CheckExact(item[i])) {
            long long value = PyLong_AsLongLong(item[i]);
            if (value != -1 || !PyErr_Occurred()) {
                copied[static_cast<std::size_t>(i)] = value;
                continue;
            }
            PyErr_Clear();
        }
        // Anything else, and ints beyond 64 bits, with the item named in the error.
        std::string function = "format_many(): item " + std::to_string(i);
        copied[static_cast<std::size_t>(i)] = ToInt64(item[i], function.c_str());
    }
    return copied;
}

bool IsAscii(std::string_view text) {
    unsigned char any = 0;
    for (char c : text)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// The texts of one chunk into the list from `first` on. The displays write ASCII, which is copied
// straight into new str objects; anything else is decoded as UTF-8.
void MakeTexts(py::list& texts, std::size_t first, std::string_view buffer, const std::vector<std::size_t>& ends) {
    const bool ascii = IsAscii(buffer);
    std::size_t begin = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const auto length = static_cast<Py_ssize_t>(ends[i] - begin);
        PyObject* text;
        if (ascii) {
            text = PyUnicode_New(length, 127);
            if (text != nullptr)
                std::memcpy(PyUnicode_1BYTE_DATA(text), buffer.data() + begin, ends[i] - begin);
        } else {
            text = PyUnicode_DecodeUTF8(buffer.data() + begin, length, "strict");
        }
        if (text == nullptr)
            throw py::error_already_set();
        PyList_SET_ITEM(texts.ptr(), static_cast<Py_ssize_t>(first + i), text);
        begin = ends[i];
    }
}

py::list FormatPositions(const DisplayFormat& format, std::span<const std::int64_t> positions) {
    py::list texts(positions.size());
    std::string buffer;
    std::vector<std::size_t> ends;
    for (std::size_t first = 0; first < positions.size(); first += kChunk) {
        std::span<const std::int64_t> chunk = positions.subspan(first, std::min(kChunk, positions.size() - first));
        buffer.clear();
        ends.clear();
        std::optional<Error> failure;
        std::size_t failed = 0;
        {
            py::gil_scoped_release released;
            for (std::size_t i = 0; i < chunk.size(); ++i) {
                timecode::Status status = format.AppendTo(buffer, chunk[i]);
                if (!status) {
                    failure = status.error();
                    failed = first + i;
                    break;
                }
                ends.push_back(buffer.size());
            }
        }
        if (failure)
            Raise(*failure, failed);
        MakeTexts(texts, first, buffer, ends);
    }
    return texts;
}

// The UTF-8 of a str, which for ASCII text is the str's own storage.
std::string_view Utf8Of(PyObject* text) {
    if (PyUnicode_IS_COMPACT_ASCII(text))
        return {static_cast<const char*>(PyUnicode_DATA(text)), static_cast<std::size_t>(PyUnicode_GET_LENGTH(text))};
    Py_ssize_t length = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text, &length);
    if (data == nullptr)
        throw py::error_already_set();
    return {data, static_cast<std::size_t>(length)};
}

// The texts of one chunk with a reference held on each, so that they outlive the GIL's release
// whatever other threads do to the list they came from.
class HeldTexts {
public:
    HeldTexts() = default;
    ~HeldTexts() { Clear(); }
    HeldTexts(const HeldTexts&) = delete;
    HeldTexts& operator=(const HeldTexts&) = delete;

    // `first` is the index of items[0] in the whole batch, for the error naming a wrong item.
    // Nothing here runs Python code, so `items` stays valid throughout.
    void Hold(PyObject* const* items, std::size_t count, std::size_t first) {
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count)
                __builtin_prefetch(items[i + kAhead]);
            PyObject* text = items[i];
            if (!PyUnicode_Check(text))
                throw py::type_error("parse_many(): item " + std::to_string(first + i) + " is " +
                                     Py_TYPE(text)->tp_name + ", not str");
            mViews.push_back(Utf8Of(text));
            mTexts.push_back(text);
            Py_INCREF(text);
        }
    }
    std::span<const std::string_view> Views() const { return mViews; }

    // Letting a text go can run Python code (a str subclass's __del__), which can change the list.
    void Clear() {
        for (PyObject* text : mTexts)
            Py_DECREF(text);
        mTexts.clear();
        mViews.clear();
    }

private:
    std::vector<PyObject*> mTexts;
    std::vector<std::string_view> mViews;
};

py::array_t<std::int64_t> NewInt64Array(std::size_t count) {
    try {
        return py::array_t<std::int64_t>(static_cast<py::ssize_t>(count));
    } catch (py::error_already_set& missing) {
        if (!missing.matches(PyExc_ImportError))
            throw;
        py::raise_from(missing, PyExc_ImportError,
                       "parse_many() returns a numpy array and needs numpy "
                       "(Debian package python3-numpy)");
        throw py::error_already_set();
    }
}

} // namespace

py::list FormatMany(const DisplayFormat& format, py::handle positions) {
    Int64View view(positions);
    if (view.Usable())
        return FormatPositions(format, view.Items());
    std::vector<std::int64_t> copied = CopyPositions(positions);
    return FormatPositions(format, copied);
}

py::object ParseMany(const DisplayFormat& format, py::handle texts, timecode::Reading reading) {
    if (PyUnicode_Check(texts.ptr()) || PyBytes_Check(texts.ptr()))
        throw py::type_error(std::string("parse_many() needs an iterable of str, not one ") +
                             Py_TYPE(texts.ptr())->tp_name);
    // A list or tuple is read in place, a chunk at a time, and anything else is gathered into a
    // tuple first: copying a long list would touch every str object twice more.
    py::object items = PyList_CheckExact(texts.ptr()) || PyTuple_CheckExact(texts.ptr())
                           ? py::reinterpret_borrow<py::object>(texts)
                           : py::reinterpret_steal<py::object>(PySequence_Tuple(texts.ptr()));
    if (!items)
        throw py::error_already_set();
    const std::size_t count = static_cast<std::size_t>(PySequence_Fast_GET_SIZE(items.ptr()));
    py::array_t<std::int64_t> positions = NewInt64Array(count);
    std::int64_t* out = positions.mutable_data();

    HeldTexts chunk;
    for (std::size_t first = 0; first < count; first += kChunk) {
        chunk.Clear();
        // Other threads run while a chunk is read and may change the list; its size must still hold.
        if (static_cast<std::size_t>(PySequence_Fast_GET_SIZE(items.ptr())) != count) {
            PyErr_SetString(PyExc_RuntimeError, "parse_many(): the list of texts changed size during the call");
            throw py::error_already_set();
        }
        chunk.Hold(PySequence_Fast_ITEMS(items.ptr()) + first, std::min(kChunk, count - first), first);
        std::optional<Error> failure;
        std::size_t failed = 0;
        {
            py::gil_scoped_release released;
            std::span<const std::string_view> views = chunk.Views();
            for (std::size_t i = 0; i < views.size(); ++i) {
                timecode::Result<std::int64_t> position = format.Parse(views[i], reading);
                if (!position) {
                    failure = position.error();
                    failed = first + i;
                    break;
                }
                out[first + i] = *position;
            }
        }
        if (failure)
            Raise(*failure, failed);
    }
    return positions;
}

} // namespace tavro::python
