// Precondition reports are part of what is fuzzed, but printing each one
// would slow the run to a crawl.
#include "Core/Debug.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vantrel::debug::SetAssertHandler([](const vantrel::debug::AssertReport&, bool&) { return false; });
    return 0;
}
