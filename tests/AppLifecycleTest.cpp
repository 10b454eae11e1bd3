/*
 * Exercises the process-wide application state: the stored number behind the four queries, the
 * signals that announce changes, and the trace record written for a state. A state notification
 * stores its number, traces it if the category is enabled, then runs the slots before returning to
 * the caller. The number outlives each test, so the check of the untouched state must run before
 * any test that notifies. Tests that look at trace output use a fixture that installs its own sink
 * and clears it again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/Debug.h"
#include "Core/Threads.h"
#include "Core/testing/TestHooks.h"
#include "Utility/AppLifecycle.h"

using namespace tavro::utility;

namespace {

// Holds the answers of all four queries, so that one comparison checks them together and a wrong
// answer cannot hide behind three right ones.
struct QueryAnswers {
    bool initialized, eventLoopRunning, willTerminate, terminating;
    bool operator==(const QueryAnswers&) const = default;
};

QueryAnswers Answers() { return {IsInitialized(), IsEventLoopRunning(), WillTerminate(), IsTerminating()}; }

// Lets a failed expectation print the answers as four digits in field order, for example 1100 for
// state 2.
std::ostream& operator<<(std::ostream& out, const QueryAnswers& a) {
    return out << a.initialized << a.eventLoopRunning << a.willTerminate << a.terminating;
}

// Captures trace records and restores the trace settings afterwards.
class TraceCapture : public ::testing::Test {
protected:
    // The sink captures this fixture, so it must not outlive it. Each record is copied into a
    // string because the sink is handed only a view.
    void SetUp() override {
        vantrel::debug::SetTraceSink([this](std::string_view r) { mRecords.emplace_back(r); });
    }
    void TearDown() override {
        // The trace switch is shared by the whole process; left on, it would break later tests
        // that expect no records.
        vantrel::debug::DisableTrace("AppStateChanged");
        vantrel::debug::SetTraceSink({});
    }
    // Builds the exact record expected for a state, line ending included. In thread 12, state 3
    // gives "<12> <AppStateChanged> <5> State=3" followed by CR LF. The thread is the calling one,
    // so this must run in the thread that notifies.
    static std::string RecordFor(int state) {
        return "<" + std::to_string(vantrel::threads::GetCurrentThreadID()) +
               "> <AppStateChanged> <5> State=" + std::to_string(state) + "\r\n";
    }
    std::vector<std::string> mRecords;
};

// Holds only while nothing in the process has notified yet, which is why it stands first in its
// suite.
TEST(AppLifecycle, EverythingIsFalseBeforeTheFirstNotification) {
    EXPECT_EQ(Answers(), (QueryAnswers{false, false, false, false}));
}

TEST(AppLifecycle, QueriesFollowTheStoredNumber) {
    // The answers are ranges over the number: initialized for 1 to 4, event loop running for 2 and
    // 3, will terminate from 3 up, terminating from 5 up. Numbers outside the named states follow
    // the same ranges, so 100 answers like 5 and -1 like 0. Going back from INT_MAX to 0 shows
    // that no answer is latched.
    static const struct {
        int state;
        QueryAnswers answers;
    } kCases[] = {
        {1, {true, false, false, false}},   {2, {true, true, false, false}},         {3, {true, true, true, false}},
        {4, {true, false, true, false}},    {5, {false, false, true, true}},         {6, {false, false, true, true}},
        {100, {false, false, true, true}},  {INT_MAX, {false, false, true, true}},   {0, {false, false, false, false}},
        {-1, {false, false, false, false}}, {INT_MIN, {false, false, false, false}},
    };
    for (const auto& c : kCases) {
        NotifyAppStateChanged(static_cast<AppState>(c.state));
        EXPECT_EQ(Answers(), c.answers) << "state " << c.state;
    }
}

TEST(AppLifecycle, SlotSeesTheStateBeingAnnounced) {
    std::vector<int> seen;
    // The query inside the slot proves that the number is stored before the slots run.
    auto connection = GetAppStateSignal().connect([&](AppState state) {
        seen.push_back(state);
        EXPECT_EQ(IsEventLoopRunning(), state == kAppState_EventLoopRunning);
    });
    NotifyAppStateChanged(kAppState_Initialized);
    NotifyAppStateChanged(kAppState_EventLoopRunning);
    // Repeating the current state is announced again, hence the second 2 in the expected list.
    NotifyAppStateChanged(kAppState_EventLoopRunning);
    connection.disconnect();
    // Comes after the disconnect, so 5 must not appear in the list.
    NotifyAppStateChanged(kAppState_Terminating);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
}

TEST(AppLifecycle, SignalsAreTheSameObjectOnEveryCall) {
    EXPECT_EQ(&GetAppStateSignal(), &GetAppStateSignal());
    EXPECT_EQ(&GetAppActivatedSignal(), &GetAppActivatedSignal());
}

// Ungrouped front slots run first, then numbered groups in ascending order, then ungrouped back
// slots. Within a group or position, at_front puts the newest slot first, so front2 precedes
// front1, while the default appends.
TEST(AppLifecycle, SlotsRunInGroupAndPositionOrder) {
    std::string order;
    auto& signal = GetAppStateSignal();
    using boost::signals2::at_back;
    using boost::signals2::at_front;
    // Scoped connections remove the slots when the test ends; otherwise later notifications would
    // write to the destroyed string.
    std::vector<boost::signals2::scoped_connection> connections;
    connections.emplace_back(signal.connect([&](AppState) { order += "back1 "; }));
    connections.emplace_back(signal.connect(2, [&](AppState) { order += "g2 "; }));
    connections.emplace_back(signal.connect(1, [&](AppState) { order += "g1 "; }));
    connections.emplace_back(signal.connect(
        1, [&](AppState) { order += "g1-front "; }, at_front));
    connections.emplace_back(signal.connect([&](AppState) { order += "front1 "; }, at_front));
    connections.emplace_back(signal.connect([&](AppState) { order += "front2 "; }, at_front));
    connections.emplace_back(signal.connect([&](AppState) { order += "back2"; }, at_back));
    NotifyAppStateChanged(kAppState_Initialized);
    EXPECT_EQ(order, "front2 front1 g1-front g1 g2 back1 back2");
}

TEST(AppLifecycle, SlotsMayConnectDisconnectAndNotifyAgain) {
    auto& signal = GetAppStateSignal();
    std::vector<int> seen;
    boost::signals2::scoped_connection late;
    boost::signals2::scoped_connection self;
    // The slot changes the signal while it is being emitted. The new slot joins only later
    // emissions, so it misses the outer state 1 and first sees the nested state 2, recorded as
    // 102.
    self = signal.connect([&](AppState state) {
        seen.push_back(state);
        if (state == kAppState_Initialized) {
            late = signal.connect([&](AppState s) { seen.push_back(100 + s); });
            self.disconnect();
            NotifyAppStateChanged(kAppState_EventLoopRunning);
            EXPECT_TRUE(IsEventLoopRunning());
        }
    });
    NotifyAppStateChanged(kAppState_Initialized);
    // The nested notification ran the new slot but not the disconnected one.
    EXPECT_EQ(seen, (std::vector<int>{1, 102}));
    // The outer emission's state was stored first, then replaced.
    EXPECT_EQ(Answers(), (QueryAnswers{true, true, false, false}));
}

TEST_F(TraceCapture, ExceptionFromASlotReachesTheCallerAfterStoreAndTrace) {
    vantrel::debug::EnableTrace("AppStateChanged", 5);
    bool laterSlotRan = false;
    // Connected before the other slot, so it runs first and its exception keeps the later one from
    // running.
    boost::signals2::scoped_connection thrower =
        GetAppStateSignal().connect([](AppState) { throw std::runtime_error("slot failed"); });
    boost::signals2::scoped_connection later = GetAppStateSignal().connect([&](AppState) { laterSlotRan = true; });
    EXPECT_THROW(NotifyAppStateChanged(kAppState_TerminationPending), std::runtime_error);
    EXPECT_TRUE(WillTerminate());
    EXPECT_FALSE(laterSlotRan);
    EXPECT_EQ(mRecords, std::vector<std::string>{RecordFor(3)});
}

TEST_F(TraceCapture, RecordIsWrittenOnlyWhileTheCategoryIsTraced) {
    int emitted = 0;
    // Counts emissions independently of tracing; all four notifications below reach it, although
    // only two are traced.
    boost::signals2::scoped_connection counter = GetAppStateSignal().connect([&](AppState) { ++emitted; });
    NotifyAppStateChanged(kAppState_Initialized);
    EXPECT_TRUE(mRecords.empty());

    vantrel::debug::EnableTrace("AppStateChanged", 5);
    NotifyAppStateChanged(kAppState_TerminationPending);
    NotifyAppStateChanged(static_cast<AppState>(-1));
    EXPECT_EQ(mRecords, (std::vector<std::string>{RecordFor(3), RecordFor(-1)}));
    // Guards the layout of the helper itself. The sample has a two-digit thread number, so its
    // length is corrected by the real number of digits minus 2.
    EXPECT_EQ(RecordFor(2).size(), std::string("<12> <AppStateChanged> <5> State=2\r\n").size() +
                                       std::to_string(vantrel::threads::GetCurrentThreadID()).size() - 2);

    vantrel::debug::DisableTrace("AppStateChanged");
    NotifyAppStateChanged(kAppState_Terminating);
    EXPECT_EQ(mRecords.size(), 2u);
    EXPECT_EQ(emitted, 4);
}

TEST_F(TraceCapture, LevelAboveTheSwitchIsNotTraced) {
    // The record has level 5, so a switch set to 4 leaves it out.
    vantrel::debug::EnableTrace("AppStateChanged", 4);
    NotifyAppStateChanged(kAppState_Initialized);
    EXPECT_TRUE(mRecords.empty());
}

TEST_F(TraceCapture, SwitchIsAskedAgainOnlyAfterASettingsChange) {
    NotifyAppStateChanged(kAppState_Initialized);
    // The first notification may have to ask the switch, because the previous teardown changed the
    // settings. Counting starts after it, when the answer is already cached.
    const std::size_t afterFirst = vantrel::debug::TraceEnabledQueryCount();
    NotifyAppStateChanged(kAppState_EventLoopRunning);
    NotifyAppStateChanged(kAppState_TerminationPending);
    EXPECT_EQ(vantrel::debug::TraceEnabledQueryCount(), afterFirst);

    vantrel::debug::EnableTrace("AppStateChanged", 5);
    NotifyAppStateChanged(kAppState_EventLoopEnded);
    // Enabling the category drops the cached answer, so exactly one more question is asked, and
    // the next notification reuses it.
    EXPECT_EQ(vantrel::debug::TraceEnabledQueryCount(), afterFirst + 1);
    NotifyAppStateChanged(kAppState_Terminating);
    EXPECT_EQ(vantrel::debug::TraceEnabledQueryCount(), afterFirst + 1);
    EXPECT_EQ(mRecords, (std::vector<std::string>{RecordFor(4), RecordFor(5)}));
}

TEST_F(TraceCapture, ActivationReachesEverySlotAndTouchesNoState) {
    vantrel::debug::EnableTrace("AppStateChanged", 5);
    NotifyAppStateChanged(kAppState_EventLoopRunning);
    // Drops the record of the state just set, so that any record found later must come from an
    // activation.
    mRecords.clear();
    const std::size_t queries = vantrel::debug::TraceEnabledQueryCount();
    std::vector<std::string> seen;
    boost::signals2::scoped_connection a =
        GetAppActivatedSignal().connect([&](bool on) { seen.push_back(on ? "a+" : "a-"); });
    boost::signals2::scoped_connection b =
        GetAppActivatedSignal().connect([&](bool on) { seen.push_back(on ? "b+" : "b-"); });
    NotifyAppActivated(true);
    NotifyAppActivated(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"a+", "b+", "a-", "b-"}));
    EXPECT_EQ(Answers(), (QueryAnswers{true, true, false, false}));
    EXPECT_TRUE(mRecords.empty());
    EXPECT_EQ(vantrel::debug::TraceEnabledQueryCount(), queries);
}

TEST(AppLifecycle, NotificationsWithoutSlotsOnlyStore) {
    NotifyAppActivated(true);
    // State 4 means initialized and about to terminate, with the event loop no longer running.
    NotifyAppStateChanged(kAppState_EventLoopEnded);
    EXPECT_EQ(Answers(), (QueryAnswers{true, false, true, false}));
}

} // namespace
