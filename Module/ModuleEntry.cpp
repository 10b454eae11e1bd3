#include "Core/InitializerRegistrar.h"
#include "Utility/private/LifecycleSignals.h"

// All three objects live in this one translation unit, so that their order of
// construction, and the reverse order of destruction, is the order below.
namespace tavro::module {

namespace {
const vantrel::config::InitializerRegistrar gRegistrar("Tavro", vantrel::config::kInitializerContext_Module,
                                                       std::function<bool()>(), std::function<void()>(),
                                                       std::function<void()>(), vantrel::config::DependencyList{});
} // namespace

} // namespace tavro::module

namespace tavro::utility::detail {

AppActivatedSignal gAppActivatedSignal;
AppStateSignal gAppStateSignal;

} // namespace tavro::utility::detail
