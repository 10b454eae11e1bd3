#pragma once

#include <cstddef>

#include "Core/VantrelExport.h"

namespace vantrel::utility {

// Storage for every wide string that crosses the library boundary. Blocks come
// from the global heap.
class VANTREL_API SmallBlockAllocator {
public:
    static void* Allocate(std::size_t inBytes);
    static void Dispose(void* inBlock, std::size_t inBytes) noexcept;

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
        bool operator==(const STLAllocator<U>&) const noexcept {
            return true;
        }
    };
};

} // namespace vantrel::utility
