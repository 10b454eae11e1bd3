#pragma once

// What the test suite and the fuzzers observe and steer in the core library.
// Only the testing build of the library (libvantrel-testing.so, never
// installed) defines these; the installed libvantrel.so has none of them, so
// no program that loads it can make its allocations fail or play another
// operating system.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "Core/InitializerRegistrar.h"
#include "Core/OSVersion.h"
#include "Core/VantrelExport.h"
#include "Core/private/RegistryEntry.h"

namespace vantrel::utility {

// Number of successful SmallBlockAllocator::Allocate calls since the process
// started, so that a test can prove a code path allocates nothing.
VANTREL_API std::size_t AllocationCount() noexcept;
// Blocks allocated and not yet disposed.
VANTREL_API std::size_t LiveBlockCount() noexcept;
// Makes the Nth Allocate call from now (1 = the next one) throw
// std::bad_alloc; 0 switches the fault off.
VANTREL_API void FailAllocationAfter(std::size_t inCount) noexcept;

} // namespace vantrel::utility

namespace vantrel::platform {

// Makes GetWindowsVersion answer inVersion (std::nullopt included) from now
// on, so that tests can play a system they do not run on.
VANTREL_API void SetWindowsVersion(std::optional<WindowsVersion> inVersion);
// Returns GetWindowsVersion to the system's own answer.
VANTREL_API void ResetWindowsVersion();

} // namespace vantrel::platform

namespace vantrel::debug {

// How many times TraceEnabled has been asked since the process started.
VANTREL_API std::size_t TraceEnabledQueryCount();

} // namespace vantrel::debug

namespace vantrel::config {

enum class RegistryEvent { kRegistered, kUnregistered };
using RegistryObserver = std::function<void(RegistryEvent, const RegistryEntry&)>;

// The registered modules, in order of registration.
VANTREL_API std::vector<RegistryEntry> RegisteredInitializers();
// Called on every registration and unregistration; empty to stop observing.
VANTREL_API void SetRegistryObserver(RegistryObserver inObserver);

} // namespace vantrel::config
