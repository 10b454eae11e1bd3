// The references of bench/python-compare: an extension call that does
// nothing, with and without the arguments of tavro.format, and the C++
// batches of the work that tavro.format_many and tavro.parse_many do, timed
// here so that only the library's loop is counted. Times are the thread's
// CPU time, as the script's are, so that a busy machine's other work is not
// counted on either side.
//
// Each batch makes its answer inside the time and frees it outside, as the
// Python calls do. The one-buffer batch is the exception on purpose: its
// memory is in place before the clock starts, so that it is the library's
// loop alone, whatever glibc kept from earlier runs.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <time.h>

#include "Timecode/Display.h"

namespace py = pybind11;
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

double Seconds(double since) { return ThreadSeconds() - since; }

// Room for every text of `count` positions, touched once so that no page is first met on the clock.
void MakeRoom(std::string& buffer, std::vector<std::size_t>& ends, std::size_t count) {
    buffer.assign(count * 16, '\0');
    buffer.clear();
    ends.assign(count, 0);
    ends.clear();
}

// Each text into one buffer, and its end recorded, as format_many does before making str objects.
void AppendEach(const DisplayFormat& format, const py::array_t<std::int64_t, py::array::c_style>& positions,
                std::string& buffer, std::vector<std::size_t>& ends) {
    const std::int64_t* items = positions.data();
    for (py::ssize_t i = 0; i < positions.size(); ++i) {
        if (!format.AppendTo(buffer, items[i]))
            throw std::runtime_error("format failed");
        ends.push_back(buffer.size());
    }
}

// The one-buffer batch alone.
double FormatBatch(py::array_t<std::int64_t, py::array::c_style> positions) {
    const DisplayFormat format = DropFrame();
    std::string buffer;
    std::vector<std::size_t> ends;
    MakeRoom(buffer, ends, static_cast<std::size_t>(positions.size()));
    const double start = ThreadSeconds();
    AppendEach(format, positions, buffer, ends);
    return Seconds(start);
}

// The one-buffer batch, then a list of new str objects made from it: the least that format_many
// can do, with no chunks, no release of the GIL and no check of the texts.
double FormatBatchTexts(py::array_t<std::int64_t, py::array::c_style> positions) {
    const DisplayFormat format = DropFrame();
    std::string buffer;
    std::vector<std::size_t> ends;
    MakeRoom(buffer, ends, static_cast<std::size_t>(positions.size()));
    const double start = ThreadSeconds();
    AppendEach(format, positions, buffer, ends);
    py::list texts(positions.size());
    std::size_t begin = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        PyObject* text = PyUnicode_New(static_cast<Py_ssize_t>(ends[i] - begin), 127);
        if (text == nullptr)
            throw py::error_already_set();
        std::memcpy(PyUnicode_1BYTE_DATA(text), buffer.data() + begin, ends[i] - begin);
        PyList_SET_ITEM(texts.ptr(), static_cast<Py_ssize_t>(i), text);
        begin = ends[i];
    }
    const double seconds = Seconds(start);
    texts = py::list();
    return seconds;
}

// One std::string per position, the C++ form of a list of texts.
double FormatBatchStrings(py::array_t<std::int64_t, py::array::c_style> positions) {
    const DisplayFormat format = DropFrame();
    const std::int64_t* items = positions.data();
    const double start = ThreadSeconds();
    std::vector<std::string> texts(static_cast<std::size_t>(positions.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Result<std::string> text = format.Format(items[i]);
        if (!text)
            throw std::runtime_error("format failed");
        texts[i] = std::move(text).value();
    }
    return Seconds(start);
}

double ParseBatch(const py::list& texts) {
    const DisplayFormat format = DropFrame();
    std::vector<std::string> copies;
    for (py::handle text : texts)
        copies.push_back(text.cast<std::string>());
    const double start = ThreadSeconds();
    std::vector<std::int64_t> positions(copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        Result<std::int64_t> position = format.Parse(copies[i]);
        if (!position)
            throw std::runtime_error("parse failed");
        positions[i] = *position;
    }
    return Seconds(start);
}

} // namespace

PYBIND11_MODULE(tavro_bench_floor, module) {
    module.def("empty", [] {});
    module.def(
        "empty_with_arguments", [](std::int64_t, const py::kwargs&) { return py::str(); }, py::arg("position"));
    module.def(
        "empty_with_text", [](std::string_view, const py::kwargs&) { return std::int64_t{0}; }, py::arg("text"));
    module.def("format_batch", &FormatBatch);
    module.def("format_batch_strings", &FormatBatchStrings);
    module.def("format_batch_texts", &FormatBatchTexts);
    module.def("parse_batch", &ParseBatch);
}
