#include "Core/Threads.h"

#include <unistd.h>

namespace vantrel::threads {

// Asked of the kernel at every call: an id cached per thread would outlive a
// fork, whose child would go on answering its parent's id.
unsigned int GetCurrentThreadID() { return static_cast<unsigned int>(::gettid()); }

} // namespace vantrel::threads
