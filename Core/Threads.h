#pragma once

#include "Core/VantrelExport.h"

namespace vantrel::threads {

// The operating system's id of the calling thread.
VANTREL_API unsigned int GetCurrentThreadID();

} // namespace vantrel::threads
