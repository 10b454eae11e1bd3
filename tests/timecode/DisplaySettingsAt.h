#pragma once

#include "Timecode/Display.h"

namespace timecode_test {

// Settings of a display at a frame rate given as text, the rest defaulted.
inline tavro::timecode::DisplaySettings Settings(tavro::timecode::Display display, const char* rate = "30") {
    tavro::timecode::DisplaySettings settings;
    settings.display = display;
    settings.frameRate = *tavro::timecode::FrameRate::Parse(rate);
    return settings;
}

} // namespace timecode_test
