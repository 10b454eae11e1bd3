// UTF-8 and UTF-16 text come from the same code: every display writes the
// same characters into a std::string as into a wide string, reads its own
// narrow text to the same sample as the wide text, and writes in place into
// a string that has room without allocating.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "TimeMath/HostDisplays.h"

using namespace tavro::timemath;

namespace {

// Checks that the host displays behave alike in narrow and wide text, and that they report why
// they did nothing. Sample positions go through WriteDisplay into a string, and that text goes
// back through ReadDisplay with the same format, rates and meter; narrow and wide results are
// compared with each other, not with fixed text. Further tests watch the storage of one reused
// string and pin outcomes together with what remains in the caller's variable. The shared
// positions and meter are constant, so test order does not matter.
const std::int64_t kPositions[] = {0,          1,          -1,        47999,     48000,         2882880,   172799828,
                                   -172799828, 1728004800, INT32_MAX, INT32_MIN, INT64_MAX / 3, INT64_MAX, INT64_MIN};
const Meter kMeter{100, 120.0, 4, 4, 250.0};

// Correct for ASCII only: each wide character is converted to a single char, not encoded as UTF-8.
std::string Narrow(const std::wstring& inText) { return std::string(inText.begin(), inText.end()); }

TEST(TextTypes, EveryDisplayWritesAndReadsTheSameInBothCharacterTypes) {
    // Formats -1 and 15 have no display, so both strings keep their old text. Among the positions,
    // 2882880 is 1800 frames of 1601.6 samples, where minute 1 starts in drop-frame at 30, and
    // 172799828 is 107892 such frames rounded up, where hour 1 starts.
    for (int format = -1; format <= 15; ++format)
        for (const std::int64_t samples : kPositions)
            for (const int frameRate : {24, 30, 120})
                for (const bool duration : {false, true}) {
                    const auto hostFormat = static_cast<HostFormat>(format);
                    std::string narrow = "previous";
                    std::wstring wide = L"previous";
                    const DisplayOutcome narrowOutcome =
                        WriteDisplay(narrow, samples, 48000, hostFormat, frameRate, &kMeter, duration);
                    const DisplayOutcome wideOutcome =
                        WriteDisplay(wide, samples, 48000, hostFormat, frameRate, &kMeter, duration);
                    ASSERT_EQ(narrowOutcome, wideOutcome) << format << " " << samples;
                    EXPECT_EQ(narrow, Narrow(wide)) << format << " " << samples;

                    std::int64_t fromNarrow = -777, fromWide = -777;
                    // Some formats cannot be read back, so the outcomes need only be equal.
                    // Starting both variables at -777 shows when just one reader stored a value.
                    EXPECT_EQ(ReadDisplay(fromNarrow, std::string_view(narrow), hostFormat, 48000, frameRate, &kMeter,
                                          duration),
                              ReadDisplay(fromWide, std::wstring_view(wide), hostFormat, 48000, frameRate, &kMeter,
                                          duration));
                    EXPECT_EQ(fromNarrow, fromWide) << format << " \"" << narrow << "\"";
                }
}

TEST(TextTypes, WritingReusesTheStringsCapacity) {
    std::string text;
    text.reserve(128);
    const char* const storage = text.data();
    for (int format = 0; format <= 14; ++format)
        for (const std::int64_t samples : kPositions) {
            WriteDisplay(text, samples, 48000, static_cast<HostFormat>(format), 30, &kMeter, false);
            // EXPECT_EQ on char pointers compares addresses, not characters. The same string
            // serves all the calls, so a write that gave up its capacity would show here.
            EXPECT_EQ(text.data(), storage) << format << " " << samples;
        }
}

TEST(DisplayOutcome, SaysWhyNothingWasWritten) {
    static const struct {
        HostFormat format;
        int frameRate;
        const Meter* meter;
        DisplayOutcome outcome;
        // A missing display or meter leaves the string as it was, while kNoFrames empties it, so
        // callers cannot expect the old text after every failure.
        const char* text;
    } kCases[] = {
        {HostFormat::kSmpte, 25, nullptr, DisplayOutcome::kWritten, "00:00:01:00"},
        {HostFormat::kReserved, 25, nullptr, DisplayOutcome::kNoDisplay, "previous"},
        {static_cast<HostFormat>(15), 25, nullptr, DisplayOutcome::kNoDisplay, "previous"},
        {static_cast<HostFormat>(-1), 25, nullptr, DisplayOutcome::kNoDisplay, "previous"},
        {HostFormat::kBeats, 25, nullptr, DisplayOutcome::kMissingMeter, "previous"},
        {HostFormat::kBarsAndBeats, 25, nullptr, DisplayOutcome::kMissingMeter, "previous"},
        {HostFormat::kSmpte, 0, nullptr, DisplayOutcome::kNoFrames, ""},
        {HostFormat::kSmpteDropFrame, 24, nullptr, DisplayOutcome::kNoFrames, ""},
    };
    for (const auto& c : kCases) {
        std::string text = "previous";
        EXPECT_EQ(WriteDisplay(text, 48000, 48000, c.format, c.frameRate, c.meter, false), c.outcome)
            << static_cast<int>(c.format);
        EXPECT_EQ(text, c.text) << static_cast<int>(c.format);
    }
    const Meter noBeats{100, 120.0, 0, 4, 0.0};
    const Meter noTicks{0, 120.0, 4, 4, 0.0};
    // One string runs through all three refused calls, so the single check at the end covers each
    // of them.
    std::string text = "previous";
    EXPECT_EQ(WriteDisplay(text, 0, 48000, HostFormat::kBarsAndBeats, 30, &noBeats, false),
              DisplayOutcome::kNoBeatsPerBar);
    EXPECT_EQ(WriteDisplay(text, 0, 48000, HostFormat::kBarsAndBeats, 30, &noTicks, false),
              DisplayOutcome::kMeterRefused);
    EXPECT_EQ(
        WriteTimecodeDisplay(text, 0, 48000, 30, TimecodeStyle{true, true, false, false, false, false, false, false}),
        DisplayOutcome::kBothFractionalFlags);
    EXPECT_EQ(text, "previous");
}

TEST(ReadOutcome, SaysWhyNothingWasRead) {
    // The start value must survive three refused reads before one succeeds. There, one second at
    // 25 frames is 25 * 1920 = 48000 samples.
    std::int64_t samples = -777;
    EXPECT_EQ(ReadDisplay(samples, std::string_view(""), HostFormat::kSmpte, 48000, 30, nullptr, false),
              ReadOutcome::kEmptyText);
    EXPECT_EQ(ReadDisplay(samples, std::string_view("1"), HostFormat::kReserved, 48000, 30, nullptr, false),
              ReadOutcome::kNoDisplay);
    EXPECT_EQ(ReadDisplay(samples, std::string_view("1"), HostFormat::kBeats, 48000, 30, nullptr, false),
              ReadOutcome::kMissingMeter);
    EXPECT_EQ(samples, -777);
    EXPECT_EQ(ReadDisplay(samples, std::string_view("00:00:01:00"), HostFormat::kSmpte, 48000, 25, nullptr, false),
              ReadOutcome::kRead);
    EXPECT_EQ(samples, 48000);
}

} // namespace
