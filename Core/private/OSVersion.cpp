// Version numbers are unsigned 32-bit, as Windows reports them; they are only
// stored and compared, never computed with.
#include "Core/OSVersion.h"

#include <mutex>

namespace vantrel::platform {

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

} // namespace vantrel::platform
