#include <gtest/gtest.h>

#include <cstdint>

#include "Core/testing/TestHooks.h"
#include "HeapCounter.h"
#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

namespace {

// Allocations made by the global heap and by the core layer's allocator
// while the fixture's test runs, counted from the end of its set-up.
class FormattingAllocations : public ::testing::Test {
protected:
    void SetUp() override {
        // Longer than any display text, so that a reallocation would show.
        mText.reserve(128);
        mHeapBefore = tavro::test::HeapAllocations();
        mBlocksBefore = vantrel::utility::AllocationCount();
    }
    void ExpectNone(const char* inWhat) {
        EXPECT_EQ(tavro::test::HeapAllocations() - mHeapBefore, 0u) << inWhat;
        EXPECT_EQ(vantrel::utility::AllocationCount() - mBlocksBefore, 0u) << inWhat;
    }
    WideString mText;
    std::size_t mHeapBefore = 0;
    std::size_t mBlocksBefore = 0;
};

// Boundaries of the fields and of the integer widths, where a formatter would
// most likely need a longer text or a slower path.
const std::int64_t kPositions[] = {0,          1,          -1,        47999,     2882880,   172799828, 178710400,
                                   -178710400, 1728004800, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN, INT64_MAX / 3};

const BeatInfo kBeatInfos[] = {
    {100, 120.0, 4, 4, 0.0},
    {-1, 120.0, 3, 8, 500.0},
    {1920, 97.5, 7, 4, -250.0},
};

TEST_F(FormattingAllocations, EveryFormatReusesTheCapacityOfItsOutput) {
    for (const std::int64_t samples : kPositions)
        for (int format = -1; format <= 15; ++format)
            for (const int frameRate : {24, 30, 60, 1000, INT32_MAX})
                for (const BeatInfo& beats : kBeatInfos)
                    ConvertSamplesToTimecode(mText, samples, 48000, static_cast<TimecodeFormat>(format), frameRate,
                                             &beats, format % 2 == 0);
    ExpectNone("by format");
}

TEST_F(FormattingAllocations, EveryFlagCombinationReusesTheCapacity) {
    for (const std::int64_t samples : kPositions)
        for (int flags = 0; flags < 128; ++flags)
            for (const int sampleRate : {1, 44100, 48000, INT32_MAX})
                ConvertSamplesToTimecode(mText, samples, sampleRate, 30, (flags & 1) != 0, (flags & 2) != 0,
                                         (flags & 4) != 0, (flags & 8) != 0, (flags & 16) != 0, (flags & 32) != 0,
                                         (flags & 64) != 0);
    ExpectNone("flags form");
}

TEST_F(FormattingAllocations, DirectFormattersReuseTheCapacity) {
    for (const std::int64_t samples : kPositions) {
        ConvertSamplesToDecimalTimecode(mText, samples, 48000, false);
        ConvertSamplesToDecimalTimecode(mText, samples, 1, true);
        ConvertSamplesToBeats(mText, samples, 48000, 120.0);
        ConvertSamplesToBeats(mText, samples, 1, 1e-300);
        for (const BeatInfo& beats : kBeatInfos)
            for (int precision = -1; precision <= 4; ++precision) {
                ConvertSamplesToBarsAndBeats(mText, static_cast<double>(samples), 48000.0, beats, false, precision);
                ConvertSamplesToBarsAndBeats(mText, static_cast<double>(samples), 1.0, beats, true, precision);
            }
    }
    ExpectNone("decimal, beats, bars and beats");
}

} // namespace
