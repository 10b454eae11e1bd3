#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

#include "tests/time/HeapCounter.h"

namespace bench {

// Heap allocations of the timed loop, every library's (the core layer's
// allocator takes its blocks from the global operator new, which this binary
// counts), as the counter "allocations" per iteration. inBefore is
// HeapAllocations() just before the loop.
inline void ReportAllocations(benchmark::State& state, std::size_t inBefore) {
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(tavro::test::HeapAllocations() - inBefore),
                                                       benchmark::Counter::kAvgIterations);
}

} // namespace bench
