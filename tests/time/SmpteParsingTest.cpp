#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

namespace {

constexpr std::int64_t kUntouched = -777;

struct Reading {
    const wchar_t* text;
    int sampleRate, frameRate;
    bool fractional, dropFrame;
    std::int64_t samples;
};

std::int64_t Read(const Reading& r) {
    std::int64_t samples = kUntouched;
    EXPECT_TRUE(
        ConvertTimecodeToSamples(samples, WideString(r.text), r.sampleRate, r.frameRate, r.fractional, r.dropFrame));
    return samples;
}

void ExpectReadings(const Reading* begin, const Reading* end) {
    for (const Reading* r = begin; r != end; ++r)
        EXPECT_EQ(Read(*r), r->samples) << "\"" << r->text << "\" at " << r->sampleRate << " Hz, " << r->frameRate
                                        << " fps, fractional " << r->fractional << ", drop " << r->dropFrame;
}

TEST(ConvertTimecodeToSamplesFlags, ReadsNonDropTimecodeAtWholeAndFractionalRates) {
    static const Reading kCases[] = {
        {L"00:00:01:00", 48000, 30, false, false, 48000},
        {L"01:00:00:00", 48000, 30, false, false, 172800000},
        {L"01:00:00:00", 48000, 30, true, false, 172972800},
        {L"00:00:01:15.5", 48000, 30, false, false, 72800},
        {L"5", 48000, 30, false, false, 8000},
        {L"1:2.", 48000, 30, false, false, 51200},
        {L"-00:00:01:00", 48000, 30, false, false, 48000},
        {L"00:00:00:01", 48000, 25, false, false, 1920},
        {L"00:00:01:00", 48000, 24, true, false, 48048},
        // Fields are not wrapped at their display limits.
        {L"00:00:60:00", 48000, 30, false, false, 2880000},
        {L"00:00:00:45", 48000, 30, false, false, 72000},
        // A frame that starts between two samples starts at the later one.
        {L"00:00:00:01", 48000, 30, true, false, 1602},   // 1601.6
        {L"00:00:00:01", 44100, 30, true, false, 1472},   // 1471.47
        {L"00:00:00:01.5", 48000, 30, true, false, 2403}, // 2402.4
        {L"00:00:00:00.9999999999", 48000, 30, false, false, 1600},
        {L"00:00:00:01", 48000, 7, false, false, 6858}, // 6857.14
        // Hours are never wrapped at 24.
        {L"25:00:00:00", 48000, 30, false, false, 4320000000},
    };
    ExpectReadings(std::begin(kCases), std::end(kCases));
}

TEST(ConvertTimecodeToSamplesFlags, ReversesDropFrameNumbering) {
    static const Reading kCases[] = {
        {L"01:00:00;00", 48000, 30, true, true, 172799828},
        {L"00:01:00;00", 48000, 30, true, true, 2882880},
        {L"00:01:00;01", 48000, 30, true, true, 2882880}, // skipped numbers read as the minute's first frame
        {L"00:01:00;02", 48000, 30, true, true, 2882880},
        {L"00:01:00;03", 48000, 30, true, true, 2884482},
        {L"00:00:59;29", 48000, 30, true, true, 2881279},
        {L"00:01:01;00", 48000, 30, true, true, 2927725}, // second 1 of a dropping minute keeps frame 0
        {L"00:09:59;29", 48000, 30, true, true, 28798370},
        {L"00:10:00;00", 48000, 30, true, true, 28799972}, // every tenth minute keeps its first numbers
        {L"00:10:00;01", 48000, 30, true, true, 28801573},
        {L"00:11:00;00", 48000, 30, true, true, 31682852},
        // 60 fps skips four numbers a minute.
        {L"00:01:00;00", 48000, 60, true, true, 2882880},
        {L"00:01:00;03", 48000, 60, true, true, 2882880},
        {L"00:01:00;05", 48000, 60, true, true, 2883681},
        {L"00:10:00;00", 48000, 60, true, true, 28799972},
        // Drop-frame numbering at the whole-number rate, which no display
        // writes: the frames are 1/30 s long.
        {L"00:01:00;00", 48000, 30, false, true, 2880000},
    };
    ExpectReadings(std::begin(kCases), std::end(kCases));
}

TEST(ConvertTimecodeToSamplesFlags, EmptyTextAndZeroFrameRate) {
    static const Reading kCases[] = {
        {L"", 48000, 30, false, false, -1},
        {L"", 48000, 30, true, true, -1},
        {L"", 0, 0, false, false, -1},
        {L"01:00:00:00", 48000, 0, false, false, 0},
        {L"01:00:00:00", 48000, 0, true, true, 0},
        {L"x", 48000, 0, true, false, 0},
        {L"00:00:01:00", 0, 30, false, false, 0},
        // A frame position beyond 64 bits once its fraction is counted in
        // billionths is still position 0 at sample rate 0, and exact at 1.
        {L"617283:0.134567098", 0, 25600, true, false, 0},
        {L"617283:0.134567098", 1, 25600, true, false, 617901},
    };
    ExpectReadings(std::begin(kCases), std::end(kCases));
}

TEST(ConvertTimecodeToSamplesFlags, LargePositionsStayExactThenSaturate) {
    constexpr std::int64_t kMax = INT64_MAX;
    static const Reading kCases[] = {
        // Frame counts past 32 bits, read in 64.
        {L"00:00:00:99999999999", 48000, 30, false, false, 99999999999LL * 1600},
        {L"3000000000", 48000, 30, false, false, 3000000000LL * 1600},
        {L"30000:00:00:00", 48000, 30, false, false, 30000LL * 172800000},
        {L"2147483647:00:00:00", 1, 1, false, false, 2147483647LL * 3600},
        {L"1556790000:00:00:00", 48000, 30, false, false, 1556790000LL * 172800000},
        {L"1556800000:00:00:00", 48000, 30, false, false, 1556800000LL * 172800000},
        // Products far beyond 64 bits on the way, with a fraction: exact.
        {L"5000000000:00:00:00.99", 48000, 30, true, false, 864864000000001586},
        {L"99999999999999999999", 1, 1, false, false, kMax},
        // A fraction at the largest fractional rate: den passes 64 bits.
        {L"00:00:01:00.5", 48000, INT_MAX, true, false, 48049},
        // The product on the way passes 128 bits, the samples fit 64.
        {L"129000:00:00:00.5", INT_MAX, INT_MAX, true, false, 998288697072466801},
        // Beyond 64 bits.
        {L"2147483647:2147483647:2147483647:2147483647", INT_MAX, 1, false, false, kMax},
        {L"2147483647:2147483647:2147483647:2147483647.999999999", INT_MAX, 30, true, true, kMax},
        {L"2147483647:00:00:00", INT_MIN, 1, false, false, INT64_MIN},
        // A frame rate above 2^19 counts its frames in double.
        {L"00:00:01:00", 48000, INT_MAX, false, false, 48000},
        {L"00:00:01:00", 48000, 1 << 19, false, false, 48000},
        {L"00:00:01:00", 48000, (1 << 19) + 1, false, false, 48000},
    };
    ExpectReadings(std::begin(kCases), std::end(kCases));

    // Every field at its limit, just inside and just outside the exact
    // count's frame rate: seconds x 1 Hz plus the frames' share, rounded up.
    const std::int64_t wholeSeconds = 2147483647LL * 3661;
    EXPECT_EQ(Read({L"2147483647:2147483647:2147483647:2147483647", 1, 1 << 19, false, false, 0}), wholeSeconds + 4096);
    EXPECT_NEAR(Read({L"2147483647:2147483647:2147483647:2147483647", 1, (1 << 19) + 1, false, false, 0}),
                wholeSeconds + 4096, 2);
}

// Rates and texts at every extreme, with every pair of flags: the sanitizer
// builds fail on any overflow, division by zero or bad conversion.
TEST(ConvertTimecodeToSamplesFlags, ExtremeArgumentsAreSafe) {
    static const int kSampleRates[] = {INT_MIN, -48000, -1, 0, 1, 48000, INT_MAX};
    static const int kFrameRates[] = {INT_MIN, -30, -1, 0, 1, 29, 30, 1 << 19, (1 << 19) + 1, INT_MAX};
    static const wchar_t* const kTexts[] = {
        L"1",
        L"0:0:0:0.5",
        L"00:01:00;00",
        L"2147483647:2147483647:2147483647:2147483647.999999999",
        L"99999999999:99999999999:9:9.99999999999999",
    };
    for (int sampleRate : kSampleRates)
        for (int frameRate : kFrameRates)
            for (const wchar_t* text : kTexts)
                for (int flags = 0; flags < 4; ++flags) {
                    const Reading r{text, sampleRate, frameRate, (flags & 1) != 0, (flags & 2) != 0, 0};
                    const std::int64_t samples = Read(r);
                    if (sampleRate >= 0 && frameRate >= 0) {
                        EXPECT_GE(samples, 0)
                            << "\"" << text << "\" " << sampleRate << " " << frameRate << " " << flags;
                    }
                }
}

} // namespace
