#pragma once

#include <cstdint>

#include "Core/WideString.h"

// The least work that each display's text can take: fields by plain integer
// division, digits written into a stack buffer, one assignment into a string
// whose capacity is reused. Only the positions, rates and texts of the
// benchmarks are handled (non-negative positions, 30 frames per second).
namespace bench::floor {

using vantrel::utility::WideString;

void WriteSmpte(WideString& outText, std::int64_t inSamples, int inSampleRate, int inFrameRate);
void WriteDropFrame(WideString& outText, std::int64_t inSamples, int inSampleRate);
void WriteFrames(WideString& outText, std::int64_t inSamples, int inSampleRate, int inFrameRate);
void WriteDecimal(WideString& outText, std::int64_t inSamples, int inSampleRate);
void WriteMilliseconds(WideString& outText, std::int64_t inSamples, int inSampleRate);
void WriteBeats(WideString& outText, std::int64_t inSamples, int inSampleRate, double inTempo);
// 4/4 at 100 ticks per beat, bar 1 at sample 0.
void WriteBarsAndBeats(WideString& outText, std::int64_t inSamples, int inSampleRate, double inTempo);

// Readers of the texts above, with the same rounding as Tavro's.
std::int64_t ReadSmpte(const WideString& inText, int inSampleRate, int inFrameRate);
std::int64_t ReadDropFrame(const WideString& inText, int inSampleRate);
std::int64_t ReadDecimal(const WideString& inText, int inSampleRate);
std::int64_t ReadBarsAndBeats(const WideString& inText, int inSampleRate, double inTempo);

} // namespace bench::floor
