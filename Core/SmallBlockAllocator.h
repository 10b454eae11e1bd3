#pragma once

#include <cstddef>

#include "Core/VantrelExport.h"

namespace vantrel::utility {

// Storage for every wide string that crosses the library boundary. Blocks come
// from the global heap; the allocator counts them so that tests can prove a
// code path allocates nothing, and can be told to fail a given allocation.
class VANTREL_API SmallBlockAllocator {
public:
    static void* Allocate(std::size_t inBytes);
    static void Dispose(void* inBlock, std::size_t inBytes) noexcept;

    // Number of successful Allocate calls since the process started.
    static std::size_t AllocationCount() noexcept;
    // Blocks allocated and not yet disposed.
    static std::size_t LiveBlockCount() noexcept;
    // Makes the Nth Allocate call from now (1 = the next one) throw
    // std::bad_alloc; 0 switches the fault off.
    static void FailAllocationAfter(std::size_t inCount) noexcept;

    template <class T>
    class STLAllocator {
    public:
        using value_type = T;

        STLAllocator() noexcept = default;
        template <class U>
        STLAllocator(const STLAllocator<U>&) noexcept {}

        T* allocate(std::size_t inCount) { return static_cast<T*>(Allocate(inCount * sizeof(T))); }
        void deallocate(T* inBlock, std::size_t inCount) noexcept { Dispose(inBlock, inCount * sizeof(T)); }

        template <class U>
        bool operator==(const STLAllocator<U>&) const noexcept { return true; }
    };
};

} // namespace vantrel::utility
