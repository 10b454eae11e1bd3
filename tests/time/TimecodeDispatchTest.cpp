/*
 * Checks the conversion from a sample position to display text when a number picks the format. The
 * tables go through Dispatch, which turns a plain int into the format and supplies default
 * arguments, and compare both the returned flag and the text left in the string. Aliases are held
 * against the formats they stand for instead of against literals. A last test counts allocations
 * while one string with reserved room is written again and again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "Core/Debug.h"
#include "Core/testing/TestHooks.h"
#include "Utility/TimeConversionUtils.h"
#include "tests/time/WideText.h"

using namespace tavro::utility;

namespace {

constexpr BeatInfo kFourFour{100, 120.0, 4, 4, 0.0};

// Takes the format as an int so that numbers such as 15, -1 and INT_MAX can be passed too. ioText
// keeps its old content when the conversion writes nothing.
bool Dispatch(WideString& ioText, std::int64_t inSamples, int inSampleRate, int inFormat, int inFrameRate = 30,
              const BeatInfo* inBeatInfo = nullptr, bool inIsDuration = false) {
    return ConvertSamplesToTimecode(ioText, inSamples, inSampleRate, static_cast<TimecodeFormat>(inFormat), inFrameRate,
                                    inBeatInfo, inIsDuration);
}

TEST(ConvertSamplesToTimecodeByFormat, EachFormatTakesItsRoute) {
    // Only dTempo of a BeatInfo matters to the beats display.
    constexpr BeatInfo kTempoOnly{0, 120.0, 0, 0, 1e9};
    // At 30 fps and 48000 Hz a frame is 1600 samples, so 178710400 is frame 111694, or 3723
    // seconds and 4 frames. The fractional and drop-frame formats use 1601.6 samples: 2882880 is
    // frame 1800, which drop-frame labels ;02 because that minute skips two labels. In the compact
    // format 72480 is frame 45.3, shown as 1:15.30.
    static const struct {
        int format;
        std::int64_t samples;
        int sampleRate;
        int frameRate;
        const BeatInfo* beatInfo;
        bool isDuration;
        const wchar_t* text;
        bool result;
    } kCases[] = {
        {kTimecodeFormat_Decimal, 2856000, 48000, 30, nullptr, false, L"   0:59.500", true},
        {kTimecodeFormat_Decimal, 12345, 0, 30, nullptr, false, L"0", true},
        {kTimecodeFormat_Samples, -1234567890123, 48000, 30, nullptr, false, L"-1234567890123", true},
        {kTimecodeFormat_Samples, 0, 48000, 30, nullptr, false, L"0", true},
        {kTimecodeFormat_Samples, INT64_MIN, 0, 0, nullptr, false, L"-9223372036854775808", true},
        {kTimecodeFormat_Samples, INT64_MAX, 48000, 30, nullptr, false, L"9223372036854775807", true},
        {kTimecodeFormat_SMPTE, 178710400, 48000, 30, nullptr, false, L"01:02:03:04", true},
        {kTimecodeFormat_SMPTE, 178710400, 48000, 0, nullptr, false, L"", false},
        {kTimecodeFormat_SMPTEFractionalNonDrop, 2882880, 48000, 30, nullptr, false, L"00:01:00:00", true},
        {kTimecodeFormat_SMPTEDropFrame, 2882880, 48000, 30, nullptr, false, L"00;01;00;02", true},
        {kTimecodeFormat_SMPTEDropFrame, 2882880, 48000, 24, nullptr, false, L"", false},
        {kTimecodeFormat_Beats, 36000, 48000, 30, &kTempoOnly, false, L"1.500", true},
        {kTimecodeFormat_BarsAndBeats, 300345, 48000, 30, &kFourFour, false, L"4:1.51", true},
        {kTimecodeFormat_BarsAndBeats, 300345, 48000, 30, &kFourFour, true, L"3:0.51", true},
        {kTimecodeFormat_BarsAndBeats, 300345, 0, 30, &kFourFour, false, L"previous", false},
        {kTimecodeFormat_Reserved, 12345, 48000, 30, nullptr, false, L"previous", true},
        {kTimecodeFormat_Frames, 178710400, 48000, 30, nullptr, false, L"111694", true},
        {kTimecodeFormat_FramesDropFrame, 8008, 48000, 30, nullptr, false, L"5", true},
        {kTimecodeFormat_SMPTECompactSubframes, 178710400, 48000, 30, nullptr, false, L"01:02:03:04.00", true},
        {kTimecodeFormat_SMPTECompactSubframes, 72000, 48000, 30, nullptr, false, L"1:15.00", true},
        {kTimecodeFormat_SMPTECompactSubframes, 72480, 48000, 30, nullptr, false, L"1:15.30", true},
        {15, 12345, 48000, 30, nullptr, false, L"previous", true},
        {-1, 12345, 48000, 30, nullptr, false, L"previous", true},
        {INT_MIN, 12345, 48000, 30, nullptr, false, L"previous", true},
        {INT_MAX, 12345, 48000, 30, nullptr, false, L"previous", true},
    };
    for (const auto& c : kCases) {
        // Starting from a non-empty text separates output that was cleared, as SMPTE does at frame
        // rate 0, from output left alone, as with an unknown format number.
        WideString text = L"previous";
        EXPECT_EQ(Dispatch(text, c.samples, c.sampleRate, c.format, c.frameRate, c.beatInfo, c.isDuration), c.result)
            << "format " << c.format << ", " << c.samples;
        EXPECT_EQ(Text(text), c.text) << "format " << c.format << ", " << c.samples;
    }
}

// Texts show tenths of a millisecond within six significant digits: 12345 samples are 257.1875 ms
// and show 257.2, 47999977 are 999999.52 ms and show 1e+06. A negative value need not mirror its
// positive one (-257.1), and a rate of zero or below gives 0 with a true result.
TEST(ConvertSamplesToTimecodeByFormat, Milliseconds) {
    static const struct {
        std::int64_t samples;
        int sampleRate;
        const wchar_t* text;
    } kCases[] = {
        {12345, 48000, L"257.2"},
        {-12345, 48000, L"-257.1"},
        {-5, 48000, L"0"},
        {0, 48000, L"0"},
        {47, 48000, L"1"},
        {48000, 48000, L"1000"},
        {4800000, 48000, L"100000"},
        {4799995, 48000, L"99999.9"},
        {2880000, 48000, L"60000"},
        {47999971, 48000, L"999999"},
        {47999977, 48000, L"1e+06"},
        {48000000, 48000, L"1e+06"},
        {172800000, 48000, L"3.6e+06"},
        {INT64_MAX, 1, L"9.22337e+21"},
        {INT64_MIN, 1, L"-9.22337e+21"},
        {12345, 0, L"0"},
        {12345, -48000, L"0"},
        {INT64_MIN, INT32_MIN, L"0"},
    };
    for (const auto& c : kCases) {
        WideString text;
        EXPECT_TRUE(Dispatch(text, c.samples, c.sampleRate, kTimecodeFormat_Milliseconds));
        EXPECT_EQ(Text(text), c.text) << c.samples << " at " << c.sampleRate;
    }
}

TEST(ConvertSamplesToTimecodeByFormat, HostAliasesWriteAsTheirOriginals) {
    static const struct {
        int alias;
        int original;
    } kAliases[] = {
        {kTimecodeFormat_SMPTEFractionalNonDropAlt1, kTimecodeFormat_SMPTEFractionalNonDrop},
        {kTimecodeFormat_SMPTEFractionalNonDropAlt2, kTimecodeFormat_SMPTEFractionalNonDrop},
        {kTimecodeFormat_SMPTEDropFrameAlt, kTimecodeFormat_SMPTEDropFrame},
    };
    // In drop-frame at 30, ten minutes are 17982 frames or 28799971.2 samples and an hour is
    // 172799827.2, so two of these values are the next whole sample at those boundaries, the first
    // one negated.
    static const std::int64_t kSamples[] = {0, 2882880, -28799972, 172799828, INT64_MIN};
    for (const auto& a : kAliases)
        for (const std::int64_t samples : kSamples)
            for (const int frameRate : {0, 24, 30, 60}) {
                // The strings start out different, so equal texts afterwards show that both calls
                // replaced their content, even where the frame rate is refused.
                WideString aliasText = L"a";
                WideString originalText = L"b";
                EXPECT_EQ(Dispatch(aliasText, samples, 48000, a.alias, frameRate),
                          Dispatch(originalText, samples, 48000, a.original, frameRate));
                EXPECT_EQ(Text(aliasText), Text(originalText)) << a.alias << " " << samples << " " << frameRate;
            }
}

// The displays are redrawn continually: once the string has room, no format
// allocates again.
TEST(ConvertSamplesToTimecodeByFormat, ReusesTheCapacityOfTheOutput) {
    WideString text;
    text.reserve(128);
    // Raise this bound when a format numbered above 14 is added, or it goes unchecked.
    for (int format = 0; format <= 14; ++format) {
        for (const std::int64_t samples : {std::int64_t{300345}, std::int64_t{-172800001}, INT64_MIN}) {
            const std::size_t before = vantrel::utility::AllocationCount();
            Dispatch(text, samples, 48000, format, 30, &kFourFour, false);
            EXPECT_EQ(vantrel::utility::AllocationCount(), before) << "format " << format;
        }
    }
    const std::size_t before = vantrel::utility::AllocationCount();
    ConvertSamplesToBarsAndBeats(text, 300345, 48000, kFourFour, false, 3);
    ConvertSamplesToTimecode(text, INT64_MAX, 1, INT32_MAX, false, false, false, false, false, true, true);
    EXPECT_EQ(vantrel::utility::AllocationCount(), before);
}

} // namespace
