// The displays: tavro.format, tavro.parse, tavro.convert and
// tavro.DisplayFormat, which holds a display with its settings checked once.

#include "Formats.h"

#include <algorithm>
#include <array>
#include <string>

#include "Arguments.h"
#include "Batch.h"
#include "Errors.h"
#include "Object.h"
#include "Settings.h"
#include "Timecode/Convert.h"

namespace tavro::python {
using namespace timecode;

// Null until AddDisplayFormat has made the type, and null again if MakeType fails there.
PyTypeObject* gDisplayFormatType = nullptr;

namespace {

// A position as the library writes it, into a buffer that every call reuses (the GIL is held, so one
// call runs at a time): no allocation for any text.
PyObject* FormatPosition(const DisplayFormat& format, PyObject* value, const char* function) {
    // The name in `function` goes into the argument's description, so that tavro.format and
    // DisplayFormat.format can share this code. An empty optional means the Python error is
    // already set, and nullptr passes it on.
    const std::optional<std::int64_t> position = ToInt64(value, {function, "position"}, Count::kSamples);
    if (!position)
        return nullptr;
    static std::string text;
    // AppendTo adds to what the buffer holds. Without this, the second call would give the first
    // call's text followed by its own, and whatever a failed call had written would turn up in the
    // next result.
    text.clear();
    if (Status status = format.AppendTo(text, *position); !status)
        return Raise(status.error());
    return NewText(text);
}

PyObject* ParseText(const DisplayFormat& format, PyObject* value, PyObject* lenient, const char* function) {
    const std::optional<std::string_view> text = ToText(value, {function, "text"});
    // Each step runs only when the one before it worked, so an empty `reading` covers both
    // failures and the first Python error is the one kept. `lenient` is null when the caller left
    // it out.
    const std::optional<Reading> reading = text ? ToReading(lenient) : std::nullopt;
    if (!reading)
        return nullptr;
    // A negative position is an answer, not a sign of failure: "-00:00:01:00" read leniently at
    // the defaults is -48000. Only the Result tells the two apart.
    Result<std::int64_t> position = format.Parse(*text, *reading);
    return position ? PyLong_FromLongLong(*position) : Raise(position.error());
}

// The display keywords at the end of a call's values.
SettingValues SettingsOf(PyObject* const* values) {
    // Copies borrowed pointers; a keyword that was not given stays null. `values` has to point at
    // the slot of the first setting, after the call's own parameters: slot 1 in format, 2 in
    // parse, 9 in convert. A wrong offset would shift each setting into its neighbour's place.
    SettingValues settings;
    std::copy_n(values, kSettingCount, settings.begin());
    return settings;
}

// Text for help() and inspect.signature only. It sets nothing: a keyword left out reaches the code
// as a null pointer. A default that changes has to be changed here, in TAVRO_SETTINGS_DOC and in
// the signature of convert, which is written out in full.
#define TAVRO_SETTINGS_SIGNATURE                                                                              \
    "format='smpte', rate=48000, fps=30, tempo=None, meter='4/4', ticks=100, offset_ms=0.0, duration=False, " \
    "wrap_24h=False, decimals=3, drop_frame_style='frames', plain=False"

// A macro and not a constant, because only neighbouring string literals are joined at compile
// time.
#define TAVRO_SETTINGS_DOC                                                                          \
    "\n"                                                                                            \
    "Keywords (all optional, as the tavro command's options):\n"                                    \
    "  format     display name or number, default \"smpte\" (see tavro.formats())\n"                \
    "  rate       samples per second, default 48000\n"                                              \
    "  fps        frame rate: a FrameRate, a text such as \"29.97df\", or an int; default 30\n"     \
    "  tempo      quarter notes per minute; required by \"beats\" and \"bars-beats\"\n"             \
    "  meter      \"3/4\" or (3, 4); default \"4/4\"\n"                                             \
    "  ticks      ticks per beat, or \"decimal\" for a decimal beat fraction; default 100\n"        \
    "  offset_ms  where bar 1 beat 1 begins, in milliseconds; default 0\n"                          \
    "  duration   bars-beats text is a length counted from 0:0; default False\n"                    \
    "  wrap_24h   timecode hours modulo 24; default False\n"                                        \
    "  decimals   decimals of the \"seconds\" display, 0 to 9; default 3\n"                         \
    "  drop_frame_style  \"frames\" (default): drop-frame text HH:MM:SS;FF; \"all\": HH;MM;SS;FF\n" \
    "  plain      plain numbers: ms in full, no exponent; clock time unpadded; default False\n"     \
    "Unusable settings raise TimecodeError. The rules every display keeps: docs/rules.md.\n"

// ---- the one-call functions

PyObject* FormatFunction(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    // The order of the names is the order of the slots: position in values[0], then the settings
    // from values[1] on. The 1 is the number of required arguments.
    static const Signature signature("format", {"position"}, 1, {}, {TAVRO_PYTHON_SETTING_NAMES});
    // Static, so it lasts from call to call. parse has a cache of its own; convert and the batch
    // functions go through MakeFormat instead.
    static FormatCache cache;
    std::array<PyObject*, 1 + kSettingCount> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    // The settings are looked at before the position, so a call with both wrong raises for the
    // settings.
    const std::optional<DisplayFormat> format = cache.Find("format", SettingsOf(&values[1]));
    return format ? FormatPosition(*format, values[0], "format") : nullptr;
}

// Works as FormatFunction does, but `lenient` stands between the text and the settings, which
// therefore begin at slot 2.
PyObject* ParseFunction(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("parse", {"text"}, 1, {"lenient"}, {TAVRO_PYTHON_SETTING_NAMES});
    static FormatCache cache;
    std::array<PyObject*, 2 + kSettingCount> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    const std::optional<DisplayFormat> format = cache.Find("parse", SettingsOf(&values[2]));
    return format ? ParseText(*format, values[0], values[1], "parse") : nullptr;
}

// One side of a conversion: its own display, sample rate and frame rate, each falling back to the shared one.
std::optional<DisplayFormat> Side(const SettingValues& shared, PyObject* display, PyObject* rate, PyObject* fps) {
    // A copy, so that what one side changes does not reach the other.
    SettingValues side = shared;
    side[kFormat] = display;
    // Null is a keyword left out and None its documented default; both leave the shared value in
    // place. With rate=48000 and to_rate=44100, the first side is built at 48000 and the second at
    // 44100.
    if (rate != nullptr && rate != Py_None)
        side[kRate] = rate;
    if (fps != nullptr && fps != Py_None)
        side[kFps] = fps;
    return MakeFormat("convert", side);
}

// Builds two displays from one set of keywords and leaves the time arithmetic to the library's
// Convert. The slots are 0 for the text, 1 and 2 for the displays, 3 lenient, 4 rounding, 5 and 6
// the sample rates, 7 and 8 the frame rates, and from 9 the shared settings. The signature's names
// and these indices have to change together.
PyObject* ConvertFunction(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature(
        "convert", {"text"}, 1, {"from_", "to", "lenient", "rounding", "from_rate", "to_rate", "from_fps", "to_fps"},
        {TAVRO_PYTHON_SETTING_NAMES});
    std::array<PyObject*, 9 + kSettingCount> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    const SettingValues shared = SettingsOf(&values[9]);
    // `format` is among the shared names, so Unpack accepts it, but each side has its own display
    // and Side would overwrite it silently. Refusing it here tells the caller which keywords to
    // use.
    if (shared[kFormat] != nullptr) {
        PyErr_SetString(PyExc_TypeError, "convert() got an unexpected keyword argument 'format': use from_= and to=");
        return nullptr;
    }
    // Made once and kept for the life of the process, so that they can stand in for a missing
    // from_ or to just as a borrowed argument would, with no reference to release.
    static PyObject* const smpte = PyUnicode_InternFromString("smpte");
    static PyObject* const decimal = PyUnicode_InternFromString("decimal");
    // A chain in which each value is tried only if the one before it succeeded. The last,
    // `reading`, stands for all four, which makes *from, *to and *text valid further down and
    // keeps the first error.
    const std::optional<DisplayFormat> from = Side(shared, values[1] ? values[1] : smpte, values[5], values[7]);
    const std::optional<DisplayFormat> to =
        from ? Side(shared, values[2] ? values[2] : decimal, values[6], values[8]) : std::nullopt;
    const std::optional<std::string_view> text = to ? ToText(values[0], {"convert", "text"}) : std::nullopt;
    const std::optional<Reading> reading = text ? ToReading(values[3]) : std::nullopt;
    if (!reading)
        return nullptr;
    ConvertOptions options;
    options.reading = *reading;
    if (values[4] != nullptr && values[4] != Py_None) {
        const std::optional<Rounding> rounding = ToRounding(values[4], {"convert", "rounding"});
        if (!rounding)
            return nullptr;
        options.rounding = *rounding;
    }
    Result<std::string> converted = Convert(*text, *from, *to, options);
    return converted ? NewText(*converted) : Raise(converted.error());
}

PyObject* FormatManyFunction(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("format_many", {"positions"}, 1, {"output"}, {TAVRO_PYTHON_SETTING_NAMES});
    std::array<PyObject*, 2 + kSettingCount> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    // The settings are read once for the whole batch. `output` is passed on as it came, null when
    // left out.
    const std::optional<DisplayFormat> format = MakeFormat("format_many", SettingsOf(&values[2]));
    return format ? FormatMany(*format, values[0], values[1]) : nullptr;
}

PyObject* ParseManyFunction(PyObject*, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("parse_many", {"texts"}, 1, {"lenient"}, {TAVRO_PYTHON_SETTING_NAMES});
    std::array<PyObject*, 2 + kSettingCount> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    const std::optional<DisplayFormat> format = MakeFormat("parse_many", SettingsOf(&values[2]));
    // The flag is read before the first text, so a bad one fails without any text being parsed.
    const std::optional<Reading> reading = format ? ToReading(values[1]) : std::nullopt;
    return reading ? ParseMany(*format, values[0], *reading) : nullptr;
}

// ---- DisplayFormat

constexpr const char* kDisplayFormatDoc = "DisplayFormat(*, " TAVRO_SETTINGS_SIGNATURE R"()
--

A display with its settings checked once, for many calls.

DisplayFormat(**keywords) takes the keywords of tavro.format; its methods do
what the functions of the same names do, without reading the settings again.
Immutable; safe to share between threads. Two are equal when their settings
are, and a DisplayFormat pickles as its settings.

>>> drop = tavro.DisplayFormat(format="smpte-drop", fps="29.97df")
>>> drop.format(2882880)
'00:01:00;02'
>>> drop.parse("00:01:00;02"), drop.parse("00;01;00;02")
(2882880, 2882880)
)" TAVRO_SETTINGS_DOC;

PyObject* ConstructDisplayFormat(PyObject*, PyObject* const* arguments, std::size_t count, PyObject* keywordNames) {
    // No positional names, so DisplayFormat("smpte") is refused, and the settings fill `values`
    // from slot 0 without SettingsOf.
    static const Signature signature("DisplayFormat", {}, 0, {TAVRO_PYTHON_SETTING_NAMES});
    SettingValues values;
    // In a vectorcall the top bit of `count` may be a flag, PY_VECTORCALL_ARGUMENTS_OFFSET.
    // PyVectorcall_NARGS takes it off; left on, the count would be enormous.
    if (!signature.Unpack(arguments, PyVectorcall_NARGS(count), keywordNames, values.data()))
        return nullptr;
    const std::optional<DisplayFormat> format = MakeFormat("DisplayFormat", values);
    return format ? Wrap(*format) : nullptr;
}

PyObject* FormatMethod(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    // The plain call with one positional argument skips the unpacking. With position=..., count is
    // 0 and keywordNames is set, so that call goes on to the signature, as does one with a wrong
    // number of arguments.
    if (count == 1 && keywordNames == nullptr)
        return FormatPosition(Self<DisplayFormat>(self), arguments[0], "DisplayFormat.format");
    static const Signature signature("DisplayFormat.format", {"position"}, 1);
    PyObject* position;
    if (!signature.Unpack(arguments, count, keywordNames, &position))
        return nullptr;
    return FormatPosition(Self<DisplayFormat>(self), position, "DisplayFormat.format");
}

PyObject* ParseMethod(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    // Null is also what the slower path passes when lenient is left out, so both give the same
    // result.
    if (count == 1 && keywordNames == nullptr)
        return ParseText(Self<DisplayFormat>(self), arguments[0], nullptr, "DisplayFormat.parse");
    static const Signature signature("DisplayFormat.parse", {"text"}, 1, {"lenient"});
    std::array<PyObject*, 2> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    return ParseText(Self<DisplayFormat>(self), values[0], values[1], "DisplayFormat.parse");
}

PyObject* FormatManyMethod(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("DisplayFormat.format_many", {"positions"}, 1, {"output"});
    std::array<PyObject*, 2> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    return FormatMany(Self<DisplayFormat>(self), values[0], values[1]);
}

PyObject* ParseManyMethod(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames) {
    static const Signature signature("DisplayFormat.parse_many", {"texts"}, 1, {"lenient"});
    std::array<PyObject*, 2> values;
    if (!signature.Unpack(arguments, count, keywordNames, values.data()))
        return nullptr;
    const std::optional<Reading> reading = ToReading(values[1]);
    return reading ? ParseMany(Self<DisplayFormat>(self), values[0], *reading) : nullptr;
}

// The settings as the keywords that make the same DisplayFormat, in the order of Setting: what a
// DisplayFormat pickles as and is equal and hashed by.
PyObject* SettingsTuple(const DisplaySettings& settings) {
    // Py_BuildValue's O takes a reference of its own, so these two are released here on success as
    // well as on failure.
    Ref fps(Wrap(settings.frameRate));
    // ticksPerBeat is -1 for a decimal beat fraction. The tuple holds the word the keyword takes
    // for it, while 100 stays the int 100.
    Ref ticks(settings.meter.ticksPerBeat == -1 ? PyUnicode_FromString("decimal")
                                                : PyLong_FromLong(settings.meter.ticksPerBeat));
    if (!fps || !ticks)
        return nullptr;
    const std::string name(DisplayName(settings.display));
    const std::string style(DropFrameStyleName(settings.dropFrameStyle));
    // One letter per item: s a text, i an int, O an object, d a double, (ii) the meter as a pair
    // such as (4, 4). The arguments are variadic, so their types must match the letters. A new
    // setting needs its place here too, or DisplayFormatReduce would read past the end of the
    // tuple.
    return Py_BuildValue("(siOd(ii)OdOOisO)", name.c_str(), settings.sampleRate, fps.get(), settings.meter.tempo,
                         settings.meter.beatsPerBar, settings.meter.beatUnit, ticks.get(), settings.meter.offsetMs,
                         settings.duration ? Py_True : Py_False, settings.wrap24Hours ? Py_True : Py_False,
                         settings.decimals, style.c_str(), settings.plainNumbers ? Py_True : Py_False);
}

// Pickles as the call copyreg.__newobj_ex__(type, (), keywords), which on loading runs the type's
// __new__ with the settings as keywords.
PyObject* DisplayFormatReduce(PyObject* self, PyObject*) {
    Ref settings(SettingsTuple(Self<DisplayFormat>(self).Settings()));
    Ref keywords(settings ? PyDict_New() : nullptr);
    if (!keywords)
        return nullptr;
    static constexpr const char* kNames[] = {TAVRO_PYTHON_SETTING_NAMES};
    // Name i goes with item i, so both lists must keep one order. PyTuple_GET_ITEM checks no
    // bounds and only lends the item; the dict takes its own reference.
    for (std::size_t i = 0; i < kSettingCount; ++i)
        if (PyDict_SetItemString(keywords.get(), kNames[i], PyTuple_GET_ITEM(settings.get(), i)) != 0)
            return nullptr;
    // copyreg's constructor with keywords, which every pickle protocol can write.
    Ref copyreg(PyImport_ImportModule("copyreg"));
    Ref make(copyreg ? PyObject_GetAttrString(copyreg.get(), "__newobj_ex__") : nullptr);
    return make ? Py_BuildValue("(O(O()O))", make.get(), Py_TYPE(self), keywords.get()) : nullptr;
}

PyObject* DisplayFormatCompare(PyObject* self, PyObject* other, int operation) {
    // With NotImplemented Python tries the other operand and then falls back: == with some other
    // type becomes False, and < raises TypeError.
    if (Unwrap<DisplayFormat>(other) == nullptr || (operation != Py_EQ && operation != Py_NE))
        Py_RETURN_NOTIMPLEMENTED;
    // Compares what the settings came to, not how they were written: meter="3/4" and meter=(3, 4)
    // both stand here as the pair (3, 4).
    Ref left(SettingsTuple(Self<DisplayFormat>(self).Settings()));
    Ref right(left ? SettingsTuple(Self<DisplayFormat>(other).Settings()) : nullptr);
    return right ? PyObject_RichCompare(left.get(), right.get(), operation) : nullptr;
}

// Hashes the tuple that the comparison uses, which keeps the rule that equal objects have equal
// hashes. Each item has to be hashable, the FrameRate included. Python takes -1 as failure, with
// the error set.
Py_hash_t DisplayFormatHash(PyObject* self) {
    Ref settings(SettingsTuple(Self<DisplayFormat>(self).Settings()));
    return settings ? PyObject_Hash(settings.get()) : -1;
}

PyObject* DisplayFormatRepr(PyObject* self) {
    const DisplaySettings& settings = Self<DisplayFormat>(self).Settings();
    const std::string name(DisplayName(settings.display));
    return PyUnicode_FromFormat("<DisplayFormat %s at %d Hz, %s fps>", name.c_str(), settings.sampleRate,
                                settings.frameRate.ToString().c_str());
}

PyObject* FormatName(PyObject* self, void*) {
    return NewText(DisplayName(Self<DisplayFormat>(self).Settings().display));
}
PyObject* SampleRate(PyObject* self, void*) { return PyLong_FromLong(Self<DisplayFormat>(self).Settings().sampleRate); }
PyObject* Fps(PyObject* self, void*) { return Wrap(Self<DisplayFormat>(self).Settings().frameRate); }

// The null setters make these read-only, which matters because the hash is taken from the
// settings: an object used as a dict key must not change. The empty entry ends the table.
PyGetSetDef kDisplayFormatProperties[] = {
    {"format_name", Guarded<FormatName>, nullptr, "The display's name.", nullptr},
    {"rate", Guarded<SampleRate>, nullptr, "Samples per second.", nullptr},
    {"fps", Guarded<Fps>, nullptr, "The frame rate, a tavro.FrameRate.", nullptr},
    {},
};

// Python splits the first line, up to the "--", off each text as the method's signature.
PyMethodDef kDisplayFormatMethods[] = {
    {"format", FastCall<FormatMethod>(), METH_FASTCALL | METH_KEYWORDS,
     "format($self, /, position)\n--\n\nThe text of a sample position, as tavro.format."},
    {"parse", FastCall<ParseMethod>(), METH_FASTCALL | METH_KEYWORDS,
     "parse($self, /, text, *, lenient=False)\n--\n\nThe sample position of a text, as tavro.parse."},
    {"format_many", FastCall<FormatManyMethod>(), METH_FASTCALL | METH_KEYWORDS,
     "format_many($self, /, positions, *, output='list')\n--\n\nThe texts of many positions, as tavro.format_many."},
    {"parse_many", FastCall<ParseManyMethod>(), METH_FASTCALL | METH_KEYWORDS,
     "parse_many($self, /, texts, *, lenient=False)\n--\n\nThe positions of many texts, as tavro.parse_many."},
    {"__reduce__", Guarded<DisplayFormatReduce>, METH_NOARGS, nullptr},
    {},
};

// Hash and comparison belong together: a type with only the comparison would not be hashable.
// Py_tp_new is what unpickling calls.
PyType_Slot kDisplayFormatSlots[] = {
    {Py_tp_doc, const_cast<char*>(kDisplayFormatDoc)},
    {Py_tp_new, reinterpret_cast<void*>(NewByVectorcall)},
    {Py_tp_dealloc, reinterpret_cast<void*>(Dealloc<DisplayFormat>)},
    {Py_tp_repr, reinterpret_cast<void*>(Guarded<DisplayFormatRepr>)},
    {Py_tp_hash, reinterpret_cast<void*>(Guarded<DisplayFormatHash>)},
    {Py_tp_richcompare, reinterpret_cast<void*>(Guarded<DisplayFormatCompare>)},
    {Py_tp_getset, kDisplayFormatProperties},
    {Py_tp_methods, kDisplayFormatMethods},
    {},
};

} // namespace

// The raw strings begin with ")" to close the bracket that the signature macro leaves open. Inside
// them, a closing bracket followed at once by a double quote would end the literal. The drop-frame
// example: at 48000 Hz and 30000/1001 fps a frame lasts 1601.6 samples, so 2882880 is frame 1800,
// the first of minute 1, and its label is ;02 because drop-frame counting skips ;00 and ;01 there.
PyMethodDef kFormatFunctions[] = {
    {"format", FastCall<FormatFunction>(), METH_FASTCALL | METH_KEYWORDS,
     "format($module, /, position, *, " TAVRO_SETTINGS_SIGNATURE R"()
--

The text of a sample position in a display, as `tavro format` writes it.

>>> tavro.format(178710400)
'01:02:03:04'
>>> tavro.format(2882880, format="smpte-drop", fps="29.97df", rate=48000)
'00:01:00;02'
>>> tavro.format(2882880, format="smpte-drop", drop_frame_style="all")
'00;01;00;02'
>>> tavro.format(48000, format="seconds", decimals=1)
'1.0'
)" TAVRO_SETTINGS_DOC},
    {"parse", FastCall<ParseFunction>(), METH_FASTCALL | METH_KEYWORDS,
     "parse($module, /, text, *, lenient=False, " TAVRO_SETTINGS_SIGNATURE R"()
--

The sample position of a display text, as `tavro parse` reads it: strictly
(a TimecodeError naming the text and the reason for anything that is not one
of the display's forms), or with lenient=True as the host application's time
display reads it: every character that is not a digit separates fields; "."
starts a fraction of the last field read, after which reading ends; fields
fill frames, seconds, minutes, hours from the right, missing ones are 0, and
a field beyond its range carries into the next ("01:00:00.00" is one minute,
"1.2.3.4" is frame 1 and 0.2 of a frame). Empty or blank text is refused in
both modes.

>>> tavro.parse("00:00:01:00")
48000
>>> tavro.parse("00:00:00:30")
Traceback (most recent call last):
    ...
tavro.TimecodeError: '00:00:00:30': frame 30 does not exist at 30 fps (frames run 0 to 29)
>>> tavro.parse("-00:00:01:00", lenient=True)
-48000
)" TAVRO_SETTINGS_DOC},
    {"convert", FastCall<ConvertFunction>(), METH_FASTCALL | METH_KEYWORDS,
     R"(convert($module, /, text, *, from_='smpte', to='decimal', lenient=False, rounding=None, from_rate=None, to_rate=None, from_fps=None, to_fps=None, rate=48000, fps=30, tempo=None, meter='4/4', ticks=100, offset_ms=0.0, duration=False, wrap_24h=False, decimals=3, drop_frame_style='frames', plain=False)
--

Text in one display to text in another, as `tavro convert` does. from_rate,
to_rate, from_fps and to_fps give each side its own sample and frame rate
(each defaulting to rate and fps). The text's position is its first sample,
carried exactly to the first sample at or after that instant at to_rate, and
shown in the frame that holds it at to_fps. With rounding ("nearest", "down"
or "up"), a timecode moves to a frame at to_fps instead, exactly and with no
sample rate in it, as Timecode.convert_to moves it.

>>> tavro.convert("01:00:00:00", from_="smpte", to="smpte-drop")
'01:00:00;00'
>>> tavro.convert("01:00:00:00", to="smpte", from_fps=24, to_fps=25)
'01:00:00:00'
>>> tavro.convert("48000", from_="samples", to="samples", to_rate=44100)
'44100'

The other keywords are those of tavro.format.
)"},
    {"format_many", FastCall<FormatManyFunction>(), METH_FASTCALL | METH_KEYWORDS,
     "format_many($module, /, positions, *, output='list', " TAVRO_SETTINGS_SIGNATURE R"()
--

tavro.format of every position of an iterable of int or a 1-D int64 array
(numpy, array.array("q")), in one call. A failure raises TimecodeError with
.index set.

output="list" (the default) gives a list of str; making them needs the GIL,
which the call holds throughout. output="array" gives a numpy array of
fixed-width bytes (dtype S<n>, n the widest text), made with the GIL released
for the whole work, so that threads format in parallel; parse_many reads such
an array back the same way.

>>> tavro.format_many([0, 48000, 96000], format="smpte-compact")
['0.00', '1:00.00', '2:00.00']
>>> tavro.format_many([0, 48000], output="array")
array([b'00:00:00:00', b'00:00:01:00'], dtype='|S11')
)" TAVRO_SETTINGS_DOC},
    {"parse_many", FastCall<ParseManyFunction>(), METH_FASTCALL | METH_KEYWORDS,
     "parse_many($module, /, texts, *, lenient=False, " TAVRO_SETTINGS_SIGNATURE R"()
--

tavro.parse of every text, into a numpy int64 array, in one call: texts an
iterable of str (read with the GIL held), or a 1-D numpy array of fixed-width
bytes as format_many(output="array") makes (read with the GIL released). The
first text that fails raises TimecodeError with .index set. Needs numpy.

>>> tavro.parse_many(["00:00:00:00", "00:00:01:00"]).tolist()
[0, 48000]
)" TAVRO_SETTINGS_DOC},
    {},
};

// The size given here and Dealloc<DisplayFormat> in the slots have to name the same class, since
// one allocates what the other takes down.
bool AddDisplayFormat(PyObject* module) {
    gDisplayFormatType = MakeType(module, "tavro.DisplayFormat", sizeof(Box<DisplayFormat>), kDisplayFormatSlots,
                                  Guarded<ConstructDisplayFormat>);
    return gDisplayFormatType != nullptr;
}

} // namespace tavro::python
