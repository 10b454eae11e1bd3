// Batches of positions (int64) and texts. Two kinds of input and output:
//
// - Python objects (a list of str, any iterable of int): making and reading
//   str objects needs the GIL, so these hold it, and let it go only for a
//   moment now and then (WithGil). Letting it go for each chunk's work made a
//   batch wait a switch interval to get it back, chunk after chunk, beside one
//   busy Python thread.
// - Memory the library reads and writes alone (an int64 buffer in, a numpy
//   array of fixed-width bytes out, or the other way round): the GIL is let
//   go for the whole work (WithoutGil), so that threads format and read in
//   parallel.
//
// Ctrl-C stops either kind within kGilInterval or so. A batch stops at the
// first item the library refuses: a TimecodeError with .index.

#include "Batch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Arguments.h"
#include "Buffers.h"
#include "Errors.h"
#include "Gil.h"

namespace tavro::python {
using timecode::DisplayFormat;
using timecode::Error;
using timecode::Reading;

namespace {

// A 1-D buffer of int64 (numpy int64 arrays, strided too; array.array("q")).
bool IsInt64Buffer(const Buffer& buffer) {
    return buffer.Held() && buffer.View().ndim == 1 && buffer.View().itemsize == 8 &&
           (buffer.Format() == "q" || buffer.Format() == "l");
}

// A 1-D buffer of fixed-width bytes (numpy arrays of dtype S<n>).
bool IsBytesBuffer(const Buffer& buffer) {
    return buffer.Held() && buffer.View().ndim == 1 && !buffer.Format().empty() && buffer.Format().back() == 's';
}

// ---- positions

// Positions as int64, read in place from an int64 buffer or copied from Python ints.
class Positions {
public:
    Positions(PyObject* source, const char* function) : mBuffer(source, PyBUF_STRIDES | PyBUF_FORMAT) {
        if (IsInt64Buffer(mBuffer)) {
            mInPlace = true;
            mCount = mBuffer.Count();
            mUsable = true;
            return;
        }
        if (PyUnicode_Check(source) || PyBytes_Check(source)) {
            PyErr_Format(PyExc_TypeError, "%s() needs an iterable of int or a 1-D int64 array, not %s", function,
                         Py_TYPE(source)->tp_name);
            return;
        }
        // A tuple, not the list itself: an item's __index__ could change a list while it is read.
        Ref items(PySequence_Tuple(source));
        if (!items)
            return;
        mCount = static_cast<std::size_t>(PyTuple_GET_SIZE(items.get()));
        mCopied.resize(mCount);
        for (std::size_t i = 0; i < mCount; ++i) {
            const std::optional<std::int64_t> position =
                ToInt64(PyTuple_GET_ITEM(items.get(), i), {function, "positions", i}, Count::kSamples);
            if (!position)
                return;
            mCopied[i] = *position;
        }
        mUsable = true;
    }

    // False with the Python error set when the source was refused.
    bool Usable() const { return mUsable; }
    std::size_t size() const { return mCount; }
    std::int64_t operator[](std::size_t index) const {
        if (mInPlace)
            return *reinterpret_cast<const std::int64_t*>(mBuffer.Item(index));
        return mCopied[index];
    }

private:
    Buffer mBuffer;
    bool mInPlace = false;
    std::vector<std::int64_t> mCopied;
    std::size_t mCount = 0;
    bool mUsable = false;
};

// ---- format_many

PyObject* FormatToList(const DisplayFormat& format, const Positions& positions) {
    Ref list(PyList_New(static_cast<Py_ssize_t>(positions.size())));
    if (!list)
        return nullptr;
    std::string text;
    WithGil held;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (!held.Continue())
            return nullptr;
        text.clear();
        if (timecode::Status status = format.AppendTo(text, positions[i]); !status)
            return Raise(status.error(), i);
        PyObject* item = NewText(text);
        if (item == nullptr)
            return nullptr;
        PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
    }
    return list.release();
}

// The texts go straight into the array, whose item size is the widest text's: first the first text's
// width, and when a text is wider, a wider array, into which the texts written so far move.
PyObject* FormatToArray(const DisplayFormat& format, const Positions& positions) {
    std::string text;
    if (positions.size() > 0)
        if (timecode::Status status = format.AppendTo(text, positions[0]); !status)
            return Raise(status.error(), 0);
    std::size_t width = std::max<std::size_t>(text.size(), 1);
    Ref array;
    char* items = nullptr;
    std::size_t itemWidth = 0; // of array
    std::size_t done = 0;
    for (;;) {
        void* data = nullptr;
        Ref wider = NumpyArray("zeros", positions.size(), "S" + std::to_string(width), "format_many", data);
        if (!wider)
            return nullptr;
        std::optional<Error> failure;
        {
            WithoutGil released;
            // numpy.zeros: the padding after each text is already there.
            for (std::size_t i = 0; i < done; ++i)
                std::memcpy(static_cast<char*>(data) + i * width, items + i * itemWidth, itemWidth);
            items = static_cast<char*>(data);
            itemWidth = width;
            for (; done < positions.size(); ++done) {
                if (!released.Continue())
                    return nullptr;
                text.clear();
                if (timecode::Status status = format.AppendTo(text, positions[done]); !status) {
                    failure = status.error();
                    break;
                }
                if (text.size() > width)
                    break;
                std::memcpy(items + done * width, text.data(), text.size());
            }
        }
        array = std::move(wider);
        if (failure)
            return Raise(*failure, done);
        if (done == positions.size())
            return array.release();
        width = text.size();
    }
}

// ---- parse_many

PyObject* NewPositions(std::size_t count, std::int64_t*& out) {
    void* data = nullptr;
    Ref array = NumpyArray("empty", count, "int64", "parse_many", data);
    out = static_cast<std::int64_t*>(data);
    return array.release();
}

PyObject* ParseBytes(const DisplayFormat& format, const Buffer& texts, Reading reading) {
    const std::size_t count = texts.Count();
    std::int64_t* out = nullptr;
    Ref positions(NewPositions(count, out));
    if (!positions)
        return nullptr;
    const std::size_t width = static_cast<std::size_t>(texts.View().itemsize);
    std::optional<Error> failure;
    std::size_t failed = 0;
    {
        WithoutGil released;
        for (std::size_t i = 0; i < count; ++i) {
            if (!released.Continue())
                return nullptr;
            // numpy pads a shorter text with NUL bytes, and reads it back without them.
            std::string_view text(texts.Item(i), width);
            text = text.substr(0, text.find_last_not_of('\0') + 1);
            timecode::Result<std::int64_t> position = format.Parse(text, reading);
            if (!position) {
                failure = position.error();
                failed = i;
                break;
            }
            out[i] = *position;
        }
    }
    if (failure)
        return Raise(*failure, failed);
    return positions.release();
}

PyObject* ParseObjects(const DisplayFormat& format, PyObject* texts, Reading reading) {
    if (PyUnicode_Check(texts) || PyBytes_Check(texts)) {
        PyErr_Format(PyExc_TypeError, "parse_many() needs an iterable of str, not %s", Py_TYPE(texts)->tp_name);
        return nullptr;
    }
    // A list or tuple is read in place; anything else is gathered into a tuple first.
    Ref items =
        PyList_CheckExact(texts) || PyTuple_CheckExact(texts) ? Ref::Borrow(texts) : Ref(PySequence_Tuple(texts));
    if (!items)
        return nullptr;
    const std::size_t count = static_cast<std::size_t>(PySequence_Fast_GET_SIZE(items.get()));
    std::int64_t* out = nullptr;
    Ref positions(NewPositions(count, out));
    if (!positions)
        return nullptr;
    WithGil held;
    for (std::size_t i = 0; i < count; ++i) {
        if (!held.Continue())
            return nullptr;
        // A signal handler or another thread may have changed the list while the GIL was let go;
        // nothing else runs Python code here.
        if (static_cast<std::size_t>(PySequence_Fast_GET_SIZE(items.get())) != count) {
            PyErr_SetString(PyExc_RuntimeError, "parse_many(): the list of texts changed size during the call");
            return nullptr;
        }
        PyObject* item = PySequence_Fast_ITEMS(items.get())[i];
        const std::optional<std::string_view> text = ToText(item, {"parse_many", "texts", i});
        if (!text)
            return nullptr;
        timecode::Result<std::int64_t> position = format.Parse(*text, reading);
        if (!position)
            return Raise(position.error(), i);
        out[i] = *position;
    }
    return positions.release();
}

} // namespace

PyObject* FormatMany(const DisplayFormat& format, PyObject* positions, PyObject* output) {
    bool array = false;
    if (output != nullptr && output != Py_None) {
        const std::optional<std::string_view> kind = ToText(output, {"format_many", "output"});
        if (!kind)
            return nullptr;
        if (*kind != "list" && *kind != "array") {
            PyErr_Format(PyExc_ValueError, "format_many() argument 'output' must be 'list' or 'array', not %R", output);
            return nullptr;
        }
        array = *kind == "array";
    }
    const Positions items(positions, "format_many");
    if (!items.Usable())
        return nullptr;
    return array ? FormatToArray(format, items) : FormatToList(format, items);
}

PyObject* ParseMany(const DisplayFormat& format, PyObject* texts, Reading reading) {
    const Buffer bytes(texts, PyBUF_STRIDES | PyBUF_FORMAT);
    if (IsBytesBuffer(bytes))
        return ParseBytes(format, bytes, reading);
    return ParseObjects(format, texts, reading);
}

} // namespace tavro::python
