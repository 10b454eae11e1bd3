/*
 * Passes allocations to the global heap; test builds also count them and can make a chosen one
 * fail. The counters are relaxed atomics, so they order no other memory between threads.
 */
#include "Core/SmallBlockAllocator.h"

#include <new>

#if VANTREL_TEST_HOOKS
#include <atomic>

#include "Core/testing/TestHooks.h"
#endif

namespace vantrel::utility {

#if VANTREL_TEST_HOOKS
namespace {
std::atomic<std::size_t> gAllocations{0};
std::atomic<std::size_t> gLiveBlocks{0};
// Allocations left before the injected failure; 0 means no failure pending.
std::atomic<std::size_t> gFailCountdown{0};

// Counts down once per allocation: after FailAllocationAfter(3), two calls succeed, the third
// fails, and later ones succeed again. A failed exchange reloads left, so concurrent callers each
// take their own step.
bool ShouldFail() noexcept {
    std::size_t left = gFailCountdown.load(std::memory_order_relaxed);
    while (left != 0) {
        if (gFailCountdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
            return left == 1;
    }
    return false;
}
} // namespace

std::size_t AllocationCount() noexcept { return gAllocations.load(std::memory_order_relaxed); }

std::size_t LiveBlockCount() noexcept { return gLiveBlocks.load(std::memory_order_relaxed); }

void FailAllocationAfter(std::size_t inCount) noexcept { gFailCountdown.store(inCount, std::memory_order_relaxed); }
#endif

void* SmallBlockAllocator::Allocate(std::size_t inBytes) {
#if VANTREL_TEST_HOOKS
    if (ShouldFail())
        throw std::bad_alloc();
#endif
    void* block = ::operator new(inBytes);
#if VANTREL_TEST_HOOKS
    // Counted only after operator new has succeeded, so a throwing allocation leaves both counters
    // unchanged.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gLiveBlocks.fetch_add(1, std::memory_order_relaxed);
#endif
    return block;
}

void SmallBlockAllocator::Dispose(void* inBlock, std::size_t) noexcept {
    // Returning early keeps a null block from lowering the live count.
    if (inBlock == nullptr)
        return;
#if VANTREL_TEST_HOOKS
    gLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
#endif
    ::operator delete(inBlock);
}

} // namespace vantrel::utility
