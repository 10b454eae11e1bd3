// Uses each public header of an installed Tavro, the way a host does.
#include <cstdio>

#include "Utility/AppLifecycle.h"
#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

int main() {
    int announced = -1;
    GetAppStateSignal().connect([&](AppState state) { announced = state; });
    NotifyAppStateChanged(kAppState_EventLoopRunning);
    const BeatInfo beats{100, 120.0, 4, 4, 0.0};
    const bool ok = announced == kAppState_EventLoopRunning && IsEventLoopRunning() && beats == beats;
    std::printf("%s\n", ok ? "consumer ok" : "consumer FAILED");
    return ok ? 0 : 1;
}
