#pragma once

// A display text shown in another display, at another frame rate or sample
// rate: what the tavro command's convert answers, for every surface.

#include <optional>
#include <string>
#include <string_view>

#include "Timecode/Display.h"
#include "Timecode/Export.h"
#include "Timecode/Result.h"
#include "Timecode/Timecode.h"

namespace tavro::timecode {

struct ConvertOptions {
    // With a rounding, a timecode read in kSmpte at from's frame rate moves to a frame at to's
    // frame rate, rounded as asked (Timecode::ConvertTo), instead of showing the frame that holds
    // its first sample; it needs from to be kSmpte (kBadSettings otherwise).
    std::optional<Rounding> rounding;
    Reading reading = Reading::kStrict;
};

// The text read in from and shown in to. Without a rounding, the text's position in samples at
// from's sample rate goes to the first sample at or after that instant at to's sample rate
// (exactly), and to shows it.
//   Convert("01:00:00:00", smpte, smpte-drop) → "01;00;00;00"
//   Convert("48000", samples at 48 kHz, samples at 44.1 kHz) → "44100"
//   Convert("00:00:00:23", smpte at 24, smpte at 25, {Rounding::kNearest}) → "00:00:00:24"
TAVRO_TIMECODE_API Result<std::string> Convert(std::string_view text, const DisplayFormat& from,
                                               const DisplayFormat& to, const ConvertOptions& options = {});

} // namespace tavro::timecode
