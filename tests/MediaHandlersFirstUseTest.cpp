// What the first calls of the two translations in a process do. ctest runs
// each test in a process of its own; run by hand, the binary runs them in
// the order below, and only the first sees maps that do not exist yet.
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <latch>
#include <thread>
#include <vector>

#include "Core/testing/TestHooks.h"
#include "NativeHandlerTable.h"
#include "Utility/MediaHandlers.h"

using namespace tavro::utility;
using tavro::testing::kHandlers;

namespace {

// Every name is longer than a wide string holds inline, so each name stored
// in a map holds one block of the core allocator.
constexpr std::size_t kBlocksPerMap = std::size(kHandlers);

TEST(FirstUse, EachDirectionBuildsOnlyItsOwnMap) {
    const WideString wavGuid(L"90EA3263-EE0A-4ABA-9173-CF5CDB20F467");
    const WideString wavName(L"CodecWav");
    // Room reserved so that the answers are written without new blocks.
    WideString name, guid;
    name.reserve(64);
    guid.reserve(64);

    const std::size_t beforeAny = vantrel::utility::LiveBlockCount();
    ASSERT_TRUE(TranslateToHumanReadableMediaHandler(wavGuid, name));
    EXPECT_EQ(name, wavName);
    const std::size_t afterToName = vantrel::utility::LiveBlockCount();
    EXPECT_EQ(afterToName - beforeAny, kBlocksPerMap) << "the first call builds its map with every name";
    ASSERT_TRUE(TranslateToHumanReadableMediaHandler(wavGuid, name));
    EXPECT_EQ(vantrel::utility::LiveBlockCount(), afterToName) << "the map is built once";

    ASSERT_TRUE(TranslateFromHumanReadableMediaHandler(wavName, guid));
    EXPECT_EQ(guid, wavGuid);
    EXPECT_EQ(vantrel::utility::LiveBlockCount() - afterToName, kBlocksPerMap)
        << "the other direction's map did not exist before its own first call";
}

TEST(FirstUse, ConcurrentFirstCallsAllSeeTheCompleteMaps) {
    constexpr int kThreads = 32;
    constexpr int kHandlerCount = static_cast<int>(std::size(kHandlers));
    std::atomic<int> failures{0};
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Inputs are made before the start, so that the threads' first
            // calls coincide as closely as they can.
            std::vector<WideString> guids, names;
            for (const auto& handler : kHandlers) {
                guids.emplace_back(handler.guid);
                names.emplace_back(handler.name);
            }
            start.arrive_and_wait();
            // Half the threads begin with each direction, so that both maps
            // are built under contention.
            const bool toNameFirst = t % 2 == 0;
            for (int k = 0; k < kHandlerCount; ++k) {
                const int i = (t + k) % kHandlerCount;
                WideString name, guid;
                for (int direction = 0; direction < 2; ++direction) {
                    if ((direction == 0) == toNameFirst) {
                        if (!TranslateToHumanReadableMediaHandler(guids[i], name) || name != names[i])
                            failures.fetch_add(1);
                    } else {
                        if (!TranslateFromHumanReadableMediaHandler(names[i], guid) || guid != guids[i])
                            failures.fetch_add(1);
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
