// The references of bench/python-compare that Python cannot make itself:
// the C++ batches of the work that tavro.format_many and tavro.parse_many
// do, timed here so that only the library's loop is counted, in the
// thread's CPU time as the script's times are.
//
// Each batch makes its answer inside the time and frees it outside, as the
// Python calls do. The one-buffer batch is the exception on purpose: its
// memory is in place before the clock starts, so that it is the library's
// loop alone, whatever glibc kept from earlier runs.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <time.h>

#include "Timecode/Display.h"

using namespace tavro::timecode;

namespace {

DisplayFormat DropFrame() {
    DisplaySettings settings;
    settings.display = Display::kSmpteDropFrame;
    settings.frameRate = *FrameRate::Parse("29.97df");
    return *DisplayFormat::Make(settings);
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The positions of an int64 array, held for the call.
class Positions {
public:
    explicit Positions(PyObject* array) : mHeld(PyObject_GetBuffer(array, &mView, PyBUF_C_CONTIGUOUS) == 0) {}
    ~Positions() {
        if (mHeld)
            PyBuffer_Release(&mView);
    }
    Positions(const Positions&) = delete;
    Positions& operator=(const Positions&) = delete;
    bool Held() const { return mHeld && mView.itemsize == 8; }
    std::span<const std::int64_t> Items() const {
        return {static_cast<const std::int64_t*>(mView.buf), static_cast<std::size_t>(mView.len / 8)};
    }

private:
    Py_buffer mView{};
    bool mHeld;
};

PyObject* Failed(const char* what) {
    PyErr_SetString(PyExc_RuntimeError, what);
    return nullptr;
}

// Each text into one buffer and its end recorded, as format_many(output="array") does before it
// copies the texts into the array.
bool AppendEach(const DisplayFormat& format, std::span<const std::int64_t> positions, std::string& buffer,
                std::vector<std::size_t>& ends) {
    for (const std::int64_t position : positions) {
        if (!format.AppendTo(buffer, position))
            return false;
        ends.push_back(buffer.size());
    }
    return true;
}

// The one-buffer batch alone, its memory in place before the clock starts.
PyObject* FormatBatch(PyObject*, PyObject* array) {
    const Positions positions(array);
    if (!positions.Held())
        return Failed("format_batch needs an int64 array");
    const DisplayFormat format = DropFrame();
    std::string buffer(positions.Items().size() * 16, '\0');
    buffer.clear();
    std::vector<std::size_t> ends(positions.Items().size());
    ends.clear();
    const double start = ThreadSeconds();
    if (!AppendEach(format, positions.Items(), buffer, ends))
        return Failed("format failed");
    return PyFloat_FromDouble(ThreadSeconds() - start);
}

// The one-buffer batch with the GIL released, so that Python threads run it side by side: how well the
// library's loop alone scales over cores on this machine now, beside which format_many's scaling is read.
PyObject* FormatBatchReleased(PyObject*, PyObject* array) {
    const Positions positions(array);
    if (!positions.Held())
        return Failed("format_batch_released needs an int64 array");
    const DisplayFormat format = DropFrame();
    bool done = false;
    Py_BEGIN_ALLOW_THREADS;
    std::string buffer;
    std::vector<std::size_t> ends;
    done = AppendEach(format, positions.Items(), buffer, ends);
    Py_END_ALLOW_THREADS;
    if (!done)
        return Failed("format failed");
    Py_RETURN_NONE;
}

// One std::string per position, the C++ form of a list of texts.
PyObject* FormatBatchStrings(PyObject*, PyObject* array) {
    const Positions positions(array);
    if (!positions.Held())
        return Failed("format_batch_strings needs an int64 array");
    const DisplayFormat format = DropFrame();
    double seconds = 0;
    {
        const double start = ThreadSeconds();
        std::vector<std::string> texts(positions.Items().size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            Result<std::string> text = format.Format(positions.Items()[i]);
            if (!text)
                return Failed("format failed");
            texts[i] = std::move(text).value();
        }
        seconds = ThreadSeconds() - start;
    }
    return PyFloat_FromDouble(seconds);
}

// The one-buffer batch followed by a list of new str objects made from it: the least that
// format_many can do for a list, with no check of the texts and no signal handlers run.
PyObject* FormatBatchTexts(PyObject*, PyObject* array) {
    const Positions positions(array);
    if (!positions.Held())
        return Failed("format_batch_texts needs an int64 array");
    const DisplayFormat format = DropFrame();
    std::string buffer(positions.Items().size() * 16, '\0');
    buffer.clear();
    std::vector<std::size_t> ends(positions.Items().size());
    ends.clear();
    const double start = ThreadSeconds();
    if (!AppendEach(format, positions.Items(), buffer, ends))
        return Failed("format failed");
    PyObject* texts = PyList_New(static_cast<Py_ssize_t>(ends.size()));
    if (texts == nullptr)
        return nullptr;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        PyObject* text = PyUnicode_New(static_cast<Py_ssize_t>(ends[i] - begin), 127);
        if (text == nullptr) {
            Py_DECREF(texts);
            return nullptr;
        }
        std::memcpy(PyUnicode_1BYTE_DATA(text), buffer.data() + begin, ends[i] - begin);
        PyList_SET_ITEM(texts, static_cast<Py_ssize_t>(i), text);
        begin = ends[i];
    }
    const double seconds = ThreadSeconds() - start;
    Py_DECREF(texts);
    return PyFloat_FromDouble(seconds);
}

PyObject* ParseBatch(PyObject*, PyObject* list) {
    if (!PyList_Check(list))
        return Failed("parse_batch needs a list of str");
    const DisplayFormat format = DropFrame();
    std::vector<std::string> copies;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(list); ++i) {
        Py_ssize_t size = 0;
        const char* text = PyUnicode_AsUTF8AndSize(PyList_GET_ITEM(list, i), &size);
        if (text == nullptr)
            return nullptr;
        copies.emplace_back(text, static_cast<std::size_t>(size));
    }
    double seconds = 0;
    {
        const double start = ThreadSeconds();
        std::vector<std::int64_t> positions(copies.size());
        for (std::size_t i = 0; i < copies.size(); ++i) {
            Result<std::int64_t> position = format.Parse(copies[i]);
            if (!position)
                return Failed("parse failed");
            positions[i] = *position;
        }
        seconds = ThreadSeconds() - start;
    }
    return PyFloat_FromDouble(seconds);
}

PyMethodDef kFunctions[] = {
    {"format_batch", FormatBatch, METH_O, nullptr},
    {"format_batch_released", FormatBatchReleased, METH_O, nullptr},
    {"format_batch_strings", FormatBatchStrings, METH_O, nullptr},
    {"format_batch_texts", FormatBatchTexts, METH_O, nullptr},
    {"parse_batch", ParseBatch, METH_O, nullptr},
    {},
};

PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT, "tavro_bench_floor", nullptr, -1, kFunctions, nullptr, nullptr, nullptr, nullptr};

} // namespace

PyMODINIT_FUNC PyInit_tavro_bench_floor() { return PyModule_Create(&kModule); }
