// The references of bench/python-compare: an extension call that does
// nothing, with and without the arguments of tavro.format, and the C++
// batches of the work that tavro.format_many and tavro.parse_many do, timed
// here so that only the library's loop is counted.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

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

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each text into one reused buffer, and its end recorded, as format_many does before making str objects.
double FormatBatch(py::array_t<std::int64_t, py::array::c_style> positions) {
    const DisplayFormat format = DropFrame();
    std::string buffer;
    std::vector<std::size_t> ends;
    ends.reserve(static_cast<std::size_t>(positions.size()));
    const std::int64_t* items = positions.data();
    auto start = std::chrono::steady_clock::now();
    for (py::ssize_t i = 0; i < positions.size(); ++i) {
        if (!format.AppendTo(buffer, items[i])) throw std::runtime_error("format failed");
        ends.push_back(buffer.size());
    }
    return Seconds(start);
}

// One std::string per position, the C++ form of a list of texts.
double FormatBatchStrings(py::array_t<std::int64_t, py::array::c_style> positions) {
    const DisplayFormat format = DropFrame();
    std::vector<std::string> texts(static_cast<std::size_t>(positions.size()));
    const std::int64_t* items = positions.data();
    auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Result<std::string> text = format.Format(items[i]);
        if (!text) throw std::runtime_error("format failed");
        texts[i] = std::move(text).value();
    }
    return Seconds(start);
}

double ParseBatch(const py::list& texts) {
    const DisplayFormat format = DropFrame();
    std::vector<std::string> copies;
    for (py::handle text : texts) copies.push_back(text.cast<std::string>());
    std::vector<std::int64_t> positions(copies.size());
    auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < copies.size(); ++i) {
        Result<std::int64_t> position = format.Parse(copies[i]);
        if (!position) throw std::runtime_error("parse failed");
        positions[i] = *position;
    }
    return Seconds(start);
}

} // namespace

PYBIND11_MODULE(tavro_bench_floor, module) {
    module.def("empty", [] {});
    module.def("empty_with_arguments", [](std::int64_t, const py::kwargs&) { return py::str(); }, py::arg("position"));
    module.def("empty_with_text", [](std::string_view, const py::kwargs&) { return std::int64_t{0}; }, py::arg("text"));
    module.def("format_batch", &FormatBatch);
    module.def("format_batch_strings", &FormatBatchStrings);
    module.def("parse_batch", &ParseBatch);
}
