// The value types. Both are immutable and pickle as their exact parts, so
// they cross process boundaries (multiprocessing, render farm queues) intact.

#include "Values.h"

#include <pybind11/operators.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "Errors.h"
#include "Options.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Timecode.h"

namespace tavro::python {
namespace py = pybind11;
using timecode::ArithmeticOptions;
using timecode::FrameRate;
using timecode::Reading;
using timecode::Timecode;

namespace {

constexpr const char* kFrameRateDoc = R"(An exact frame rate: a whole number N, or N x 1000/1001, with or without
drop-frame numbering. Never a float.

FrameRate(text) reads a rate as people write it: "25", "29.97", "23.976",
"24000/1001", and a "df" suffix for drop-frame ("29.97df"). FrameRate(numerator,
denominator=1, drop_frame=False) takes the ratio in any terms. A rate that is
neither whole nor 1000/1001 of a whole rate, or drop-frame at a rate that is not
a multiple of 29.97, raises TimecodeError.

>>> rate = tavro.FrameRate("29.97df")
>>> rate.numerator, rate.denominator, rate.drop_frame
(30000, 1001, True)
>>> tavro.FrameRate(30000, 1001, drop_frame=True) == rate
True
>>> str(tavro.FrameRate(24000, 1001))
'23.976'
>>> tavro.FrameRate("25df")
Traceback (most recent call last):
    ...
tavro.TimecodeError: drop-frame exists only at multiples of 29.97 fps, not at 25
)";

constexpr const char* kTimecodeDoc = R"(A timecode as a value: a frame position (negative allowed) at a frame rate.

Timecode(position, fps=30, *, lenient=False): an int is a frame number; a str is
timecode text ("01:00:00;00", or a frame count "250"), read strictly unless
lenient=True. fps is a FrameRate, a rate text or a whole number.

Timecodes at one rate add and subtract (with each other and with int frame
counts); all compare by the instant they stand for. Arithmetic is exact; a
result beyond 64 bits raises TimecodeError.

>>> tc = tavro.Timecode("01:00:00;00", "29.97df")
>>> tc.frames
107892
>>> tc + 30
Timecode('01:00:01;00', '29.97df')
>>> str(tavro.Timecode("01:00:00:00", 25) - tavro.Timecode("00:10:00:00", 25))
'00:50:00:00'
>>> tavro.Timecode(86400, 24).convert_to(25).frames
90000
>>> tavro.Timecode(1, 30).format(format="samples")
'1600'
)";

Timecode MakeTimecode(py::handle position, py::handle fps, bool lenient) {
    FrameRate rate = ToFrameRate(fps);
    if (PyUnicode_Check(position.ptr()))
        return Take(
            Timecode::Parse(position.cast<std::string_view>(), rate, lenient ? Reading::kLenient : Reading::kStrict));
    if (PyIndex_Check(position.ptr()) && !PyBool_Check(position.ptr()))
        return Timecode(ToInt64(position, "Timecode()"), rate);
    throw py::type_error(std::string("Timecode(): position must be an int frame number or timecode text, not ") +
                         Py_TYPE(position.ptr())->tp_name);
}

// The other side of + and -: a timecode or a frame count. For anything else the operators answer
// NotImplemented, as Python's protocol asks; `method` names the method that raises TypeError instead.
template <class Operation>
py::object Combine(const Timecode& left, py::handle right, Operation operation, const char* method = nullptr) {
    if (py::isinstance<Timecode>(right))
        return py::cast(Take(operation(left, right.cast<Timecode>())));
    if (PyIndex_Check(right.ptr()) && !PyBool_Check(right.ptr()))
        return py::cast(Take(operation(left, ToInt64(right, "Timecode arithmetic"))));
    if (method != nullptr)
        throw py::type_error(std::string(method) + ": other must be a Timecode or an int frame count, not " +
                             Py_TYPE(right.ptr())->tp_name);
    return py::reinterpret_borrow<py::object>(Py_NotImplemented);
}

std::string Repr(const FrameRate& rate) { return "'" + rate.ToString() + "'"; }

auto RateState(const FrameRate& rate) {
    return py::make_tuple(rate.Numerator(), rate.Denominator(), rate.IsDropFrame());
}

FrameRate RateFromState(const py::tuple& state) {
    if (state.size() != 3)
        throw py::value_error("a FrameRate pickles as (numerator, denominator, drop_frame)");
    return Take(
        FrameRate::FromRatio(state[0].cast<std::int64_t>(), state[1].cast<std::int64_t>(), state[2].cast<bool>()));
}

} // namespace

void RegisterValues(py::module_& module) {
    py::class_<FrameRate>(module, "FrameRate", kFrameRateDoc)
        .def(py::init([](std::string_view text) { return Take(FrameRate::Parse(text)); }), py::arg("text"))
        .def(py::init([](std::int64_t numerator, std::int64_t denominator, bool dropFrame) {
                 return Take(FrameRate::FromRatio(numerator, denominator, dropFrame));
             }),
             py::arg("numerator"), py::arg("denominator") = 1, py::arg("drop_frame") = false)
        .def_property_readonly("numerator", &FrameRate::Numerator, "Frames per second, numerator in lowest terms.")
        .def_property_readonly("denominator", &FrameRate::Denominator, "Frames per second, denominator: 1 or 1001.")
        .def_property_readonly("nominal", &FrameRate::Nominal,
                               "Frames that the frames field counts per second: 30 for 29.97.")
        .def_property_readonly("fractional", &FrameRate::IsFractional, "Whether the rate is N x 1000/1001.")
        .def_property_readonly("drop_frame", &FrameRate::IsDropFrame, "Whether labels are dropped (29.97df).")
        .def("__str__", &FrameRate::ToString)
        .def("__repr__", [](const FrameRate& rate) { return "FrameRate(" + Repr(rate) + ")"; })
        .def(py::self == py::self)
        .def(py::self != py::self)
        .def("__hash__", [](const FrameRate& rate) { return py::hash(RateState(rate)); })
        .def(py::pickle(&RateState, &RateFromState));

    py::class_<Timecode>(module, "Timecode", kTimecodeDoc)
        .def(py::init(&MakeTimecode), py::arg("position"), py::arg("fps") = 30, py::kw_only(),
             py::arg("lenient") = false)
        .def_static(
            "from_samples",
            [](std::int64_t samples, int rate, py::handle fps) {
                return Take(Timecode::FromSamples(samples, rate, ToFrameRate(fps)));
            },
            py::arg("samples"), py::kw_only(), py::arg("rate") = 48000, py::arg("fps") = 30,
            R"(The frame that holds a sample at a sample rate (negative samples too).

>>> tavro.Timecode.from_samples(1601, rate=48000, fps=30).frames
1
>>> tavro.Timecode.from_samples(-1, rate=48000, fps=30).frames
-1
)")
        .def_property_readonly("frames", &Timecode::Frames, "The frame position.")
        .def_property_readonly("fps", &Timecode::Rate, "The frame rate, a tavro.FrameRate.")
        .def(
            "first_sample", [](const Timecode& tc, int rate) { return Take(tc.FirstSample(rate)); },
            py::arg("rate") = 48000,
            R"(The first sample of the frame at a sample rate: the earliest sample that shows it.

>>> tavro.Timecode(1, "29.97").first_sample(48000)
1602
)")
        .def(
            "to_string", [](const Timecode& tc, bool wrap24Hours) { return tc.ToString(wrap24Hours); }, py::kw_only(),
            py::arg("wrap_24h") = false,
            R"(The timecode text; with wrap_24h, hours modulo 24 and negative positions as
the time before midnight.

>>> tavro.Timecode(-1, 30).to_string()
'-00:00:00:01'
>>> tavro.Timecode(-1, 30).to_string(wrap_24h=True)
'23:59:59:29'
)")
        .def(
            "format",
            [](const Timecode& tc, const py::kwargs& kwargs) {
                Keywords keywords("Timecode.format", kwargs);
                py::handle display = keywords.Take("format");
                py::handle rate = keywords.Take("rate");
                timecode::DisplaySettings settings = ToSettings(keywords, display, rate, py::handle());
                keywords.Finish();
                return Take(tc.Format(settings));
            },
            R"(format(*, format="smpte", rate=48000, tempo=None, meter="4/4", ticks=100,
       offset_ms=0.0, duration=False, wrap_24h=False, decimals=3) -> str

The text of the timecode's first sample in any display, at this timecode's
frame rate; the keywords are those of tavro.format without fps.

>>> tavro.Timecode("00:00:01:00", 25).format(format="seconds", decimals=2)
'1.00'
)")
        .def(
            "convert_to",
            [](const Timecode& tc, py::handle fps, std::string_view rounding) {
                return Take(tc.ConvertTo(ToFrameRate(fps), ToRounding(rounding)));
            },
            py::arg("fps"), py::arg("rounding") = "nearest",
            R"(The same instant at another frame rate, exactly; rounding is "nearest"
(half way goes to the later frame), "down" or "up".

>>> tavro.Timecode(1, 30).convert_to(25, rounding="down").frames
0
>>> tavro.Timecode(1, 30).convert_to(25, rounding="up").frames
1
)")
        .def(
            "plus",
            [](const Timecode& tc, py::handle other, bool wrap, bool allowNegative) {
                ArithmeticOptions options{wrap, allowNegative};
                return Combine(
                    tc, other, [&](const Timecode& left, const auto& right) { return left.Plus(right, options); },
                    "Timecode.plus()");
            },
            py::arg("other"), py::kw_only(), py::arg("wrap_24h") = false, py::arg("allow_negative") = true,
            R"(self + other (a Timecode at the same rate or a frame count), with options:
wrap_24h brings the result into one day of labels; allow_negative=False
refuses a result before 00:00:00:00.

>>> str(tavro.Timecode("23:59:59:00", 25).plus(50, wrap_24h=True))
'00:00:01:00'
)")
        .def(
            "minus",
            [](const Timecode& tc, py::handle other, bool wrap, bool allowNegative) {
                ArithmeticOptions options{wrap, allowNegative};
                return Combine(
                    tc, other, [&](const Timecode& left, const auto& right) { return left.Minus(right, options); },
                    "Timecode.minus()");
            },
            py::arg("other"), py::kw_only(), py::arg("wrap_24h") = false, py::arg("allow_negative") = true,
            R"(self - other, with the options of plus.

>>> tavro.Timecode(10, 25).minus(11, allow_negative=False)
Traceback (most recent call last):
    ...
tavro.TimecodeError: ...
)")
        .def("__add__",
             [](const Timecode& tc, py::handle other) {
                 return Combine(tc, other, [](const Timecode& left, const auto& right) { return left.Plus(right); });
             })
        .def("__radd__",
             [](const Timecode& tc, py::handle other) {
                 return Combine(tc, other, [](const Timecode& left, const auto& right) { return left.Plus(right); });
             })
        .def("__sub__",
             [](const Timecode& tc, py::handle other) {
                 return Combine(tc, other, [](const Timecode& left, const auto& right) { return left.Minus(right); });
             })
        .def(py::self == py::self)
        .def(py::self != py::self)
        .def(py::self < py::self)
        .def(py::self <= py::self)
        .def(py::self > py::self)
        .def(py::self >= py::self)
        .def("__hash__", [](const Timecode& tc) { return py::hash(py::make_tuple(tc.Frames(), RateState(tc.Rate()))); })
        .def("__str__", [](const Timecode& tc) { return tc.ToString(); })
        .def("__repr__",
             [](const Timecode& tc) { return "Timecode('" + tc.ToString() + "', " + Repr(tc.Rate()) + ")"; })
        .def(py::pickle([](const Timecode& tc) { return py::make_tuple(tc.Frames(), RateState(tc.Rate())); },
                        [](const py::tuple& state) {
                            if (state.size() != 2)
                                throw py::value_error("a Timecode pickles as (frames, rate state)");
                            return Timecode(state[0].cast<std::int64_t>(), RateFromState(state[1]));
                        }));
}

} // namespace tavro::python
