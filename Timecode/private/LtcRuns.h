#pragma once

// Runs of continuous timecode from the frames of a recording, the trust rules
// that decide them, and the assembling of an LtcRecording.

#include <cstdint>
#include <vector>

#include "Timecode/Ltc.h"

namespace tavro::timecode::ltc {

// Where a frame was read whose label does not exist at the recording's rate: it is not one of the
// recording's frames, but a run may carry on over it as over any misread frame.
struct MisreadFrame {
    std::int64_t firstSample = 0;
    std::int64_t lastSample = 0;
    LtcDirection direction = LtcDirection::kForward;
};

// The runs of `frames` (in order of their samples, the suspect ones of odd parity marked), of a
// recording of `sampleCount` samples. Marks the frames the trust rules make suspect, and places the
// frames of runs at exact speed on the samples their labels have.
std::vector<LtcRun> FindRuns(std::vector<LtcFrame>& frames, const std::vector<MisreadFrame>& misread,
                             std::int64_t sampleCount, int sampleRate, FrameRate rate);

struct RecordingAccess {
    static LtcRecording Make(int sampleRate, FrameRate rate, std::int64_t sampleCount, std::vector<LtcFrame> frames,
                             std::vector<LtcRun> runs) {
        LtcRecording recording;
        recording.mSampleRate = sampleRate;
        recording.mRate = rate;
        recording.mSampleCount = sampleCount;
        recording.mFrames = std::move(frames);
        recording.mRuns = std::move(runs);
        return recording;
    }
    static void Warn(LtcRecording& recording, LtcWarningCode code, std::string message) {
        recording.mWarnings.push_back(LtcWarning{code, std::move(message)});
    }
};

} // namespace tavro::timecode::ltc
