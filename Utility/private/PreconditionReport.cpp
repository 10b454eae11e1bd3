#include "Utility/private/PreconditionReport.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

#include "Core/Debug.h"

namespace tavro::utility::detail {

namespace {
// Every site of the time conversion module reports under its source path.
constexpr char kSourcePath[] = "Utility/private/TimeConversionUtils";
} // namespace

void ReportPrecondition(bool& ioSiteSilenced, const char* inExpression, const char* inMessage, int inLine,
                        const char* inFunction) {
    // The flag is written by the core library from whichever thread reported;
    // reading it atomically keeps concurrent callers race-free.
    if (std::atomic_ref<bool>(ioSiteSilenced).load(std::memory_order_relaxed))
        return;
    char message[128];
    const std::size_t length = std::min(std::strlen(inMessage), sizeof message - 3);
    std::memcpy(message, inMessage, length);
    std::memcpy(message + length, "\r\n", 3);
    if (vantrel::debug::BreakAfterAssertDialog(ioSiteSilenced, inExpression, message, kSourcePath, inLine, inFunction,
                                               true) &&
        vantrel::debug::IsDebuggerAttached())
        std::raise(SIGTRAP);
}

} // namespace tavro::utility::detail
