#pragma once

#include <cstdint>

#include "Core/WideString.h"

// The way a display is usually first written: a fresh std::wostringstream per
// call with fill and width for the padded fields, and a fresh
// std::wistringstream per text read back. Same inputs and texts as the floor.
namespace bench::naive {

using vantrel::utility::WideString;

void WriteSmpte(WideString& outText, std::int64_t inSamples, int inSampleRate, int inFrameRate);
void WriteDropFrame(WideString& outText, std::int64_t inSamples, int inSampleRate);
void WriteFrames(WideString& outText, std::int64_t inSamples, int inSampleRate, int inFrameRate);
void WriteDecimal(WideString& outText, std::int64_t inSamples, int inSampleRate);
void WriteMilliseconds(WideString& outText, std::int64_t inSamples, int inSampleRate);
void WriteBeats(WideString& outText, std::int64_t inSamples, int inSampleRate, double inTempo);
void WriteBarsAndBeats(WideString& outText, std::int64_t inSamples, int inSampleRate, double inTempo);

std::int64_t ReadSmpte(const WideString& inText, int inSampleRate, int inFrameRate);
std::int64_t ReadDropFrame(const WideString& inText, int inSampleRate);
std::int64_t ReadDecimal(const WideString& inText, int inSampleRate);
std::int64_t ReadBarsAndBeats(const WideString& inText, int inSampleRate, double inTempo);

} // namespace bench::naive
