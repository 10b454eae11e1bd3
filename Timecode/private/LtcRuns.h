#pragma once

// Runs of continuous timecode from the frames of a recording.

#include <vector>

#include "Timecode/Ltc.h"

namespace tavro::timecode::ltc {

// The runs of `frames` (in order of their samples), each frame in exactly one run.
std::vector<LtcRun> FindRuns(const std::vector<LtcFrame>& frames, int sampleRate, FrameRate rate);

} // namespace tavro::timecode::ltc
