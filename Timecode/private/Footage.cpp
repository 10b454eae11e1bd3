// Frame counts are split from their 128-bit magnitudes; feet read from text
// are at most 2^64, so feet × 64 stays far inside 128 bits before the count
// is checked against 64 bits.
#include "Timecode/private/Footage.h"

#include "Timecode/private/Errors.h"

namespace tavro::timecode {

namespace {

using detail::Int128;

// Table order matters in two places: GaugeName falls back to the first entry, and GaugeFromText
// lists the names in this order when it refuses a text.
constexpr GaugeInfo kGauges[] = {
    {FilmGauge::k35mm4Perf, "35mm-4perf", "35 mm film, 4 perforations a frame: 16 frames a foot"},
    {FilmGauge::k35mm3Perf, "35mm-3perf", "35 mm film, 3 perforations a frame: feet of 21, 21 and 22 frames"},
    {FilmGauge::k35mm2Perf, "35mm-2perf", "35 mm film, 2 perforations a frame: 32 frames a foot"},
    {FilmGauge::k16mm, "16mm", "16 mm film: 40 frames a foot"},
};

// The 3-perf case is here only to complete the switch. Its feet differ in length, so callers
// branch on k35mm3Perf before they ask for a fixed number.
int FixedFramesPerFoot(FilmGauge gauge) {
    switch (gauge) {
    case FilmGauge::k35mm2Perf:
        return 32;
    case FilmGauge::k16mm:
        return 40;
    case FilmGauge::k35mm4Perf:
    case FilmGauge::k35mm3Perf:
    default:
        return 16;
    }
}

Error Beyond(std::string_view text) {
    return detail::MakeError(ErrorCode::kOutOfRange,
                             detail::Quote(text) + " is beyond the range of a 64-bit frame count", text);
}

// 3-perf: three feet of 21, 21 and 22 frames make 64 frames.
constexpr int kThreePerfCycle = 64;
constexpr int kThreePerfShortFoot = 21;

} // namespace

namespace detail {

// A value cast from an integer outside the enum gives false here, whereas the arithmetic below
// would treat it as 4-perf through the default case.
bool IsKnownGauge(FilmGauge gauge) {
    for (const GaugeInfo& info : kGauges)
        if (info.gauge == gauge)
            return true;
    return false;
}

Int128 FirstFrameOfFoot(Int128 feet, FilmGauge gauge) {
    if (gauge != FilmGauge::k35mm3Perf)
        return feet * FixedFramesPerFoot(gauge);
    // The long foot comes last in the cycle, so feet start at 0, 21 and 42 within it and no
    // correction for the extra frame is needed. Foot 5 starts at 1 × 64 + 2 × 21 = 106.
    return feet / 3 * kThreePerfCycle + feet % 3 * kThreePerfShortFoot;
}

FootageSplit SplitFootage(Int128 frames, FilmGauge gauge) {
    if (gauge != FilmGauge::k35mm3Perf) {
        const int perFoot = FixedFramesPerFoot(gauge);
        return {frames / perFoot, static_cast<int>(frames % perFoot)};
    }
    const Int128 cycles = frames / kThreePerfCycle;
    const int rest = static_cast<int>(frames % kThreePerfCycle);
    // The cap keeps the 22nd frame of the long foot in that foot. For frame 127, rest is 63 and 63
    // / 21 = 3 would name a foot outside the cycle; capped to 2, the result is foot 5, frame 21.
    const int foot = rest / kThreePerfShortFoot < 2 ? rest / kThreePerfShortFoot : 2;
    return {cycles * 3 + foot, rest - foot * kThreePerfShortFoot};
}

Result<std::uint64_t> JoinFootage(std::uint64_t feet, std::uint64_t frames, FilmGauge gauge, std::string_view text) {
    // Only the place in the 3-perf cycle affects the length, and the remainder also keeps an
    // unsigned foot count above INT64_MAX out of the signed parameter.
    const int inFoot = FramesInFoot(gauge, static_cast<std::int64_t>(feet % 3));
    if (frames >= static_cast<std::uint64_t>(inFoot))
        return MakeError(ErrorCode::kFieldOutOfRange,
                         "frame " + std::to_string(frames) + " does not exist in foot " + std::to_string(feet) +
                             " of " + GaugeDescription(gauge) + " (frames run 0 to " + std::to_string(inFoot - 1) + ")",
                         text);
    const Int128 count = FirstFrameOfFoot(feet, gauge) + frames;
    // Exactly 2^63 passes, because it is the magnitude of INT64_MIN. The caller, who knows the
    // sign, has to refuse it for a positive footage.
    if (count > Int128{1} << 63)
        return Beyond(text);
    return static_cast<std::uint64_t>(count);
}

std::string GaugeDescription(FilmGauge gauge) {
    switch (gauge) {
    case FilmGauge::k35mm3Perf:
        return "3-perf 35 mm film";
    case FilmGauge::k35mm2Perf:
        return "2-perf 35 mm film";
    case FilmGauge::k16mm:
        return "16 mm film";
    case FilmGauge::k35mm4Perf:
    default:
        return "4-perf 35 mm film";
    }
}

} // namespace detail

int FramesInFoot(FilmGauge gauge, std::int64_t foot) {
    if (gauge != FilmGauge::k35mm3Perf)
        return FixedFramesPerFoot(gauge);
    // The remainder takes the sign of the dividend in C++, so 3 is added to bring it into 0 to 2.
    // Foot -1 gives (-1 + 3) % 3 = 2, a 22-frame foot.
    const std::int64_t place = (foot % 3 + 3) % 3;
    return place == 2 ? kThreePerfShortFoot + 1 : kThreePerfShortFoot;
}

Footage FootageOf(std::int64_t frames, FilmGauge gauge) {
    const bool negative = frames < 0;
    // Widening comes before the negation because the magnitude of INT64_MIN does not fit 64 signed
    // bits.
    const detail::FootageSplit split = detail::SplitFootage(negative ? -Int128{frames} : Int128{frames}, gauge);
    // invariant: feet of a 64-bit magnitude are fewer than 2^63 (at least 16 frames a foot).
    return {negative, static_cast<std::int64_t>(split.feet), split.frames};
}

Result<std::int64_t> FramesOfFootage(const Footage& footage, FilmGauge gauge) {
    const std::string text =
        std::string(footage.negative ? "-" : "") + std::to_string(footage.feet) + "+" + std::to_string(footage.frames);
    // This must precede the casts to unsigned below, where -1 would turn into a huge count and be
    // reported as something else.
    if (footage.feet < 0 || footage.frames < 0)
        return detail::MakeError(
            ErrorCode::kFieldOutOfRange,
            detail::Quote(text) + ": feet and frames are counted from 0 (a footage before 0 is marked negative)", text);
    const Result<std::uint64_t> magnitude = detail::JoinFootage(
        static_cast<std::uint64_t>(footage.feet), static_cast<std::uint64_t>(footage.frames), gauge, text);
    if (!magnitude) {
        Error error = magnitude.error();
        // JoinFootage's field message names only the foot and frame, so the whole footage is put
        // in front. The out-of-range message already quotes it.
        if (error.code == ErrorCode::kFieldOutOfRange)
            error.message = detail::Quote(text) + ": " + error.message;
        return error;
    }
    // The subtraction is done unsigned, where it wraps, so a magnitude of 2^63 becomes INT64_MIN
    // without signed overflow. A negative zero footage simply gives 0.
    if (footage.negative)
        return static_cast<std::int64_t>(0 - *magnitude);
    // For a positive footage the limit is one lower than the one JoinFootage applies.
    if (*magnitude > static_cast<std::uint64_t>(INT64_MAX))
        return Beyond(text);
    return static_cast<std::int64_t>(*magnitude);
}

std::string ToString(const Footage& footage) {
    std::string text = footage.negative ? "-" : "";
    text += std::to_string(footage.feet);
    // Frames are padded to two digits, so 5 feet 3 frames reads "5+03". The largest frame number
    // of the known gauges is 39, so two digits suffice for them.
    text += footage.frames < 10 ? "+0" : "+";
    text += std::to_string(footage.frames);
    return text;
}

std::span<const GaugeInfo> AllGauges() { return kGauges; }

std::string_view GaugeName(FilmGauge gauge) {
    for (const GaugeInfo& info : kGauges)
        if (info.gauge == gauge)
            return info.name;
    return kGauges[0].name;
}

// The match is exact: case counts and blanks are not trimmed.
Result<FilmGauge> GaugeFromText(std::string_view text) {
    for (const GaugeInfo& info : kGauges)
        if (info.name == text)
            return info.gauge;
    // The list is built from the table, so a gauge added there appears in the message without a
    // change here.
    std::string names;
    for (const GaugeInfo& info : kGauges) {
        if (!names.empty())
            names += ", ";
        names += info.name;
    }
    return detail::MakeError(ErrorCode::kBadSettings, "gauge " + detail::Quote(text) + " is not a film gauge: " + names,
                             text);
}

} // namespace tavro::timecode
