// Version numbers are unsigned 32-bit, as Windows reports them; they are only
// stored and compared, never computed with.
#include "Core/OSVersion.h"

#if VANTREL_TEST_HOOKS
#include <mutex>

#include "Core/testing/TestHooks.h"
#endif

namespace vantrel::platform {

#if VANTREL_TEST_HOOKS
namespace {
std::mutex gOverrideMutex;
// Outer optional: whether an answer was set; inner: the answer itself.
std::optional<std::optional<WindowsVersion>> gOverride;
} // namespace

std::optional<WindowsVersion> GetWindowsVersion() {
    const std::lock_guard lock(gOverrideMutex);
    return gOverride.value_or(std::nullopt);
}

void SetWindowsVersion(std::optional<WindowsVersion> inVersion) {
    const std::lock_guard lock(gOverrideMutex);
    gOverride.emplace(inVersion);
}

void ResetWindowsVersion() {
    const std::lock_guard lock(gOverrideMutex);
    gOverride.reset();
}
#else
std::optional<WindowsVersion> GetWindowsVersion() { return std::nullopt; }
#endif

} // namespace vantrel::platform
