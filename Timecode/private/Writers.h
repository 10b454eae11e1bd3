#pragma once

// The parts of the displays that stand on the time core's writers.

#include <cstdint>
#include <string>
#include <string_view>

#include "Timecode/Display.h"
#include "Timecode/Result.h"
#include "Timecode/private/Exact.h"

namespace tavro::timecode::detail {

// The writer of a display's text, chosen once for its (checked) settings: it
// appends the text of a position to out, and fails, with out as it was, only
// where the display has no text for the position (beats and bars-beats far
// out). The timecode displays have one for each layout, with the layout a
// constant in it.
using Appender = Status (*)(std::string& out, std::int64_t samples, const DisplaySettings& settings);
Appender AppenderOf(const DisplaySettings& settings);

// Strictly reads bar ":" beat "." ticks (thousandths of a beat for
// ticksPerBeat -1) into the first sample that the display shows it at.
Result<std::int64_t> ReadBarsAndBeatsStrictly(std::string_view text, const DisplaySettings& settings);

// Feet+frames of a frame count at the gauge, replacing out's text:
// "62+08", "-0+01".
void WriteFeetAndFramesOfFrames(std::string& out, Int128 frames, FilmGauge gauge);

// Whether the beats display shows the position as the text.
bool BeatsShow(std::int64_t samples, const DisplaySettings& settings, std::string_view text);

} // namespace tavro::timecode::detail
