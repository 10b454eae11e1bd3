// Labels of LTC frames. Positions are frame counts in int64; a day of labels
// is at most 2592000 frames, so every label handled here is far inside its
// range. Labels are split and read by the interface's own label code, the one
// place that numbers frames (drop-frame included).

#include "Timecode/private/LtcLabels.h"

#include <string>

#include "Timecode/private/Exact.h"
#include "Timecode/private/Labels.h"

namespace tavro::timecode::ltc {

namespace {

Error SettingsError(ErrorCode code, std::string message) { return Error{code, std::move(message), {}}; }

} // namespace

LTC_TV_STANDARD StandardOf(FrameRate rate) {
    switch (rate.Nominal()) {
    case 24:
        return LTC_TV_FILM_24;
    case 25:
        return LTC_TV_625_50;
    default:
        return LTC_TV_525_60;
    }
}

Status CheckSampleRate(int sampleRate) {
    if (sampleRate < kLtcLowestSampleRate || sampleRate > kLtcHighestSampleRate) {
        return SettingsError(ErrorCode::kBadSampleRate,
                             "sample rate " + std::to_string(sampleRate) + " Hz is outside the " +
                                 std::to_string(kLtcLowestSampleRate) + " to " + std::to_string(kLtcHighestSampleRate) +
                                 " Hz that LTC is written and read at");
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
    return static_cast<std::int64_t>(detail::LabelsPerDay(rate.Nominal(), rate.IsDropFrame()));
}

void SetLabel(LTCFrame& frame, std::int64_t frames, FrameRate rate) {
    const std::int64_t day = FramesPerDay(rate);
    std::int64_t inDay = frames % day;
    if (inDay < 0)
        inDay += day;
    const detail::LabelFields label = detail::SplitLabel(inDay, rate.Nominal(), rate.IsDropFrame());
    // invariant: hours < 24, minutes and seconds < 60, frames < 30.
    const auto hours = static_cast<unsigned>(label.hours);
    frame.hours_tens = hours / 10;
    frame.hours_units = hours % 10;
    frame.mins_tens = label.minutes / 10;
    frame.mins_units = label.minutes % 10;
    frame.secs_tens = label.seconds / 10;
    frame.secs_units = label.seconds % 10;
    frame.frame_tens = label.frames / 10;
    frame.frame_units = label.frames % 10;
}

std::optional<std::int64_t> LabelPosition(const LTCFrame& frame, FrameRate rate) {
    const unsigned units[] = {frame.hours_units, frame.mins_units, frame.secs_units, frame.frame_units};
    for (unsigned u : units) {
        if (u > 9)
            return std::nullopt;
    }
    const unsigned tens[] = {frame.hours_tens, frame.mins_tens, frame.secs_tens, frame.frame_tens};
    if (tens[0] * 10 + units[0] > 23)
        return std::nullopt;
    std::string text;
    for (int field = 0; field < 4; ++field) {
        if (field > 0)
            text += (field == 3 && rate.IsDropFrame()) ? ';' : ':';
        text += static_cast<char>('0' + tens[field]);
        text += static_cast<char>('0' + units[field]);
    }
    // Minutes and seconds tens above 5, frames beyond the rate and dropped labels are refused here.
    Result<Timecode> label = Timecode::Parse(text, rate);
    if (!label)
        return std::nullopt;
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
    case 24:
        return !rate.IsDropFrame();
    case 25:
        return !rate.IsFractional();
    case 30:
        return true;
    default:
        return false;
    }
}

} // namespace tavro::timecode
