// The tavro extension module: the timecode library's values, displays,
// notes and media handlers, with the tavro command's names. Conversion of
// types and errors only; every answer comes from the library.
//
// Written with the CPython C API: functions take METH_FASTCALL |
// METH_KEYWORDS arguments and the value types are C types with number,
// comparison and hash slots, so that a call costs little more than an empty
// Python function taking the same arguments.

#include <array>
#include <string>

#include "Arguments.h"
#include "Errors.h"
#include "Formats.h"
#include "Gil.h"
#include "Ltc.h"
#include "Settings.h"
#include "Timecode/Display.h"
#include "Timecode/MediaHandlers.h"
#include "Timecode/Notes.h"
#include "Timecode/Timecode.h"
#include "Values.h"

namespace tavro::python {
using namespace timecode;

namespace {

// Last step of NoteFunction and Handler: text from the library becomes a Python str, and an error
// goes through Raise, whose return value becomes the call's own.
PyObject* TextResult(Result<std::string>&& text) { return text ? NewText(*text) : Raise(text.error()); }

// As `tavro calc`: the answer of an expression, or with diff the time from `expression` to `end`.
PyObject* Calc(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    // Built on the first call and kept for later ones. Unpack fills `values` in the order of these
    // names: 0 expression, 1 end, 2 diff, 3 fps, 4 frames, up to 8 drop_frame_style. A new keyword
    // therefore changes the array's size and the indexes used below.
    static const Signature signature(
        "calc", {"expression", "end"}, 1,
        {"diff", "fps", "frames", "wrap_24h", "no_negative", "lenient", "drop_frame_style"});
    std::array<PyObject*, 9> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    std::array<bool, 5> flags{}; // diff, frames, wrap_24h, no_negative, lenient
    // The flags are not contiguous in `values`, because fps sits at 3 between diff and frames. So
    // i = 0 reads values[2], and i = 1 to 4 read values[4] to values[7]. A flag that was not given
    // stays false.
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (PyObject* given = values[i == 0 ? 2 : i + 3]) {
            const std::optional<bool> flag = ToFlag(given);
            if (!flag)
                return nullptr;
            flags[i] = *flag;
        }
    // Bound by position, so these names must keep the order in which the loop filled the array.
    const auto [diff, frames, wrap, noNegative, lenient] = flags;
    // An omitted end is already null and an explicit None is turned into null, so both count as
    // not given from here on.
    PyObject* const end = values[1] != Py_None ? values[1] : nullptr;
    // Only two combinations pass: diff with an end, or neither. This check is also what lets the
    // diff branch read `end` without testing it for null.
    if (diff != (end != nullptr)) {
        PyErr_SetString(PyExc_TypeError,
                        diff ? "calc(diff=True) takes two timecodes, from and to"
                             : "calc() takes one expression; diff=True takes two timecodes, from and to");
        return nullptr;
    }
    // Without fps the rate is a default FrameRate. When ToFrameRate fails, `rate` is empty and the
    // expression is not converted at all, so the one test of `expression` below covers both
    // failures and the first error is the one reported.
    const std::optional<FrameRate> rate = values[3] != nullptr ? ToFrameRate(values[3], {"calc", "fps"}) : FrameRate();
    const std::optional<std::string_view> expression = rate ? ToText(values[0], {"calc", "expression"}) : std::nullopt;
    if (!expression)
        return nullptr;
    TextOptions text;
    text.wrap24Hours = wrap;
    if (values[8] != nullptr) {
        const std::optional<DropFrameStyle> style = ToDropFrameStyle(values[8], {"calc", "drop_frame_style"});
        if (!style)
            return nullptr;
        text.dropFrameStyle = *style;
    }
    // no_negative is turned round here, because the second option says whether negative answers
    // are allowed. wrap_24h goes to the arithmetic as well as to the text options, so it also
    // affects an answer given as a frame count.
    const ArithmeticOptions arithmetic{wrap, !noNegative};
    const Reading reading = lenient ? Reading::kLenient : Reading::kStrict;
    Timecode answer;
    if (diff) {
        const std::optional<std::string_view> to = ToText(end, {"calc", "end"});
        if (!to)
            return nullptr;
        // The start is parsed before the end, so when both texts are bad the error is about the
        // start.
        Result<Timecode> first = Timecode::Parse(*expression, *rate, reading);
        if (!first)
            return Raise(first.error());
        Result<Timecode> last = Timecode::Parse(*to, *rate, reading);
        if (!last)
            return Raise(last.error());
        // End minus start, so a later end gives a positive answer. At 29.97df, 01:00:00;00 is
        // frame 107892 and 00:59:00;02 is frame 106094, which leaves 1798.
        Result<Timecode> difference = last->Minus(*first, arithmetic);
        if (!difference)
            return Raise(difference.error());
        answer = *difference;
    } else {
        // At 25 fps, "01:00:00:00 + 00:10:00:00 - 250" is 90000 + 15000 - 250 = 104750 frames,
        // which is 4190 seconds or 01:09:50:00.
        Result<Timecode> sum = Evaluate(*expression, *rate, arithmetic, reading);
        if (!sum)
            return Raise(sum.error());
        answer = *sum;
    }
    // A frame count is written as a plain decimal number in a str, not as a Python int;
    // drop_frame_style was still checked but has no effect on it.
    return NewText(frames ? std::to_string(answer.Frames()) : answer.ToString(text));
}

PyObject* NoteFunction(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("note", {"frequency"}, 1, {"flats", "ascii"});
    std::array<PyObject*, 3> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    const std::optional<double> hertz = ToDouble(values[0], {"note", "frequency"});
    if (!hertz)
        return nullptr;
    NoteSpelling spelling;
    // Pairs each optional argument with the field it sets, so both go through the same conversion.
    // An argument that was not given leaves the field at NoteSpelling's default.
    for (auto [value, option] : {std::pair{values[1], &spelling.flatsOnly}, std::pair{values[2], &spelling.asciiSharp}})
        if (value != nullptr) {
            const std::optional<bool> flag = ToFlag(value);
            if (!flag)
                return nullptr;
            *option = *flag;
        }
    return TextResult(NoteName(*hertz, spelling));
}

PyObject* Handler(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("handler", {"name_or_guid"}, 1);
    // With a single parameter, the address of one pointer serves as the array that Unpack fills.
    PyObject* value;
    if (!signature.Unpack(arguments, count, keywordNames, &value))
        return nullptr;
    const std::optional<std::string_view> text = ToText(value, {"handler", "name_or_guid"});
    return text ? TextResult(TranslateMediaHandler(*text)) : nullptr;
}

PyObject* Handlers(PyObject*, PyObject*) {
    const std::span<const MediaHandler> handlers = NativeMediaHandlers();
    // PyList_New leaves every slot null, so each one must be filled before the list reaches Python
    // code. On an early return the Ref drops the list together with the pairs already in it.
    Ref list(PyList_New(static_cast<Py_ssize_t>(handlers.size())));
    if (!list)
        return nullptr;
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        // Each s# takes a pointer and a Py_ssize_t length, so the texts need no terminating null.
        // The casts matter because variadic arguments are not converted to the expected type.
        PyObject* pair =
            Py_BuildValue("(s#s#)", handlers[i].guid.data(), static_cast<Py_ssize_t>(handlers[i].guid.size()),
                          handlers[i].name.data(), static_cast<Py_ssize_t>(handlers[i].name.size()));
        if (pair == nullptr)
            return nullptr;
        // PyList_SET_ITEM takes over the reference to `pair`, so there is no Py_DECREF here. It
        // does not release an old item, which suits only a freshly made list.
        PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), pair);
    }
    return list.release();
}

PyObject* Formats(PyObject*, PyObject*) {
    const std::span<const DisplayInfo> displays = AllDisplays();
    Ref list(PyList_New(static_cast<Py_ssize_t>(displays.size())));
    if (!list)
        return nullptr;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const DisplayInfo& info = displays[i];
        // Built in the same way as the pairs in Handlers, with the display's number in front. The
        // cast to int gives the "i" format the type it reads from the variadic arguments.
        PyObject* entry = Py_BuildValue("(is#s#)", static_cast<int>(info.display), info.name.data(),
                                        static_cast<Py_ssize_t>(info.name.size()), info.description.data(),
                                        static_cast<Py_ssize_t>(info.description.size()));
        if (entry == nullptr)
            return nullptr;
        PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), entry);
    }
    return list.release();
}

// In each docstring the part before the "--" line becomes __text_signature__, which inspect and
// help() read. It is separate from the Signature objects above, so a changed name or default must
// be edited in both places. The empty entry at the end marks the end of the table.
PyMethodDef kFunctions[] = {
    {"calc", FastCall<Calc>(), METH_FASTCALL | METH_KEYWORDS,
     R"(calc($module, /, expression, end=None, *, diff=False, fps=30, frames=False, wrap_24h=False, no_negative=False, lenient=False, drop_frame_style='frames')
--

The answer of a sum of timecodes and frame counts at one rate, as `tavro calc`;
with diff=True, the time from one timecode to another (end - expression).

The answer is a timecode at fps, or its frame count with frames=True;
wrap_24h brings answers into one day; no_negative refuses an answer before
00:00:00:00 (sums and differences alike); timecodes are read strictly unless
lenient=True; drop_frame_style="all" writes drop-frame answers HH;MM;SS;FF.

>>> tavro.calc("01:00:00:00 + 00:10:00:00 - 250", fps=25)
'01:09:50:00'
>>> tavro.calc("00:59:00;02", "01:00:00;00", diff=True, fps="29.97df", frames=True)
'1798'
>>> tavro.calc("00:00:10:00 -", fps=25)
Traceback (most recent call last):
    ...
tavro.TimecodeError: ...
)"},
    {"note", FastCall<NoteFunction>(), METH_FASTCALL | METH_KEYWORDS,
     R"(note($module, /, frequency, *, flats=False, ascii=False)
--

The nearest equal-tempered note of a frequency in Hz, as `tavro note`.

>>> tavro.note(440)
'A4'
>>> tavro.note(466.16), tavro.note(466.16, flats=True), tavro.note(466.16, ascii=True)
('A♯/Bb4', 'Bb4', 'A#/Bb4')
)"},
    {"handler", FastCall<Handler>(), METH_FASTCALL | METH_KEYWORDS,
     R"(handler($module, /, name_or_guid)
--

A native media handler's GUID for its name, or its name for its GUID (either case), as `tavro handler`.

>>> tavro.handler("CodecWav")
'90EA3263-EE0A-4ABA-9173-CF5CDB20F467'
>>> tavro.handler("90ea3263-ee0a-4aba-9173-cf5cdb20f467")
'CodecWav'
)"},
    {"handlers", Guarded<Handlers>, METH_NOARGS,
     R"(handlers($module, /)
--

The native media handlers as (GUID, name) pairs in the host's index order, as `tavro handler --list`.

>>> tavro.handlers()[0]
('4B9A2B72-9879-427D-8E40-FA2D7A28F35C', 'CodecAiff')
)"},
    {"formats", Guarded<Formats>, METH_NOARGS,
     R"(formats($module, /)
--

Every display as (number, name, description), as `tavro formats`.

>>> tavro.formats()[4][:2]
(4, 'smpte-drop')
)"},
    {},
};

constexpr const char* kModuleDoc = R"(Exact timecode for Python: frame rates as exact values, timecodes with
arithmetic, every time display of the tavro command, strict reading with
reasons, and batch conversion of numpy arrays.

The functions are named after the tavro command's subcommands and take its
options as keyword arguments (--offset-ms becomes offset_ms=, --from from_=).

>>> tavro.format(178710400, format="smpte")
'01:02:03:04'
>>> tavro.parse("01:00:00;00", fps="29.97df")
172799828
>>> str(tavro.Timecode("01:00:00:00", 25) + tavro.Timecode("00:10:00:00", 25))
'01:10:00:00'
)";

// The size of -1 tells Python that the module keeps its state in globals, such as the type
// pointers of Object.h, and so does not support sub-interpreters. The method table is null because
// MakeModule adds the functions from three tables.
PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT, "tavro._tavro", kModuleDoc, -1, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Creates the module and fills it one part at a time. Until the release at the end the Ref owns
// it, so a failure in any part drops the half-filled module and import gets null.
PyObject* MakeModule() {
    Ref module(PyModule_Create(&kModule));
    if (!module)
        return nullptr;
    PyObject* m = module.get();
    const std::string version(Version());
    // The first failure stops the chain. The two kinds of call report it differently: the Add
    // functions of this extension return false, while those of the C API return a nonzero number.
    if (!AddErrors(m) || !AddGil(m) || !AddValues(m) || !AddDisplayFormat(m) || !AddLtc(m) ||
        PyModule_AddFunctions(m, kFunctions) != 0 || PyModule_AddFunctions(m, kFormatFunctions) != 0 ||
        PyModule_AddFunctions(m, kLtcFunctions) != 0 ||
        PyModule_AddStringConstant(m, "__version__", version.c_str()) != 0)
        return nullptr;
    return module.release();
}

} // namespace

} // namespace tavro::python

// The import system looks for this exact symbol: PyInit_ followed by the last part of the module's
// name, _tavro.
PyMODINIT_FUNC PyInit__tavro() { return tavro::python::Guarded<tavro::python::MakeModule>(); }
