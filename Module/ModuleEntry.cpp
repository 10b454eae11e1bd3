#include "Core/InitializerRegistrar.h"
#include "Module/ModuleObjects.h"

// All three objects live in this one translation unit, so that their order of
// construction, and the reverse order of destruction, is the order below.
namespace tavro::module {

namespace {
const vantrel::config::InitializerRegistrar gRegistrar("Tavro", vantrel::config::kInitializerContext_Module,
                                                       std::function<bool()>(), std::function<void()>(),
                                                       std::function<void()>(), vantrel::config::DependencyList{});
} // namespace

utility::AppActivatedSignal gAppActivatedSignal;
utility::AppStateSignal gAppStateSignal;

} // namespace tavro::module
