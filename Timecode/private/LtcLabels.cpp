// Labels of LTC frames. Positions are frame counts in int64; a day of labels
// is at most 2592000 frames, so every position handled here is far inside
// its range. The label text of a position comes from Timecode, the one place
// that numbers frames (drop-frame included), and is read back by it too.

#include "Timecode/private/LtcLabels.h"

#include <string>

namespace tavro::timecode::ltc {

namespace {

Error SettingsError(ErrorCode code, std::string message) {
    return Error{code, std::move(message), {}};
}

int Digit(char c) { return c - '0'; }

} // namespace

LTC_TV_STANDARD StandardOf(FrameRate rate) {
    switch (rate.Nominal()) {
    case 24: return LTC_TV_FILM_24;
    case 25: return LTC_TV_625_50;
    default: return LTC_TV_525_60;
    }
}

Status CheckSampleRate(int sampleRate) {
    if (sampleRate < kLtcLowestSampleRate || sampleRate > kLtcHighestSampleRate) {
        return SettingsError(ErrorCode::kBadSampleRate,
                             "sample rate " + std::to_string(sampleRate) + " Hz is outside the " +
                                 std::to_string(kLtcLowestSampleRate) + " to " +
                                 std::to_string(kLtcHighestSampleRate) + " Hz that LTC is written and read at");
    }
    return {};
}

Status CheckLtcRate(FrameRate rate) {
    if (!IsLtcRate(rate)) {
        return SettingsError(ErrorCode::kBadFrameRate,
                             "LTC runs at 24, 25, 29.97df, 29.97, 30 and 23.976 fps, not at " + rate.ToString());
    }
    return {};
}

std::int64_t FramesPerDay(FrameRate rate) {
    const int last = rate.Nominal() - 1;
    std::string text = "23:59:59";
    text += rate.IsDropFrame() ? ';' : ':';
    text += std::to_string(last / 10);
    text += std::to_string(last % 10);
    // invariant: the last label of the day exists at every LTC rate.
    return Timecode::Parse(text, rate)->Frames() + 1;
}

void SetLabel(LTCFrame& frame, std::int64_t frames, FrameRate rate) {
    // "HH:MM:SS:FF", hours modulo 24.
    const std::string text = Timecode(frames, rate).ToString(true);
    frame.hours_tens = Digit(text[0]) & 0x3;
    frame.hours_units = Digit(text[1]);
    frame.mins_tens = Digit(text[3]);
    frame.mins_units = Digit(text[4]);
    frame.secs_tens = Digit(text[6]);
    frame.secs_units = Digit(text[7]);
    frame.frame_tens = Digit(text[9]) & 0x3;
    frame.frame_units = Digit(text[10]);
}

std::optional<std::int64_t> LabelPosition(const LTCFrame& frame, FrameRate rate) {
    const unsigned units[] = {frame.hours_units, frame.mins_units, frame.secs_units, frame.frame_units};
    for (unsigned u : units) {
        if (u > 9) return std::nullopt;
    }
    const unsigned tens[] = {frame.hours_tens, frame.mins_tens, frame.secs_tens, frame.frame_tens};
    if (tens[0] * 10 + units[0] > 23) return std::nullopt;
    std::string text;
    for (int field = 0; field < 4; ++field) {
        if (field > 0) text += (field == 3 && rate.IsDropFrame()) ? ';' : ':';
        text += static_cast<char>('0' + tens[field]);
        text += static_cast<char>('0' + units[field]);
    }
    // Minutes and seconds tens above 5, frames beyond the rate and dropped labels are refused here.
    Result<Timecode> label = Timecode::Parse(text, rate);
    if (!label) return std::nullopt;
    return label->Frames();
}

std::int64_t FirstSampleOf(std::int64_t frames, FrameRate rate, int sampleRate) {
    // invariant: |frames| stays within a few days of labels and sampleRate <= kLtcHighestSampleRate, so
    // the product is below 2^50.
    return *Timecode(frames, rate).FirstSample(sampleRate);
}

} // namespace tavro::timecode::ltc

namespace tavro::timecode {

bool IsLtcRate(FrameRate rate) {
    switch (rate.Nominal()) {
    case 24: return !rate.IsDropFrame();
    case 25: return !rate.IsFractional();
    case 30: return true;
    default: return false;
    }
}

} // namespace tavro::timecode
