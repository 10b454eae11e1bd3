/*
 * Translates between timecode formats and the text that names them, working from one constant
 * table. A format's number doubles as its position in that table: FormatFromText reads a number as
 * a position, and FormatLabel indexes with the enum value. An entry without a name is reached by
 * number, and the label printed for it is that same number, which FormatFromText reads back.
 */
#include "FormatNames.h"

#include <array>
#include <charconv>
#include <string>

namespace tavro::cli {

using namespace utility;

namespace {
// Each entry must sit at the index equal to its enum value, because FormatLabel looks it up by
// position without comparing mFormat.
constexpr std::array<FormatName, 15> kFormats{{
    {kTimecodeFormat_Decimal, "decimal", "clock time M:SS.mmm, H:MM:SS.mmm, from ten hours H:MM:SS.hh"},
    {kTimecodeFormat_Samples, "samples", "the sample count itself"},
    {kTimecodeFormat_SMPTE, "smpte", "SMPTE HH:MM:SS:FF at --fps"},
    {kTimecodeFormat_SMPTEFractionalNonDrop, "smpte-fractional", "HH:MM:SS:FF at --fps x 1000/1001, no frames dropped"},
    {kTimecodeFormat_SMPTEDropFrame, "smpte-drop", "drop-frame HH;MM;SS;FF at --fps x 1000/1001"},
    {kTimecodeFormat_Beats, "beats", "beats at --tempo, three decimals"},
    {kTimecodeFormat_BarsAndBeats, "bars-beats", "bar:beat.ticks of --meter at --tempo"},
    {kTimecodeFormat_Reserved, nullptr, "reserved: writes nothing, reads 0"},
    {kTimecodeFormat_Frames, "frames", "the position as a count of frames at --fps"},
    {kTimecodeFormat_FramesDropFrame, "frames-drop", "a count of frames at --fps x 1000/1001"},
    {kTimecodeFormat_SMPTECompactSubframes, "smpte-compact", "SMPTE without leading zero fields, with hundredths of a frame"},
    {kTimecodeFormat_Milliseconds, "ms", "milliseconds, six significant digits"},
    {kTimecodeFormat_SMPTEFractionalNonDropAlt1, nullptr, "as 3"},
    {kTimecodeFormat_SMPTEDropFrameAlt, nullptr, "as 4"},
    {kTimecodeFormat_SMPTEFractionalNonDropAlt2, nullptr, "as 3"},
}};
} // namespace

std::span<const FormatName> AllFormats() { return kFormats; }

std::optional<TimecodeFormat> FormatFromText(std::string_view inText) {
    for (const FormatName& entry : kFormats)
        if (entry.mName != nullptr && inText == entry.mName)
            return entry.mFormat;
    int number = -1;
    // The whole text has to be a number in range: "3" gives format 3, "3x" stops before the end,
    // "-1" and "15" fall outside 0 to 14, and empty text is an error.
    const auto [end, error] = std::from_chars(inText.data(), inText.data() + inText.size(), number);
    if (error == std::errc() && end == inText.data() + inText.size() && number >= 0 &&
        number < static_cast<int>(kFormats.size()))
        return static_cast<TimecodeFormat>(number);
    return std::nullopt;
}

std::string FormatLabel(TimecodeFormat inFormat) {
    // inFormat must be one of the table's values, 0 to 14.
    const FormatName& entry = kFormats[static_cast<std::size_t>(inFormat)];
    return entry.mName != nullptr ? entry.mName : std::to_string(static_cast<int>(inFormat));
}

bool IsMusicalFormat(TimecodeFormat inFormat) {
    return inFormat == kTimecodeFormat_Beats || inFormat == kTimecodeFormat_BarsAndBeats;
}

} // namespace tavro::cli
