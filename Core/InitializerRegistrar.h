#pragma once

#include <array>
#include <functional>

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
    InitializerRegistrar(const char* inModuleName, EInitializerContextFlags inFlags, std::function<bool()> inInitialize,
                         std::function<void()> inStart, std::function<void()> inTerminate,
                         const DependencyList& inDependencies);
    virtual ~InitializerRegistrar();

    InitializerRegistrar(const InitializerRegistrar&) = delete;
    InitializerRegistrar& operator=(const InitializerRegistrar&) = delete;
};

} // namespace vantrel::config
