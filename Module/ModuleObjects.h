#pragma once

#include "Utility/AppLifecycle.h"

// The process-wide objects built when the library loads, in this order: the
// module registrar, the activation signal, the state signal. They are
// destroyed in the reverse order when it unloads.
namespace tavro::module {

extern utility::AppActivatedSignal gAppActivatedSignal;
extern utility::AppStateSignal gAppStateSignal;

} // namespace tavro::module
