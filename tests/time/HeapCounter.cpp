#include "HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> gHeapAllocations{0};
} // namespace

void* operator new(std::size_t inBytes) {
    gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(inBytes == 0 ? 1 : inBytes))
        return block;
    throw std::bad_alloc();
}
// The replacement new above takes its blocks from malloc, so free is their
// matching release; GCC cannot see that pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* inBlock) noexcept { std::free(inBlock); }
void operator delete(void* inBlock, std::size_t) noexcept { std::free(inBlock); }
#pragma GCC diagnostic pop

std::size_t tavro::test::HeapAllocations() { return gHeapAllocations.load(std::memory_order_relaxed); }
