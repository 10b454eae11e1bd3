#include "Core/Threads.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace vantrel::threads {

unsigned int GetCurrentThreadID() {
    thread_local const auto sThreadID = static_cast<unsigned int>(::syscall(SYS_gettid));
    return sThreadID;
}

} // namespace vantrel::threads
