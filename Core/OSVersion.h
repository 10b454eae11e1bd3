#pragma once

#include <compare>
#include <optional>

#include "Core/VantrelExport.h"

namespace vantrel::platform {

// A Windows version number, major.minor (6.0 is Windows Vista).
struct WindowsVersion {
    unsigned int mMajor = 0;
    unsigned int mMinor = 0;

    friend auto operator<=>(const WindowsVersion&, const WindowsVersion&) = default;
};

// The Windows version of the running system, or std::nullopt on a system
// without Windows version numbering. This library is built for Linux, which
// has none, so the system's own answer is std::nullopt.
VANTREL_API std::optional<WindowsVersion> GetWindowsVersion();

} // namespace vantrel::platform
