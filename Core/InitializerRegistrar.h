#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Core/VantrelExport.h"

namespace vantrel::config {

enum EInitializerContextFlags : unsigned {
    kInitializerContext_None = 0,
    kInitializerContext_Application = 1,
    kInitializerContext_Module = 2,
};

// Names a module that the registering module depends on; empty when unused.
struct DependencyNamePacket {
    const char* mModuleName = nullptr;
    bool IsEmpty() const noexcept { return mModuleName == nullptr || *mModuleName == '\0'; }
};

using DependencyList = std::array<DependencyNamePacket, 16>;

// Registers a module with the process's initializer registry for the lifetime
// of the object.
class VANTREL_API InitializerRegistrar {
public:
    InitializerRegistrar(const char* inModuleName, EInitializerContextFlags inFlags,
                         std::function<bool()> inInitialize, std::function<void()> inStart,
                         std::function<void()> inTerminate, const DependencyList& inDependencies);
    virtual ~InitializerRegistrar();

    InitializerRegistrar(const InitializerRegistrar&) = delete;
    InitializerRegistrar& operator=(const InitializerRegistrar&) = delete;
};

struct RegistryEntry {
    std::string mModuleName;
    EInitializerContextFlags mFlags = kInitializerContext_None;
    std::function<bool()> mInitialize;
    std::function<void()> mStart;
    std::function<void()> mTerminate;
    std::vector<std::string> mDependencies;  // one per non-empty packet
    std::size_t mEmptyDependencyPackets = 0;
};

enum class RegistryEvent { kRegistered, kUnregistered };
using RegistryObserver = std::function<void(RegistryEvent, const RegistryEntry&)>;

// The registered modules, in order of registration.
VANTREL_API std::vector<RegistryEntry> RegisteredInitializers();
// Called on every registration and unregistration; empty to stop observing.
VANTREL_API void SetRegistryObserver(RegistryObserver inObserver);

} // namespace vantrel::config
