#pragma once

#include <boost/signals2/signal.hpp>

#include "Utility/TavroExport.h"

namespace tavro::utility {

// Where the application stands in its life. The host may store any value;
// the queries below are defined on the stored number.
enum AppState : int {
    kAppState_NotInitialized = 0,
    kAppState_Initialized = 1,
    kAppState_EventLoopRunning = 2,
    kAppState_TerminationPending = 3,
    kAppState_EventLoopEnded = 4,
    kAppState_Terminating = 5,
};

using AppActivatedSignal = boost::signals2::signal<void(bool)>;
using AppStateSignal = boost::signals2::signal<void(AppState)>;

// The process-wide signals; the same objects for the library's lifetime.
TAVRO_API AppActivatedSignal& GetAppActivatedSignal();
TAVRO_API AppStateSignal& GetAppStateSignal();

// Each query is one atomic read of the state.
// True for states 1 to 4.
TAVRO_API bool IsInitialized();
// True for states 2 and 3.
TAVRO_API bool IsEventLoopRunning();
// True for states 3 and above.
TAVRO_API bool WillTerminate();
// True for states 5 and above.
TAVRO_API bool IsTerminating();

// Stores the state, writes the "AppStateChanged" trace record (level 5) when
// that category is traced, then emits the state signal. An exception from a
// slot reaches the caller; the state is stored by then.
TAVRO_API void NotifyAppStateChanged(AppState inState);
// Emits the activation signal; changes no state.
TAVRO_API void NotifyAppActivated(bool inActivated);

} // namespace tavro::utility
