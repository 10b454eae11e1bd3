#pragma once

#include <cstddef>

namespace tavro::test {

// Calls of the global operator new in this process so far, whichever library
// makes them; the test binary that links HeapCounter.cpp replaces it.
std::size_t HeapAllocations();

} // namespace tavro::test
