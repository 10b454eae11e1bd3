// Many threads notify, query, connect and disconnect at once. Run under
// ThreadSanitizer (the tsan preset), these tests show the lifecycle state,
// the trace cache and the signals free of data races.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "Core/Debug.h"
#include "Utility/AppLifecycle.h"

using namespace tavro::utility;

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 2000;

// Each thread steps through the four kinds of work from its own offset: thread 1 begins with the
// queries, then connects, then takes the default case, then notifies. Threads t and t + 4 follow
// the same sequence.
TEST(LifecycleConcurrency, NotifyQueryConnectAndDisconnectTogether) {
    vantrel::debug::SetTraceSink([](std::string_view) {});
    std::atomic<long> deliveries{0};
    // Holds the threads until all eight have arrived, so that one does not finish its rounds
    // before the next is created.
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < kRounds; ++i) {
                switch ((t + i) % 4) {
                case 0:
                    // Here i has the parity of t, so thread 0 sends 0, 4, 2 and thread 1 sends 3,
                    // 1, 5: together the threads pass all six values.
                    NotifyAppStateChanged(static_cast<AppState>(i % 6));
                    break;
                case 1:
                    IsInitialized();
                    IsEventLoopRunning();
                    WillTerminate();
                    IsTerminating();
                    break;
                case 2: {
                    // The scoped connection ends with this case's block, so slots come and go
                    // while other threads notify.
                    boost::signals2::scoped_connection connection =
                        GetAppStateSignal().connect([&](AppState) { deliveries.fetch_add(1); });
                    NotifyAppActivated(i % 2 == 0);
                    break;
                }
                default:
                    if (i % 100 == 0)
                        t % 2 == 0 ? vantrel::debug::EnableTrace("AppStateChanged", 5)
                                   : vantrel::debug::DisableTrace("AppStateChanged");
                    NotifyAppStateChanged(kAppState_EventLoopRunning);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    vantrel::debug::SetTraceSink({});
    // After the join one thread alone sets the state, so the query has a single right answer
    // whichever notification came last in the race.
    NotifyAppStateChanged(kAppState_Terminating);
    EXPECT_TRUE(IsTerminating());
}

TEST(LifecycleConcurrency, SlotsThatDisconnectThemselvesWhileOthersEmit) {
    std::atomic<long> calls{0};
    std::vector<boost::signals2::connection> connections;
    for (int i = 0; i < 64; ++i)
        connections.push_back(
            GetAppActivatedSignal().connect_extended([&](const boost::signals2::connection& self, bool) {
                calls.fetch_add(1);
                // connect_extended hands the slot its own connection, which lets it disconnect
                // from inside the call.
                self.disconnect();
            }));
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < 200; ++i)
                NotifyAppActivated(true);
        });
    for (std::thread& thread : threads)
        thread.join();
    // Each slot disconnects at its first call; a few may be running on other
    // threads at that moment, but none survives.
    EXPECT_GE(calls.load(), 64);
    for (const auto& connection : connections)
        EXPECT_FALSE(connection.connected());
    // This also fails if anything else was left connected to the signal.
    EXPECT_TRUE(GetAppActivatedSignal().empty());
}

} // namespace
