#pragma once

// Python values as the library's settings: frame rates from a FrameRate, a
// text or a whole number; displays from a name or number; the musical
// options as the tavro command takes them. Nothing here computes time.

#include <pybind11/pybind11.h>
#include <boost/container/small_vector.hpp>

#include <cstdint>
#include <string_view>

#include "Timecode/Display.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Timecode.h"

namespace tavro::python {

// fps=: a tavro.FrameRate, a text as FrameRate reads it ("29.97df"), or a whole number.
timecode::FrameRate ToFrameRate(pybind11::handle value);

// A position or frame count: an int (or anything with __index__) that fits 64 bits; TypeError or
// OverflowError naming `function` otherwise.
std::int64_t ToInt64(pybind11::handle value, const char* function);

// rounding=: "nearest", "down" or "up".
timecode::Rounding ToRounding(std::string_view name);

// The keyword arguments of one call. Each is taken by name once it is
// understood; Finish() refuses any that no one took, as Python does.
class Keywords {
public:
    Keywords(const char* function, const pybind11::kwargs& keywords);

    // The argument, or a null handle when it was not given.
    pybind11::handle Take(std::string_view name);
    bool TakeFlag(std::string_view name, bool fallback);
    void Finish() const;

    const char* Function() const { return mFunction; }

private:
    struct Entry {
        std::string_view name;
        pybind11::handle value;
        bool taken;
    };
    const char* mFunction;
    // Calls pass a handful of keywords: no allocation for them.
    boost::container::small_vector<Entry, 12> mEntries;
};

// Display settings from the command's option names: the display, sample rate and frame rate from the
// three arguments given (null for the defaults smpte, 48000 and 30), the rest (tempo, meter, ticks,
// offset_ms, duration, wrap_24h, decimals) from `keywords`. Checked by the library: a TimecodeError if
// they are unusable.
timecode::DisplaySettings ToSettings(Keywords& keywords, pybind11::handle display, pybind11::handle rate,
                                     pybind11::handle fps);

// The usual case: format=, rate=, fps= and the rest, all by their own names.
timecode::DisplaySettings ToSettings(Keywords& keywords);

} // namespace tavro::python
