// Loads libTavro, walks the lifecycle states a host goes through and prints
// what the queries answer at each step.
#include <cstdio>

#include "Utility/AppLifecycle.h"

using namespace tavro::utility;

namespace {
void Print(const char* when) {
    std::printf("%-22s initialized=%d event-loop=%d will-terminate=%d terminating=%d\n", when, IsInitialized(),
                IsEventLoopRunning(), WillTerminate(), IsTerminating());
}
} // namespace

int main() {
    // Printed before any state is announced, to show the answers that the queries start with.
    Print("after load");
    // Connected ahead of the loop, so that the handler is in place for the first announced state.
    auto connection = GetAppStateSignal().connect([](AppState state) { std::printf("  state signal: %d\n", state); });
    static const struct {
        AppState state;
        const char* name;
    } kSteps[] = {{kAppState_Initialized, "initialized"},
                  {kAppState_EventLoopRunning, "event loop running"},
                  {kAppState_TerminationPending, "termination pending"},
                  {kAppState_EventLoopEnded, "event loop ended"},
                  {kAppState_Terminating, "terminating"}};
    // The state is announced first and the queries are printed second, so each row shows the
    // answers after its own step. Reordering kSteps changes the sequence of states being shown.
    for (const auto& step : kSteps) {
        NotifyAppStateChanged(step.state);
        Print(step.name);
    }
    connection.disconnect();
    return 0;
}
