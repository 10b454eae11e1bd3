// Every allocation a call makes fails in turn. Formatters and readers then
// either succeed or pass std::bad_alloc on with their outputs as they were;
// the handler translations answer false with their outputs as they were; and
// no block of the core allocator is left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "Core/SmallBlockAllocator.h"
#include "Core/testing/TestHooks.h"
#include "Utility/MediaHandlers.h"
#include "Utility/MusicalNotes.h"
#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;
using vantrel::utility::SmallBlockAllocator;

namespace {

BeatInfo gBeats{100, 120.0, 4, 4, 250.0};

// Short previous text lives inside the string; long text holds a block that
// is too small for some answers and large enough for others.
const wchar_t* const kPreviousTexts[] = {L"ab", L"a previous text, long enough to live on the heap"};

struct TextCall {
    std::string name;
    std::function<void(WideString&)> run;
};

std::vector<TextCall> TextCalls() {
    std::vector<TextCall> calls;
    for (int format = 0; format <= 15; ++format)
        for (std::int64_t samples : {std::int64_t{178710400}, std::int64_t{-300345}, INT64_MIN})
            calls.push_back({"format " + std::to_string(format) + " at " + std::to_string(samples), [=](WideString& t) {
                                 ConvertSamplesToTimecode(t, samples, 48000, static_cast<TimecodeFormat>(format), 30,
                                                          &gBeats, false);
                             }});
    for (unsigned flags = 0; flags < 128; flags += 9)
        calls.push_back({"flags " + std::to_string(flags), [=](WideString& t) {
                             ConvertSamplesToTimecode(t, 178710401, 48000, 60, flags & 1, flags & 2, flags & 4,
                                                      flags & 8, flags & 16, flags & 32, flags & 64);
                         }});
    calls.push_back({"decimal", [](WideString& t) { ConvertSamplesToDecimalTimecode(t, 1728004800, 48000, false); }});
    calls.push_back({"beats", [](WideString& t) { ConvertSamplesToBeats(t, -1000000, 48000, 120.0); }});
    for (int precision : {0, 2, 3})
        calls.push_back({"bars at precision " + std::to_string(precision), [=](WideString& t) {
                             ConvertSamplesToBarsAndBeats(t, 300345.0, 48000.0, gBeats, false, precision);
                         }});
    calls.push_back({"note", [](WideString& t) { GetNoteString(t, 4, 3, false); }});
    calls.push_back({"note outside the scale", [](WideString& t) { GetNoteString(t, 13, 3, false); }});
    return calls;
}

TEST(FaultInjection, FormattersSucceedOrPassBadAllocOnWithTheirTextKept) {
    for (const TextCall& call : TextCalls())
        for (const wchar_t* previous : kPreviousTexts) {
            const std::size_t liveBefore = vantrel::utility::LiveBlockCount();
            bool succeeded = false;
            for (std::size_t failing = 1; !succeeded; ++failing) {
                {
                    WideString text(previous);
                    vantrel::utility::FailAllocationAfter(failing);
                    try {
                        call.run(text);
                        succeeded = true;
                    } catch (const std::bad_alloc&) {
                        EXPECT_EQ(text, WideString(previous)) << call.name << ", allocation " << failing;
                    }
                    vantrel::utility::FailAllocationAfter(0);
                }
                EXPECT_EQ(vantrel::utility::LiveBlockCount(), liveBefore) << call.name << ", allocation " << failing;
                ASSERT_LT(failing, 20u) << call.name << " should succeed once the failure comes too late";
            }
        }
}

// The readers allocate nothing, so an armed failure never fires inside them.
TEST(FaultInjection, ReadersNeverMeetAFailingAllocation) {
    const WideString texts[] = {L"01:02:03:04", L"00:01:00;01", L"1:1.50.437", L"3.6e+06",
                                WideString(L"1.") + WideString(300, L'7')};
    for (const WideString& text : texts)
        for (int format = 0; format <= 15; ++format) {
            std::int64_t samples = -777;
            vantrel::utility::FailAllocationAfter(1);
            EXPECT_NO_THROW(ConvertTimecodeToSamples(samples, text, static_cast<TimecodeFormat>(format), 48000, 30,
                                                     &gBeats, false));
            EXPECT_NO_THROW(ConvertBarsAndBeatsToSamples(text, 48000.0, gBeats, true));
            // Still armed: the next allocation is the one that fails.
            EXPECT_THROW(SmallBlockAllocator::Allocate(8), std::bad_alloc) << format;
            vantrel::utility::FailAllocationAfter(0);
        }
}

// Run in a process of its own (as ctest does), so that each map is first
// built while allocations fail: a failed build frees what it had built, and
// the one that succeeds holds one block per name.
TEST(FaultInjection, TranslationsAnswerFalseKeepTheirOutputAndLeakNothing) {
    constexpr std::size_t kHandlers = 19;
    const WideString previous(L"previous output, long enough to live on the heap");
    const std::size_t liveBefore = vantrel::utility::LiveBlockCount();
    std::size_t mapsBuilt = 0;
    for (const bool toName : {true, false}) {
        bool succeeded = false;
        for (std::size_t failing = 1; !succeeded; ++failing) {
            {
                WideString input =
                    toName ? WideString(L"90ea3263-ee0a-4aba-9173-cf5cdb20f467") : WideString(L"CodecWav");
                WideString output = previous;
                vantrel::utility::FailAllocationAfter(failing);
                succeeded = toName ? TranslateToHumanReadableMediaHandler(std::move(input), output)
                                   : TranslateFromHumanReadableMediaHandler(std::move(input), output);
                vantrel::utility::FailAllocationAfter(0);
                if (!succeeded) {
                    EXPECT_EQ(output, previous) << "allocation " << failing;
                }
            }
            // A failure after the map is complete (in the answer's text)
            // keeps the map; one before it leaves nothing of it.
            const std::size_t built = liveBefore + kHandlers * mapsBuilt;
            const std::size_t live = vantrel::utility::LiveBlockCount();
            EXPECT_TRUE(live == built + kHandlers || (!succeeded && live == built))
                << (toName ? "to name" : "from name") << ", allocation " << failing << ": " << live - built
                << " blocks more than before";
            ASSERT_LT(failing, 100u);
        }
        ++mapsBuilt;
    }
    EXPECT_EQ(vantrel::utility::LiveBlockCount(), liveBefore + 2 * kHandlers);
}

} // namespace
