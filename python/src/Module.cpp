// The tavro extension module: the timecode library's values, displays,
// notes and media handlers, with the tavro command's names. Conversion of
// types and errors only; every answer comes from the library.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Batch.h"
#include "Errors.h"
#include "Ltc.h"
#include "Options.h"
#include "Timecode/Display.h"
#include "Timecode/MediaHandlers.h"
#include "Timecode/Notes.h"
#include "Timecode/Timecode.h"
#include "Values.h"

namespace py = pybind11;
using namespace tavro::timecode;
using tavro::python::FormatMany;
using tavro::python::Keywords;
using tavro::python::ParseMany;
using tavro::python::Take;
using tavro::python::ToFrameRate;
using tavro::python::ToSettings;

namespace {

Reading ReadingOf(Keywords& keywords) {
    return keywords.TakeFlag("lenient", false) ? Reading::kLenient : Reading::kStrict;
}

DisplayFormat MakeFormat(Keywords& keywords) {
    DisplaySettings settings = ToSettings(keywords);
    return Take(DisplayFormat::Make(settings));
}

std::string FormatOne(std::int64_t position, const py::kwargs& kwargs) {
    Keywords keywords("format", kwargs);
    DisplaySettings settings = ToSettings(keywords);
    keywords.Finish();
    return Take(Format(position, settings));
}

std::int64_t ParseOne(std::string_view text, const py::kwargs& kwargs) {
    Keywords keywords("parse", kwargs);
    Reading reading = ReadingOf(keywords);
    DisplaySettings settings = ToSettings(keywords);
    keywords.Finish();
    return Take(Parse(text, settings, reading));
}

// A side of a conversion: its own display, sample rate and frame rate, each falling back to the shared one.
DisplaySettings SideSettings(Keywords& keywords, const char* display, const char* rate, const char* fps,
                             const char* fallbackDisplay) {
    py::handle displayValue = keywords.Take(display);
    py::handle shared = keywords.Take("rate");
    py::handle own = keywords.Take(rate);
    py::handle sharedFps = keywords.Take("fps");
    py::handle ownFps = keywords.Take(fps);
    py::str fallback(fallbackDisplay);
    return ToSettings(keywords, displayValue ? displayValue : fallback, own ? own : shared,
                      ownFps ? ownFps : sharedFps);
}

std::string Convert(std::string_view text, const py::kwargs& kwargs) {
    Keywords keywords("convert", kwargs);
    Reading reading = ReadingOf(keywords);
    DisplaySettings from = SideSettings(keywords, "from_", "from_rate", "from_fps", "smpte");
    DisplaySettings to = SideSettings(keywords, "to", "to_rate", "to_fps", "decimal");
    keywords.Finish();
    DisplayFormat reader = Take(DisplayFormat::Make(from));
    DisplayFormat writer = Take(DisplayFormat::Make(to));
    // The first sample at the new rate at or after the instant read, so that a frame's first sample
    // stays in its frame.
    const std::int64_t samples =
        Take(ConvertSampleRate(Take(reader.Parse(text, reading)), from.sampleRate, to.sampleRate, Rounding::kUp));
    return Take(writer.Format(samples));
}

// As `tavro calc`: the answer of an expression, or with diff the time from `expression` to `end`.
std::string Calc(std::string_view expression, std::optional<std::string_view> end, bool diff, py::handle fps,
                 bool frames, bool wrap, bool noNegative, bool lenient) {
    if (diff != end.has_value())
        throw py::type_error(diff ? "calc(diff=True) takes two timecodes, from and to"
                                  : "calc() takes one expression; diff=True takes two timecodes, from and to");
    const FrameRate rate = ToFrameRate(fps);
    const Reading reading = lenient ? Reading::kLenient : Reading::kStrict;
    Timecode answer;
    if (diff) {
        Timecode from = Take(Timecode::Parse(expression, rate, reading));
        Timecode to = Take(Timecode::Parse(*end, rate, reading));
        answer = Timecode(Take(FramesBetween(from, to)), rate);
    } else {
        answer = Take(Evaluate(expression, rate, {wrap, !noNegative}, reading));
    }
    return frames ? std::to_string(answer.Frames()) : answer.ToString(wrap);
}

py::list Handlers() {
    py::list handlers;
    for (const MediaHandler& handler : NativeMediaHandlers())
        handlers.append(py::make_tuple(handler.guid, handler.name));
    return handlers;
}

py::list Formats() {
    py::list displays;
    for (const DisplayInfo& info : AllDisplays())
        displays.append(py::make_tuple(static_cast<int>(info.display), info.name, info.description));
    return displays;
}

constexpr const char* kModuleDoc = R"(Exact timecode for Python: frame rates as exact values, timecodes with
arithmetic, every time display of the tavro command, strict reading with
reasons, and batch conversion of numpy arrays with the GIL released.

The functions are named after the tavro command's subcommands and take its
options as keyword arguments (--offset-ms becomes offset_ms=, --from from_=).

>>> tavro.format(178710400, format="smpte")
'01:02:03:04'
>>> tavro.parse("01:00:00;00", fps="29.97df")
172799828
>>> str(tavro.Timecode("01:00:00:00", 25) + tavro.Timecode("00:10:00:00", 25))
'01:10:00:00'
)";

constexpr const char* kDisplayKeywords = R"(
Keywords (all optional, as the tavro command's options):
  format     display name or number, default "smpte" (see tavro.formats())
  rate       samples per second, default 48000
  fps        frame rate: a FrameRate, a text such as "29.97df", or an int; default 30
  tempo      quarter notes per minute; required by "beats" and "bars-beats"
  meter      "3/4" or (3, 4); default "4/4"
  ticks      ticks per beat, or "decimal" for a decimal beat fraction; default 100
  offset_ms  where bar 1 beat 1 begins, in milliseconds; default 0
  duration   bars-beats text is a length counted from 0:0; default False
  wrap_24h   timecode hours modulo 24; default False
  decimals   decimals of the "seconds" display, 0 to 9; default 3
Unusable settings raise TimecodeError.
)";

std::string Doc(const char* text) { return std::string(text) + kDisplayKeywords; }

} // namespace

PYBIND11_MODULE(_tavro, module) {
    module.doc() = kModuleDoc;
    module.attr("__version__") = std::string(Version());
    tavro::python::RegisterErrors(module);
    tavro::python::RegisterValues(module);
    tavro::python::RegisterLtc(module);

    module.def("format", &FormatOne, py::arg("position"),
               Doc(R"(format(position, **keywords) -> str

The text of a sample position in a display, as `tavro format` writes it.

>>> tavro.format(178710400)
'01:02:03:04'
>>> tavro.format(2882880, format="smpte-drop", fps="29.97df", rate=48000)
'00;01;00;02'
>>> tavro.format(48000, format="seconds", decimals=1)
'1.0'
)")
                   .c_str());

    module.def("parse", &ParseOne, py::arg("text"),
               Doc(R"(parse(text, *, lenient=False, **keywords) -> int

The sample position of a display text, as `tavro parse` reads it: strictly
(a TimecodeError naming the text and the reason for anything that is not one
of the display's forms), or with lenient=True as the host application's time
display reads it.

>>> tavro.parse("00:00:01:00")
48000
>>> tavro.parse("00:00:00:30")
Traceback (most recent call last):
    ...
tavro.TimecodeError: frame 30 does not exist at 30 fps (frames run 0 to 29)
>>> tavro.parse("-00:00:01:00", lenient=True)
-48000
)")
                   .c_str());

    module.def("convert", &Convert, py::arg("text"),
               R"(convert(text, *, from_="smpte", to="decimal", lenient=False, **keywords) -> str

Text in one display to text in another, as `tavro convert` does. from_rate,
to_rate, from_fps and to_fps give each side its own sample and frame rate
(each defaulting to rate and fps). The text's position is its first sample,
carried exactly to the first sample at or after that instant at to_rate, and
shown in the frame that holds it at to_fps.

>>> tavro.convert("01:00:00:00", from_="smpte", to="smpte-drop")
'01;00;00;00'
>>> tavro.convert("01:00:00:00", to="smpte", from_fps=24, to_fps=25)
'01:00:00:00'
>>> tavro.convert("48000", from_="samples", to="samples", to_rate=44100)
'44100'

The other keywords are those of tavro.format.
)");

    module.def("calc", &Calc, py::arg("expression"), py::arg("end") = py::none(), py::kw_only(),
               py::arg("diff") = false, py::arg("fps") = 30, py::arg("frames") = false, py::arg("wrap_24h") = false,
               py::arg("no_negative") = false, py::arg("lenient") = false,
               R"(The answer of a sum of timecodes and frame counts at one rate, as `tavro calc`;
with diff=True, the time from one timecode to another (end - expression).

The answer is a timecode at fps, or its frame count with frames=True;
wrap_24h brings answers into one day; no_negative refuses an answer before
00:00:00:00; timecodes are read strictly unless lenient=True.

>>> tavro.calc("01:00:00:00 + 00:10:00:00 - 250", fps=25)
'01:09:50:00'
>>> tavro.calc("00:59:00;02", "01:00:00;00", diff=True, fps="29.97df", frames=True)
'1798'
>>> tavro.calc("00:00:10:00 -", fps=25)
Traceback (most recent call last):
    ...
tavro.TimecodeError: ...
)");

    module.def(
        "note",
        [](double hertz, bool flats, bool ascii) {
            return Take(NoteName(hertz, {flats, ascii}));
        },
        py::arg("frequency"), py::kw_only(), py::arg("flats") = false, py::arg("ascii") = false,
        R"(The nearest equal-tempered note of a frequency in Hz, as `tavro note`.

>>> tavro.note(440)
'A4'
>>> tavro.note(466.16), tavro.note(466.16, flats=True), tavro.note(466.16, ascii=True)
('A♯/Bb4', 'Bb4', 'A#/Bb4')
)");

    module.def(
        "handler", [](std::string_view nameOrGuid) { return Take(TranslateMediaHandler(nameOrGuid)); },
        py::arg("name_or_guid"),
        R"(A native media handler's GUID for its name, or its name for its GUID (either case), as `tavro handler`.

>>> tavro.handler("CodecWav")
'90EA3263-EE0A-4ABA-9173-CF5CDB20F467'
>>> tavro.handler("90ea3263-ee0a-4aba-9173-cf5cdb20f467")
'CodecWav'
)");

    module.def("handlers", &Handlers,
               R"(The native media handlers as (GUID, name) pairs in the host's index order, as `tavro handler --list`.

>>> tavro.handlers()[0]
('4B9A2B72-9879-427D-8E40-FA2D7A28F35C', 'CodecAiff')
)");

    module.def("formats", &Formats,
               R"(Every display as (number, name, description), as `tavro formats`.

>>> tavro.formats()[4][:2]
(4, 'smpte-drop')
)");

    module.def(
        "format_many",
        [](py::handle positions, const py::kwargs& kwargs) {
            Keywords keywords("format_many", kwargs);
            DisplayFormat format = MakeFormat(keywords);
            keywords.Finish();
            return FormatMany(format, positions);
        },
        py::arg("positions"),
        Doc(R"(format_many(positions, **keywords) -> list[str]

tavro.format of every position of an iterable of int or a 1-D int64 array
(numpy, array.array("q")), in one call, with the GIL released while the
library works. A failure raises TimecodeError with .index set.

>>> tavro.format_many([0, 48000, 96000], format="smpte-compact")
['0.00', '1:00.00', '2:00.00']
)")
            .c_str());

    module.def(
        "parse_many",
        [](py::handle texts, const py::kwargs& kwargs) {
            Keywords keywords("parse_many", kwargs);
            Reading reading = ReadingOf(keywords);
            DisplayFormat format = MakeFormat(keywords);
            keywords.Finish();
            return ParseMany(format, texts, reading);
        },
        py::arg("texts"),
        Doc(R"(parse_many(texts, *, lenient=False, **keywords) -> numpy.ndarray

tavro.parse of every text of an iterable of str, into a numpy int64 array, in
one call, with the GIL released while the library works. The first text that
fails raises TimecodeError with .index set. Needs numpy.

>>> tavro.parse_many(["00:00:00:00", "00:00:01:00"]).tolist()
[0, 48000]
)")
            .c_str());

    py::class_<DisplayFormat>(module, "DisplayFormat",
                              Doc(R"(A display with its settings checked once, for many calls.

DisplayFormat(**keywords) takes the keywords of tavro.format; its methods do
what the functions of the same names do, without reading the settings again.
Immutable; safe to share between threads.

>>> drop = tavro.DisplayFormat(format="smpte-drop", fps="29.97df")
>>> drop.format(2882880)
'00;01;00;02'
>>> drop.parse("00;01;00;02")
2882880
)")
                                  .c_str())
        .def(py::init([](const py::kwargs& kwargs) {
            Keywords keywords("DisplayFormat", kwargs);
            DisplayFormat format = MakeFormat(keywords);
            keywords.Finish();
            return format;
        }))
        .def(
            "format", [](const DisplayFormat& format, std::int64_t position) { return Take(format.Format(position)); },
            py::arg("position"), "The text of a sample position.")
        .def(
            "parse",
            [](const DisplayFormat& format, std::string_view text, bool lenient) {
                return Take(format.Parse(text, lenient ? Reading::kLenient : Reading::kStrict));
            },
            py::arg("text"), py::kw_only(), py::arg("lenient") = false, "The sample position of a text.")
        .def("format_many", &FormatMany, py::arg("positions"), "The texts of many positions, as tavro.format_many.")
        .def(
            "parse_many",
            [](const DisplayFormat& format, py::handle texts, bool lenient) {
                return ParseMany(format, texts, lenient ? Reading::kLenient : Reading::kStrict);
            },
            py::arg("texts"), py::kw_only(), py::arg("lenient") = false,
            "The positions of many texts, as tavro.parse_many.")
        .def_property_readonly(
            "format_name", [](const DisplayFormat& format) { return DisplayName(format.Settings().display); },
            "The display's name.")
        .def_property_readonly(
            "rate", [](const DisplayFormat& format) { return format.Settings().sampleRate; }, "Samples per second.")
        .def_property_readonly(
            "fps", [](const DisplayFormat& format) { return format.Settings().frameRate; }, "The frame rate.")
        .def("__repr__", [](const DisplayFormat& format) {
            const DisplaySettings& settings = format.Settings();
            return "<DisplayFormat " + std::string(DisplayName(settings.display)) + " at " +
                   std::to_string(settings.sampleRate) + " Hz, " + settings.frameRate.ToString() + " fps>";
        });
}
