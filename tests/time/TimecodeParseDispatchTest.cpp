/*
 * Checks the conversion from display text back to a sample position when a number picks the
 * format. Most tests pass their text through the Dispatch fixture's Read, which demands success
 * and hands back the samples, and compare with literals or with the overload that takes the
 * fractional and drop-frame flags. The ReportCapture fixture covers the failing path: it installs
 * an assert handler, stores what arrives and silences a site after its second report.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Debug.h"
#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

namespace {

// No case expects this value, so a conversion that succeeds without writing its output fails the
// comparison, and one that fails can be shown to have left the output alone.
constexpr std::int64_t kUntouched = -777;

struct Case {
    const wchar_t* text;
    int format;
    std::int64_t samples;
};

class Dispatch : public ::testing::Test {
protected:
    // The frame rate is fixed at 30 here. Success is checked with EXPECT because gtest's ASSERT
    // macros need a void function, so after a failure the caller still receives whatever samples
    // holds.
    std::int64_t Read(const wchar_t* text, int format, BeatInfo* beatInfo, bool isDuration = false,
                      int sampleRate = 48000) {
        std::int64_t samples = kUntouched;
        EXPECT_TRUE(ConvertTimecodeToSamples(samples, WideString(text), static_cast<TimecodeFormat>(format), sampleRate,
                                             30, beatInfo, isDuration))
            << "\"" << text << "\" format " << format;
        return samples;
    }
    // Readings made here are positions, not durations, at 48000 Hz. A null beatInfo is fine as
    // long as the table has no beats or bars format.
    void ExpectReadings(const Case* begin, const Case* end, BeatInfo* beatInfo) {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_EQ(Read(c->text, c->format, beatInfo), c->samples) << "\"" << c->text << "\" format " << c->format;
    }
    BeatInfo mBeatInfo{100, 120.0, 4, 4, 0.0};
};

TEST_F(Dispatch, RoutesEveryFormat) {
    // Some values worked out: 1:00:00.500 is 3600.5 s times 48000, or 172824000; 1:1.50 is half a
    // beat of 24000 samples, since positions count from 1; 1:15.30 is 45.3 frames of 1600. The
    // label 00:01:00;00 does not exist in drop-frame and reads as frame 1800, the same sample that
    // displays as ;02. Empty text gives -1 whatever the format, while other text under an unknown
    // format gives 0.
    static const Case kCases[] = {
        {L"1:00:00.500", kTimecodeFormat_Decimal, 172824000},
        {L"   0:05.000", kTimecodeFormat_Decimal, 240000},
        {L"  -0:05.000", kTimecodeFormat_Decimal, 240000},
        {L"1:2:3:4", kTimecodeFormat_Decimal, 354432000}, // the first of four values does not count
        {L"10:00:00.10", kTimecodeFormat_Decimal, 1728004800},
        {L"257.2", kTimecodeFormat_Milliseconds, 12346},
        {L"1000", kTimecodeFormat_Milliseconds, 48000},
        {L"1.500", kTimecodeFormat_Beats, 36000},
        {L"1:1.50", kTimecodeFormat_BarsAndBeats, 12000},
        {L"12345", kTimecodeFormat_Samples, 12345},
        {L"00:00:01:00", kTimecodeFormat_SMPTE, 48000},
        {L"00:00:01:00", kTimecodeFormat_SMPTEFractionalNonDrop, 48048},
        {L"00:01:00;00", kTimecodeFormat_SMPTEDropFrameAlt, 2882880},
        {L"111694", kTimecodeFormat_Frames, 178710400},
        {L"1:15.30", kTimecodeFormat_SMPTECompactSubframes, 72480},
        {L"x", kTimecodeFormat_Reserved, 0},
        {L"x", 15, 0},
        {L"x", -1, 0},
        {L"x", INT_MIN, 0},
        {L"", kTimecodeFormat_SMPTEFractionalNonDrop, -1},
        {L"", kTimecodeFormat_Reserved, -1},
        {L"", 15, -1},
    };
    ExpectReadings(std::begin(kCases), std::end(kCases), &mBeatInfo);
}

TEST_F(Dispatch, SamplesFormatReadsTheLeadingNumberOrZero) {
    // Unlike the clock and millisecond readings, this one honours a leading minus. A number must
    // begin at the first character, so a leading space gives 0, and values beyond 64 bits stop at
    // the nearest limit.
    static const Case kCases[] = {
        {L"-1234567890123", kTimecodeFormat_Samples, -1234567890123},
        {L"12abc", kTimecodeFormat_Samples, 12},
        {L"abc", kTimecodeFormat_Samples, 0},
        {L" 12", kTimecodeFormat_Samples, 0},
        {L"-", kTimecodeFormat_Samples, 0},
        {L"99999999999999999999", kTimecodeFormat_Samples, INT64_MAX},
        {L"-99999999999999999999", kTimecodeFormat_Samples, INT64_MIN},
    };
    ExpectReadings(std::begin(kCases), std::end(kCases), nullptr);
}

TEST_F(Dispatch, MillisecondsAlsoReadTheDisplaysExponentForm) {
    // A millisecond is 48 samples here, so 1.23457e+06 reads as 59259360. Where the exponent form
    // is not recognised, 3.6 ms is 172.8 samples and reads as 173, and 3.06 ms is 146.88 and reads
    // as 147.
    static const Case kCases[] = {
        {L"3.6e+06", kTimecodeFormat_Milliseconds, 172800000},
        {L"-3.6e+06", kTimecodeFormat_Milliseconds, 172800000}, // as elsewhere, "-" does not negate
        {L"1.23457e+06", kTimecodeFormat_Milliseconds, 59259360},
        {L"1e+06", kTimecodeFormat_Milliseconds, 48000000},
        {L"3.6E+06", kTimecodeFormat_Milliseconds, 172800000},
        {L"9.22337e+18", kTimecodeFormat_Milliseconds, INT64_MAX},
        // Anything else is fields and a fraction: 3.6 ms, 3.06 ms, 6 ms.
        {L"3.6e+06 ", kTimecodeFormat_Milliseconds, 173},
        {L"3.6e", kTimecodeFormat_Milliseconds, 173},
        {L"3.e+06", kTimecodeFormat_Milliseconds, 147},
        {L"e+06", kTimecodeFormat_Milliseconds, 288},
        {L" 3.6e+06", kTimecodeFormat_Milliseconds, 173},
        // Exponent form belongs to milliseconds only.
        {L"3.6e+06", kTimecodeFormat_Decimal, 172800},
    };
    ExpectReadings(std::begin(kCases), std::end(kCases), nullptr);
}

// Clock time reads to the first sample that shows it: from ten hours on the
// display truncates hundredths, below it the milliseconds of a sample's
// middle, which a half-sample value such as 220.5 at 44.1 kHz reaches first.
TEST_F(Dispatch, ClockTimeReadsToTheFirstSampleShown) {
    // A hundredth is 110.25 samples at 11025 Hz. Sample 110 would still be cut to .00, so .01
    // first appears at 111; likewise .99 is 10914.75 samples and reads as 10915.
    EXPECT_EQ(Read(L"10:00:00.01", kTimecodeFormat_Decimal, nullptr, false, 11025), 396900111);
    EXPECT_EQ(Read(L"10:00:00.00", kTimecodeFormat_Decimal, nullptr, false, 11025), 396900000);
    EXPECT_EQ(Read(L"10:00:00.99", kTimecodeFormat_Decimal, nullptr, false, 11025), 396910915);
    // 5 ms are 220.5 samples, exactly the middle of sample 220, so that sample already shows .005
    // and rounding up to 221 would be one too late.
    EXPECT_EQ(Read(L"   0:00.005", kTimecodeFormat_Decimal, nullptr, false, 44100), 220);
    EXPECT_EQ(Read(L"   0:00.999", kTimecodeFormat_Decimal, nullptr, false, 48000), 47952);
    EXPECT_EQ(Read(L"9:59:59.999", kTimecodeFormat_Decimal, nullptr, false, 48000), 1727999952);
    // Hours beyond 32 bits and whole seconds beyond the 64-bit range.
    EXPECT_EQ(Read(L"3000000000:00:00.00", kTimecodeFormat_Decimal, nullptr, false, 8000), 86400000000000000);
    EXPECT_EQ(Read(L"99999999999999999999:00:00.00", kTimecodeFormat_Decimal, nullptr), INT64_MAX);
    // A sample rate of 0 still counts as success, since Read expects a true result, and gives
    // position 0.
    EXPECT_EQ(Read(L"1:00:00.5", kTimecodeFormat_Decimal, nullptr, false, 0), 0);
}

// Frame counts are read in 64 bits.
TEST_F(Dispatch, FrameCountsPastThirtyTwoBits) {
    // The drop-frame variant differs only in frame length, 1601.6 samples against 1600: a plain
    // count has no skipped labels to correct for.
    EXPECT_EQ(Read(L"3000000000", kTimecodeFormat_Frames, nullptr), 4800000000000);
    EXPECT_EQ(Read(L"3000000000", kTimecodeFormat_FramesDropFrame, nullptr), 4804800000000);
}

TEST_F(Dispatch, BeatsAndBarsUseTheBeatInfo) {
    // As a duration, 0:1.50 is one and a half beats, or 36000 samples; the position 1:2.00 below
    // lies just one beat in, 22050 samples at 44100 Hz.
    EXPECT_EQ(Read(L"0:1.50", kTimecodeFormat_BarsAndBeats, &mBeatInfo, true), 36000);
    EXPECT_EQ(Read(L"1:2.00", kTimecodeFormat_BarsAndBeats, &mBeatInfo, false, 44100), 22050);
    EXPECT_EQ(Read(L"2", kTimecodeFormat_Beats, &mBeatInfo, false, 44100), 44100);
    // A tempo of 0 makes every beat after the first infinitely late.
    BeatInfo stopped{100, 0.0, 4, 4, 0.0};
    EXPECT_EQ(Read(L"1.5", kTimecodeFormat_Beats, &stopped), INT64_MAX);
    EXPECT_EQ(Read(L"0", kTimecodeFormat_Beats, &stopped), 0);
}

// Formats that share a reading give the same samples for the same text.
TEST_F(Dispatch, SmpteFormatsTakeTheirFlagsFormReading) {
    static const struct {
        int format;
        bool fractional, dropFrame;
    } kRoutes[] = {
        {kTimecodeFormat_SMPTE, false, false},
        {kTimecodeFormat_Frames, false, false},
        {kTimecodeFormat_SMPTECompactSubframes, false, false},
        {kTimecodeFormat_SMPTEFractionalNonDrop, true, false},
        {kTimecodeFormat_SMPTEFractionalNonDropAlt1, true, false},
        {kTimecodeFormat_SMPTEFractionalNonDropAlt2, true, false},
        {kTimecodeFormat_SMPTEDropFrame, true, true},
        {kTimecodeFormat_FramesDropFrame, true, true},
        {kTimecodeFormat_SMPTEDropFrameAlt, true, true},
    };
    // The last text is a bare frame count, ten minutes of drop-frame at 30, read by the label
    // formats as well as the frame formats.
    static const wchar_t* const kTexts[] = {L"01:02:03:04", L"00:01:00;01", L"1:15.30", L"17982"};
    for (const auto& route : kRoutes)
        for (const wchar_t* text : kTexts) {
            std::int64_t expected = kUntouched;
            ConvertTimecodeToSamples(expected, WideString(text), 48000, 30, route.fractional, route.dropFrame);
            EXPECT_EQ(Read(text, route.format, nullptr), expected) << "\"" << text << "\" format " << route.format;
        }
}

struct Report {
    std::string expression, message, file, function;
    int line;
};

// Records every report; from the given report on it asks to be silenced.
class ReportCapture : public ::testing::Test {
protected:
    void SetUp() override {
        vantrel::debug::SetAssertHandler([this](const vantrel::debug::AssertReport& r, bool& outSilence) {
            // The report is stored before the count is compared, so it counts itself: with
            // mSilenceFrom at 2 the second report is the first to ask for silence.
            mReports.push_back({r.mExpression, r.mMessage, r.mFile, r.mFunction, r.mLine});
            outSilence = mReports.size() >= mSilenceFrom;
            return false;
        });
    }
    // The handler captures this fixture, so it has to be removed before the fixture is destroyed;
    // a later assert would otherwise call into a dead object.
    void TearDown() override { vantrel::debug::SetAssertHandler({}); }
    std::vector<Report> mReports;
    std::size_t mSilenceFrom = 2;
};

TEST_F(ReportCapture, MusicalFormatsWithoutBeatInfoReportUntilSilenced) {
    static const struct {
        int format;
        int line;
    } kSites[] = {{kTimecodeFormat_BarsAndBeats, 327}, {kTimecodeFormat_Beats, 372}};
    for (const auto& site : kSites) {
        mReports.clear();
        // Three calls are needed: the first two report, and the third shows that silencing the
        // site stops the report but not the false result.
        for (int call = 0; call < 3; ++call) {
            std::int64_t samples = kUntouched;
            EXPECT_FALSE(ConvertTimecodeToSamples(samples, WideString(L"1.5"), static_cast<TimecodeFormat>(site.format),
                                                  48000, 30, nullptr, false));
            EXPECT_EQ(samples, kUntouched);
        }
        // Reported twice; the second report silenced the site.
        ASSERT_EQ(mReports.size(), 2u) << "format " << site.format;
        for (const Report& r : mReports) {
            EXPECT_EQ(r.expression, "inBeatInfo");
            EXPECT_EQ(r.message, "programmer error!\r\n");
            EXPECT_EQ(r.file, "Utility/private/TimeConversionUtils");
            EXPECT_EQ(r.function, "tavro::utility::ConvertTimecodeToSamples");
            EXPECT_EQ(r.line, site.line);
        }
    }
    // Empty text is answered before the BeatInfo is needed.
    std::int64_t samples = kUntouched;
    EXPECT_TRUE(ConvertTimecodeToSamples(samples, WideString(), kTimecodeFormat_Beats, 48000, 30, nullptr, false));
    EXPECT_EQ(samples, -1);
}

} // namespace
