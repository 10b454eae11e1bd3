#pragma once

#include "Utility/AppLifecycle.h"

// The lifecycle's two signals. They are defined with the module registrar in
// Module/ModuleEntry.cpp, whose one translation unit fixes the order of the
// process-wide objects: the registrar, the activation signal, the state
// signal, destroyed in the reverse order at unload. The lifecycle only uses
// them, so the dependency runs one way: the module entry onto the lifecycle.
namespace tavro::utility::detail {

extern AppActivatedSignal gAppActivatedSignal;
extern AppStateSignal gAppStateSignal;

} // namespace tavro::utility::detail
