/*
 * Checks the text that ConvertSamplesToTimecode writes, and the bool it returns, for sample
 * positions at many rates and flag combinations. Each test is a table of Row literals. CheckRows
 * sends every row through Format, which unpacks the flag bits into separate arguments, and
 * compares both outputs with the row. Expected values are written out rather than computed, so a
 * new row needs its own arithmetic, starting from samples per frame: 48000 / 30 = 1600.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Core/Debug.h"
#include "Utility/TimeConversionUtils.h"
#include "tests/time/WideText.h"

using namespace tavro::utility;

namespace {

// The seven flags of the formatting side, in parameter order.
enum : unsigned {
    // Each flag is its own bit, so a row can combine them with | and Format can test them one by
    // one.
    kDrop = 1,
    kFractional = 2,
    kFramesOnly = 4,
    kOmitFrames = 8,
    kTrim = 16,
    kSubframes = 32,
    kFold = 64,
};

// The masked value is passed as it is, so kFold arrives as 64 and not 1; any nonzero value has to
// count as set. The argument order must stay in step with the called function, since swapped flags
// would still compile.
bool Format(WideString& ioText, std::int64_t inSamples, int inSampleRate, int inFrameRate, unsigned inFlags) {
    return ConvertSamplesToTimecode(ioText, inSamples, inSampleRate, inFrameRate, inFlags & kDrop,
                                    inFlags & kFractional, inFlags & kFramesOnly, inFlags & kOmitFrames,
                                    inFlags & kTrim, inFlags & kSubframes, inFlags & kFold);
}

// One call and its expected outcome: the first four fields are the input, text and result are what
// must come back. A negative samples value is a position before zero.
struct Row {
    std::int64_t samples;
    int sampleRate;
    int frameRate;
    unsigned flags;
    const wchar_t* text;
    bool result;
};

// Failures are reported with EXPECT, so one bad row does not hide the rows after it. The message
// repeats the row's inputs because the line number is the same for all of them.
void CheckRows(const Row* inRows, std::size_t inCount) {
    for (std::size_t i = 0; i < inCount; ++i) {
        const Row& row = inRows[i];
        // The old content makes two kinds of failure distinguishable: a row expecting an empty
        // text proves that the call cleared it, a row expecting "previous" proves that the call
        // left it alone.
        WideString text = L"previous";
        EXPECT_EQ(Format(text, row.samples, row.sampleRate, row.frameRate, row.flags), row.result)
            << row.samples << " at " << row.sampleRate << "/" << row.frameRate << " flags " << row.flags;
        EXPECT_EQ(Text(text), row.text) << row.samples << " at " << row.sampleRate << "/" << row.frameRate << " flags "
                                        << row.flags;
    }
}

// Silences the default report on stderr for the rows that hit the site.
class QuietReports : public ::testing::Test {
protected:
    void SetUp() override {
        vantrel::debug::SetAssertHandler([](const vantrel::debug::AssertReport&, bool&) { return false; });
    }
    // Setting an empty handler drops the lambda again, so tests that run later in the same process
    // do not inherit the silence.
    void TearDown() override { vantrel::debug::SetAssertHandler({}); }
};

// At 48000/30, 178710400 samples are 111694 frames, which is 3723 seconds and 4 frames, or
// 01:02:03:04. kFold turns the hours into minutes, hence 62:03:04. kTrim drops leading zero fields
// and the padding of the first one left, as in 2:03:04, yet nonzero hours keep two digits, and so
// do seconds standing alone without frames ("03"). Subframes are hundredths of a frame: 72480 /
// 1600 = 45.3 gives 1:15.30. kOmitFrames removes them along with the frames.
TEST(SmpteFormatting, NonDropFieldsAndLayoutFlags) {
    static const Row kRows[] = {
        {178710400, 48000, 30, 0, L"01:02:03:04", true},
        {-178710400, 48000, 30, 0, L"-01:02:03:04", true},
        {178710400, 48000, 30, kTrim, L"01:02:03:04", true},
        {178710400, 48000, 30, kFold, L"62:03:04", true},
        {178710400, 48000, 30, kFold | kTrim, L"62:03:04", true},
        {178710400, 48000, 30, kOmitFrames, L"01:02:03", true},
        {178710400, 48000, 30, kOmitFrames | kSubframes, L"01:02:03", true},
        {345600000, 48000, 30, kFold, L"120:00:00", true},
        {0, 48000, 30, 0, L"00:00:00:00", true},
        {0, 48000, 30, kTrim, L"0", true},
        {0, 48000, 30, kTrim | kSubframes, L"0.00", true},
        {0, 48000, 30, kTrim | kOmitFrames, L"00", true},
        {-8000, 48000, 30, kTrim, L"-5", true},
        {8000, 48000, 30, kTrim, L"5", true},
        {56000, 48000, 30, kTrim, L"1:05", true},
        {56000, 48000, 30, kTrim | kFold, L"1:05", true},
        {5910400, 48000, 30, kTrim, L"2:03:04", true},
        {-5910400, 48000, 30, kTrim, L"-2:03:04", true},
        {5910400, 48000, 30, kTrim | kOmitFrames, L"2:03", true},
        {150400, 48000, 30, kTrim | kOmitFrames, L"03", true},
        {72480, 48000, 30, kTrim | kSubframes, L"1:15.30", true},
        {72480, 48000, 30, kSubframes, L"00:00:01:15.30", true},
        {48000, 48000, 25, kTrim, L"1:00", true},
        // Trimming leaves out zero hours, but a zero field below a shown one
        // stays, padded.
        {172800000, 48000, 30, kTrim, L"01:00:00:00", true},
        {2880000, 48000, 30, kTrim, L"1:00:00", true},
    };
    CheckRows(kRows, std::size(kRows));
}

// Positions round toward zero, never to the nearest frame: 1599 / 1600 is 0.999375 of a frame and
// shows as .99. The sign comes from the sample position and not from the count, so -1 sample gives
// "-0". The 24 and 100 hour rows also use positions too large for a signed 32-bit integer.
TEST(SmpteFormatting, FieldBoundariesTruncate) {
    static const Row kRows[] = {
        // One sample before each boundary still shows the field before it.
        {1599, 48000, 30, 0, L"00:00:00:00", true},
        {1600, 48000, 30, 0, L"00:00:00:01", true},
        {1599, 48000, 30, kSubframes, L"00:00:00:00.99", true},
        {47999, 48000, 30, 0, L"00:00:00:29", true},
        {48000, 48000, 30, 0, L"00:00:01:00", true},
        {2879999, 48000, 30, 0, L"00:00:59:29", true},
        {2880000, 48000, 30, 0, L"00:01:00:00", true},
        {172799999, 48000, 30, 0, L"00:59:59:29", true},
        {172800000, 48000, 30, 0, L"01:00:00:00", true},
        // Hours never wrap and grow past two digits.
        {4147200000, 48000, 30, 0, L"24:00:00:00", true},
        {17280000000, 48000, 30, 0, L"100:00:00:00", true},
        // At 29.97 a frame lasts 1601.6 samples.
        {1601, 48000, 30, kFractional, L"00:00:00:00", true},
        {1602, 48000, 30, kFractional, L"00:00:00:01", true},
        {2882880, 48000, 30, kFractional, L"00:01:00:00", true},
        {178710400, 48000, 30, kFramesOnly, L"111694", true},
        {-48000, 48000, 30, kFramesOnly, L"-30", true},
        {-1, 48000, 30, kFramesOnly, L"-0", true},
        {48048, 48000, 30, kFramesOnly | kFractional, L"30", true},
        {48047, 48000, 30, kFramesOnly | kFractional, L"29", true},
        // Frame counts ignore the layout flags.
        {178710400, 48000, 30, kFramesOnly | kOmitFrames | kTrim | kSubframes | kFold, L"111694", true},
    };
    CheckRows(kRows, std::size(kRows));
}

// In these rows the field is as wide as the highest frame number, which is the rate minus one:
// rate 10 ends at 9 and needs one digit, rate 11 ends at 10 and needs two. At 120 fps a frame is
// 400 samples, so 123456 holds 308 frames, or 2 seconds and 68 frames, written 068.
TEST(SmpteFormatting, FrameFieldWidthFollowsTheFrameRate) {
    static const Row kRows[] = {
        {144000, 48000, 8, 0, L"00:00:03:0", true},
        {0, 48000, 10, 0, L"00:00:00:0", true},
        {0, 48000, 11, 0, L"00:00:00:00", true},
        {0, 48000, 100, 0, L"00:00:00:00", true},
        {0, 48000, 101, 0, L"00:00:00:000", true},
        {123456, 48000, 120, 0, L"00:00:02:068", true},
        {0, 48000, 1000, 0, L"00:00:00:000", true},
        {0, 48000, 1001, 0, L"00:00:00:0000", true},
        {123456, 48000, 1200, 0, L"00:00:02:0686", true},
        // Leading frames are never padded.
        {4800, 48000, 120, kTrim, L"12", true},
    };
    CheckRows(kRows, std::size(kRows));
}

// kDrop alone implies the 1000/1001 rate, so a frame at 30 lasts 1601.6 samples. Sample 2882880
// starts frame 1800, and because numbers 00 and 01 are skipped at that minute it reads
// 00;01;00;02. Every tenth minute skips nothing: ten minutes are 17982 frames, starting at
// 28799971.2, so 28799972 is the first sample to show 00;10;00;00. The skip grows with the rate,
// to 4 at 60 and 8 at 120. With kFramesOnly the real frame count is written, without skipped
// numbers.
TEST(SmpteFormatting, DropFrameTimecode) {
    static const Row kRows[] = {
        {2881279, 48000, 30, kDrop, L"00;00;59;29", true},
        {2882879, 48000, 30, kDrop, L"00;00;59;29", true},
        {2882880, 48000, 30, kDrop, L"00;01;00;02", true},
        {-2882880, 48000, 30, kDrop, L"-00;01;00;02", true},
        {28799971, 48000, 30, kDrop, L"00;09;59;29", true},
        {28799972, 48000, 30, kDrop, L"00;10;00;00", true},
        {172799828, 48000, 30, kDrop, L"01;00;00;00", true},
        {2882880, 48000, 60, kDrop, L"00;01;00;04", true},
        // The frames field is as wide as at the same rate without drop-frame.
        {2882880, 48000, 120, kDrop, L"00;01;00;008", true},
        {2882880, 48000, 90, kDrop, L"00;01;00;06", true},
        // Layout flags do not apply to drop-frame timecode.
        {2882880, 48000, 30, kDrop | kOmitFrames | kTrim | kSubframes | kFold, L"00;01;00;02", true},
        // Rates that are no multiple of 30 have no drop-frame numbering.
        {1601, 48000, 59, kDrop, L"", false},
        {48000, 48000, 50, kDrop, L"", false},
        {48000, 48000, 50, kDrop | kFramesOnly, L"", false},
        // The count is exact: 8008 samples are exactly the start of frame 5.
        {8008, 48000, 30, kDrop | kFramesOnly, L"5", true},
        {-8008, 48000, 30, kDrop | kFramesOnly, L"-5", true},
        {8007, 48000, 30, kDrop | kFramesOnly, L"4", true},
        {48000, 48000, 30, kDrop | kFramesOnly, L"29", true},
        {0, 48000, 30, kDrop | kFramesOnly, L"0", true},
    };
    CheckRows(kRows, std::size(kRows));
}

// The rows fix the order of the checks. The flag conflict comes first and leaves the text
// untouched. A sample rate of zero or less comes next and gives "0" with true, even when the frame
// rate is also 0. Only then does an unusable frame rate clear the text and return false.
TEST_F(QuietReports, RatesOutsideTheDesign) {
    static const Row kRows[] = {
        {12345, 0, 30, 0, L"0", true},
        {12345, 0, 0, kDrop | kFramesOnly, L"0", true},
        {12345, -48000, 30, 0, L"0", true},
        {12345, INT32_MIN, 30, kDrop, L"0", true},
        {12345, 48000, 0, 0, L"", false},
        {12345, 48000, -30, 0, L"", false},
        {12345, 48000, INT32_MIN, kFramesOnly, L"", false},
        // Drop-frame numbering needs units of 30 frames per second.
        {12345, 48000, 29, kDrop, L"", false},
        {12345, 48000, 24, kDrop | kFramesOnly, L"", false},
        {12345, 48000, 1, kDrop, L"", false},
        {12345, 48000, -60, kDrop, L"", false},
        {12345, 48000, 24, kFractional, L"00:00:00:06", true},
        // Both fractional flags are refused before anything else is looked at.
        {12345, 48000, 30, kDrop | kFractional, L"previous", false},
        {12345, 0, 0, kDrop | kFractional, L"previous", false},
    };
    CheckRows(kRows, std::size(kRows));
}

// The magnitude of INT64_MIN does not fit a signed 64-bit integer, so it cannot simply be negated.
// The .88 and .87 rows differ by one sample: the remainders are 1408 and 1407 of 1600, and a
// calculation in double would lose that. Zero padding stops at four digits, so a rate of 2^28
// shows 0000, while a larger frame number such as 128148207 is still written in full.
TEST(SmpteFormatting, ExtremesAreExact) {
    static const Row kRows[] = {
        {INT64_MIN, 48000, 30, kFramesOnly, L"-5764607523034234", true},
        {INT64_MIN, 48000, 30, kSubframes, L"-53375995583:39:01:04.88", true},
        {INT64_MAX, 48000, 30, kSubframes, L"53375995583:39:01:04.87", true},
        {INT64_MIN, 48000, 30, kFractional, L"-53322672910:44:22:15", true},
        {INT64_MIN, 48000, 30, kDrop, L"-53376048959;41;57;11", true},
        // Frame counts beyond 64 bits at the largest rates.
        {INT64_MAX, 1, INT32_MAX, kFramesOnly, L"19807040619342712359383728129", true},
        {INT64_MAX, 1, INT32_MAX, 0, L"2562047788015215:30:07:0000", true},
        {INT64_MAX, 1, INT32_MAX, kFold, L"153722867280912930:07:0000", true},
        {INT64_MAX, 1, 2147483640, kDrop, L"2562050350065565;34;03;128148207", true},
        // 3600 frames per second times 2^28 is 2^32 × 225: no 32-bit wrap.
        {48000, 48000, 1 << 28, 0, L"00:00:01:0000", true},
        // The drop-frame count is exact too, beyond 64 bits.
        {INT64_MAX, 1, 60, kDrop | kFramesOnly, L"552849472738548000419", true},
    };
    CheckRows(kRows, std::size(kRows));
}

} // namespace
