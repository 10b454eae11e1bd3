/*
 * Shows that reading time texts takes no memory from the global heap or the core layer's
 * small-block allocator. Both counters are read after the inputs are built and again after every
 * parser has run over every text, and neither may have moved. The results are summed into a value
 * checked at the end, so the parsing has a visible effect.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Core/SmallBlockAllocator.h"
#include "Core/testing/TestHooks.h"
#include "HeapCounter.h"
#include "TimeMath/TimecodeFields.h"
#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

namespace {

TEST(Parsing, AllocatesNothing) {
    // Long texts too: a long fraction, a long exponent form, long digit runs.
    const std::vector<WideString> texts = {
        L"01:02:03:04",
        L"00:01:00;01",
        L"1:15.30",
        L"  -0:05.000",
        L"3.6e+06",
        L"1:1.50",
        L"2:3.25",
        L"x",
        WideString(L"1.") + WideString(300, L'7'),
        WideString(L"1:1.") + WideString(300, L'5'),
        WideString(200, L'9') + L"e+06",
        WideString(L"1.") + WideString(200, L'9') + L"e+06",
        WideString(400, L'1'),
    };
    // Two meters cover both readings of the beat fraction, as ticks of 100 to the beat and as a
    // decimal part.
    BeatInfo ticks{100, 120.0, 4, 4, 250.0};
    BeatInfo decimalBeats{-1, 120.0, 4, 4, 0.0};

    // From here until the counters are compared, nothing but the parsers may allocate: the counts
    // cover the whole process, so a string or container built in the loop would be charged to
    // them.
    const std::size_t heapBefore = tavro::test::HeapAllocations();
    const std::size_t blocksBefore = vantrel::utility::AllocationCount();
    // Unsigned, so that saturated results wrap instead of overflowing.
    std::uint64_t sink = 0;
    for (const WideString& text : texts) {
        const tavro::timemath::TimecodeFields f = tavro::timemath::ReadTimecodeFields(std::wstring_view(text));
        // The last two fields are widened because a braced list in a range-for needs a single
        // element type.
        for (const std::int64_t field :
             {f.hours, f.minutes, f.seconds, f.frames, std::int64_t{f.numerator}, std::int64_t{f.denominator}})
            sink += static_cast<std::uint64_t>(field);
        // Two bits run through all four combinations of the two flags.
        for (int flags = 0; flags < 4; ++flags) {
            std::int64_t samples = 0;
            ConvertTimecodeToSamples(samples, text, 48000, 30, (flags & 1) != 0, (flags & 2) != 0);
            sink += static_cast<std::uint64_t>(samples);
        }
        for (int format = 0; format <= 15; ++format) {
            std::int64_t samples = 0;
            ConvertTimecodeToSamples(samples, text, static_cast<TimecodeFormat>(format), 48000, 30, &ticks, false);
            sink += static_cast<std::uint64_t>(samples);
        }
        sink += static_cast<std::uint64_t>(ConvertBarsAndBeatsToSamples(text, 48000.0, decimalBeats, false));
        sink += static_cast<std::uint64_t>(ConvertBarsAndBeatsToSamples(text, 48000.0, ticks, true));
    }
    EXPECT_EQ(tavro::test::HeapAllocations() - heapBefore, 0u);
    EXPECT_EQ(vantrel::utility::AllocationCount() - blocksBefore, 0u);
    EXPECT_NE(sink, 0u);
}

} // namespace
