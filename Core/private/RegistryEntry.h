#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Core/InitializerRegistrar.h"

namespace vantrel::config {

// What a registrar gave the registry.
struct RegistryEntry {
    std::string mModuleName;
    EInitializerContextFlags mFlags = kInitializerContext_None;
    std::function<bool()> mInitialize;
    std::function<void()> mStart;
    std::function<void()> mTerminate;
    std::vector<std::string> mDependencies; // one per non-empty packet
    std::size_t mEmptyDependencyPackets = 0;
};

} // namespace vantrel::config
