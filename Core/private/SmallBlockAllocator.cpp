#include "Core/SmallBlockAllocator.h"

#include <atomic>
#include <new>

namespace vantrel::utility {

namespace {
std::atomic<std::size_t> gAllocations{0};
std::atomic<std::size_t> gLiveBlocks{0};
// Allocations left before the injected failure; 0 means no failure pending.
std::atomic<std::size_t> gFailCountdown{0};

bool ShouldFail() noexcept {
    std::size_t left = gFailCountdown.load(std::memory_order_relaxed);
    while (left != 0) {
        if (gFailCountdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
            return left == 1;
    }
    return false;
}
} // namespace

void* SmallBlockAllocator::Allocate(std::size_t inBytes) {
    if (ShouldFail())
        throw std::bad_alloc();
    void* block = ::operator new(inBytes);
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gLiveBlocks.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void SmallBlockAllocator::Dispose(void* inBlock, std::size_t) noexcept {
    if (inBlock == nullptr)
        return;
    gLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
    ::operator delete(inBlock);
}

std::size_t SmallBlockAllocator::AllocationCount() noexcept { return gAllocations.load(std::memory_order_relaxed); }

std::size_t SmallBlockAllocator::LiveBlockCount() noexcept { return gLiveBlocks.load(std::memory_order_relaxed); }

void SmallBlockAllocator::FailAllocationAfter(std::size_t inCount) noexcept {
    gFailCountdown.store(inCount, std::memory_order_relaxed);
}

} // namespace vantrel::utility
