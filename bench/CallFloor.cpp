// The state is one 32-bit atomic, as the lifecycle's is.
#include "CallFloor.h"

#include <atomic>

namespace bench::callfloor {

namespace {

constinit std::atomic<int> gState{0};

} // namespace

[[gnu::noinline]] bool LoadState() { return gState.load() != 0; }

} // namespace bench::callfloor
