// The lifecycle state is one 32-bit atomic, constant-initialised to 0, so it
// is readable before any constructor of the library has run. Every access is
// sequentially consistent: a slot, and any other thread, that queries after a
// notification's store sees the new state.
#include "Utility/AppLifecycle.h"

#include <atomic>
#include <cstdio>

#include "Core/Debug.h"
#include "Core/Threads.h"
#include "Utility/private/LifecycleSignals.h"

namespace tavro::utility {

namespace {

constinit std::atomic<std::int32_t> gAppState{0};

// The trace switch is consulted again only after the core library reports a
// change of its settings. The two values are shared by concurrent
// notifications without a lock; a race can make one of them use the answer
// from before the latest change, which is harmless.
constinit std::atomic<int> gLastTraceChangeCount{-1};
constinit std::atomic<bool> gLastTraceAnswer{false};

constexpr char kTraceCategory[] = "AppStateChanged";
constexpr int kTraceLevel = 5;

std::int32_t CurrentState() { return gAppState.load(std::memory_order_seq_cst); }

bool AppStateTraced() {
    const int count = vantrel::debug::TraceChangeCount();
    const int previous = gLastTraceChangeCount.exchange(count, std::memory_order_relaxed);
    if (count != previous)
        gLastTraceAnswer.store(vantrel::debug::TraceEnabled(kTraceCategory, kTraceLevel, true),
                               std::memory_order_relaxed);
    return gLastTraceAnswer.load(std::memory_order_relaxed);
}

// "<thread> <AppStateChanged> <5> State=<state>\r\n". Integer conversions of
// printf do not depend on the locale.
void TraceStateChange(std::int32_t state) {
    char record[96];
    const int length = std::snprintf(record, sizeof record, "<%u> <%s> <%d> State=%d\r\n",
                                     vantrel::threads::GetCurrentThreadID(), kTraceCategory, kTraceLevel, state);
    vantrel::debug::Trace(record, static_cast<std::size_t>(length));
}

} // namespace

AppActivatedSignal& GetAppActivatedSignal() { return detail::gAppActivatedSignal; }

AppStateSignal& GetAppStateSignal() { return detail::gAppStateSignal; }

bool IsInitialized() { return static_cast<std::uint32_t>(CurrentState()) - 1u <= 3u; }

bool IsEventLoopRunning() { return static_cast<std::uint32_t>(CurrentState()) - 2u <= 1u; }

bool WillTerminate() { return CurrentState() >= 3; }

bool IsTerminating() { return CurrentState() >= 5; }

void NotifyAppStateChanged(AppState inState) {
    gAppState.exchange(inState, std::memory_order_seq_cst);
    if (AppStateTraced())
        TraceStateChange(inState);
    detail::gAppStateSignal(inState);
}

void NotifyAppActivated(bool inActivated) { detail::gAppActivatedSignal(inActivated); }

} // namespace tavro::utility
