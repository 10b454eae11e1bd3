#pragma once

// Python values as the library's settings, with the tavro command's names:
// frame rates from a FrameRate, a text or a whole number; displays from a
// name or a number; the musical options as the command takes them. Nothing
// here computes time: the library reads and checks every setting.

#include <array>
#include <cstddef>
#include <optional>

#include "Arguments.h"
#include "Timecode/Display.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Timecode.h"

namespace tavro::python {

// fps=: a tavro.FrameRate, a text as FrameRate reads it ("29.97df"), or a whole number. A float is a
// TypeError: 29.97 is not 30000/1001.
std::optional<timecode::FrameRate> ToFrameRate(PyObject* value, Argument argument);

// drop_frame_style=: "frames" or "all", as the library names the styles.
std::optional<timecode::DropFrameStyle> ToDropFrameStyle(PyObject* value, Argument argument);

// rounding=: "nearest", "down" or "up".
std::optional<timecode::Rounding> ToRounding(PyObject* value, Argument argument);

// lenient=: strict unless true.
std::optional<timecode::Reading> ToReading(PyObject* lenient);

// The keywords of a display, in the order in which every function that takes them lists them last.
enum Setting : std::size_t {
    kFormat,
    kRate,
    kFps,
    kTempo,
    kMeter,
    kTicks,
    kOffsetMs,
    kDuration,
    kWrap24h,
    kDecimals,
    kDropFrameStyle,
    kPlain,
    kSettingCount
};
#define TAVRO_PYTHON_SETTING_NAMES                                                                       \
    "format", "rate", "fps", "tempo", "meter", "ticks", "offset_ms", "duration", "wrap_24h", "decimals", \
        "drop_frame_style", "plain"

// The values of those keywords, null where not given.
using SettingValues = std::array<PyObject*, kSettingCount>;

// The settings of `values` (null for the defaults: smpte, 48000, 30, ...), read by the library; a
// TimecodeError for what it refuses, TypeError for a wrong type. Not yet checked together:
// DisplayFormat::Make does that.
std::optional<timecode::DisplaySettings> ToSettings(const char* function, const SettingValues& values);

// The settings of `values`, checked together by DisplayFormat::Make.
std::optional<timecode::DisplayFormat> MakeFormat(const char* function, const SettingValues& values);

// The checked display of the settings of one call, for the one-call functions (format, parse): when a
// call gives the same objects as the call before (a loop calling tavro.format with constant keywords),
// its DisplayFormat is the one checked then. Only immutable values count as the same (str, int, float,
// bool, None, FrameRate); a call with anything else is checked afresh.
class FormatCache {
public:
    // Nullopt with the Python error set when the settings are refused.
    std::optional<timecode::DisplayFormat> Find(const char* function, const SettingValues& values);

private:
    // Strong references, so that no other object can take the address of one; a FormatCache is a
    // static that lives as long as the process.
    SettingValues mKey{};
    // The format of the last call; mKept when it is the one of mKey.
    std::optional<timecode::DisplayFormat> mFormat;
    bool mKept = false;
};

} // namespace tavro::python
