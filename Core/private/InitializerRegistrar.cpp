/*
 * Keeps a process-wide list of registered modules, which each registrar joins in its constructor
 * and leaves in its destructor. A registration is found again by the registrar's address, which
 * works because registrars can be neither copied nor moved. One mutex guards the list and, in test
 * builds, the observer. The three callbacks are only stored here, not run.
 */
#include "Core/InitializerRegistrar.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "Core/private/RegistryEntry.h"
#if VANTREL_TEST_HOOKS
#include "Core/testing/TestHooks.h"
#endif

namespace vantrel::config {

namespace {

struct Registration {
    const InitializerRegistrar* mRegistrar;
    RegistryEntry mEntry;
};

struct Registry {
    std::mutex mMutex;
    std::vector<Registration> mRegistrations;
#if VANTREL_TEST_HOOKS
    RegistryObserver mObserver;
#endif
};

// Built on first use, so that it exists before the first registrar of any
// module that links this library, and outlives them all.
Registry& TheRegistry() {
    static Registry sRegistry;
    return sRegistry;
}

#if VANTREL_TEST_HOOKS
// Called outside the registry's lock, so that the observer may read the
// registry.
void Notify(Registry& registry, RegistryEvent event, const RegistryEntry& entry) {
    RegistryObserver observer;
    {
        std::lock_guard lock(registry.mMutex);
        observer = registry.mObserver;
    }
    if (observer)
        observer(event, entry);
}
#endif

} // namespace

InitializerRegistrar::InitializerRegistrar(const char* inModuleName, EInitializerContextFlags inFlags,
                                           std::function<bool()> inInitialize, std::function<void()> inStart,
                                           std::function<void()> inTerminate, const DependencyList& inDependencies) {
    // The name becomes a std::string, so inModuleName must not be null.
    RegistryEntry entry{inModuleName, inFlags, std::move(inInitialize), std::move(inStart), std::move(inTerminate),
                        {},           0};
    // Unused packets are counted, not stored: two named modules in the 16 slots give two
    // dependencies and a count of 14. An empty packet may stand between named ones.
    for (const DependencyNamePacket& packet : inDependencies) {
        if (packet.IsEmpty())
            ++entry.mEmptyDependencyPackets;
        else
            entry.mDependencies.emplace_back(packet.mModuleName);
    }
    Registry& registry = TheRegistry();
    {
        std::lock_guard lock(registry.mMutex);
        // The entry is copied, not moved, because Notify still needs it below.
        registry.mRegistrations.push_back({this, entry});
    }
#if VANTREL_TEST_HOOKS
    Notify(registry, RegistryEvent::kRegistered, entry);
#endif
}

InitializerRegistrar::~InitializerRegistrar() {
    Registry& registry = TheRegistry();
    std::unique_lock lock(registry.mMutex);
    const auto found = std::find_if(registry.mRegistrations.begin(), registry.mRegistrations.end(),
                                    [this](const Registration& r) { return r.mRegistrar == this; });
    if (found == registry.mRegistrations.end())
        return;
#if VANTREL_TEST_HOOKS
    // The entry is moved out before erase destroys it. The lock must be released before Notify,
    // which takes the same non-recursive mutex and would otherwise deadlock. By then the observer
    // no longer finds this module in the list.
    const RegistryEntry entry = std::move(found->mEntry);
    registry.mRegistrations.erase(found);
    lock.unlock();
    Notify(registry, RegistryEvent::kUnregistered, entry);
#else
    registry.mRegistrations.erase(found);
#endif
}

#if VANTREL_TEST_HOOKS
std::vector<RegistryEntry> RegisteredInitializers() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mMutex);
    // Returns copies in order of registration, which stay valid when registrars come or go later.
    std::vector<RegistryEntry> entries;
    for (const Registration& r : registry.mRegistrations)
        entries.push_back(r.mEntry);
    return entries;
}

void SetRegistryObserver(RegistryObserver inObserver) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mMutex);
    registry.mObserver = std::move(inObserver);
}
#endif

} // namespace vantrel::config
