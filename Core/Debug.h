#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "Core/VantrelExport.h"

namespace vantrel::debug {

struct AssertReport {
    const char* mExpression;
    const char* mMessage;
    const char* mFile;
    int mLine;
    const char* mFunction;
};

// Shows a report of a violated precondition. Setting outSilence asks that the
// reporting site stay silent from now on; the answer asks the site to break
// into the debugger if one is attached.
using AssertHandler = std::function<bool(const AssertReport& inReport, bool& outSilence)>;

// Reports through the installed handler (by default: one line on stderr,
// answer false) and sets ioSilence, atomically, when the handler asks for it.
VANTREL_API bool BreakAfterAssertDialog(bool& ioSilence, const char* inExpression, const char* inMessage,
                                        const char* inFile, int inLine, const char* inFunction, bool inShowDialog);
// Installs a handler; an empty one restores the default. Returns the previous.
VANTREL_API AssertHandler SetAssertHandler(AssertHandler inHandler);

VANTREL_API bool IsDebuggerAttached();

// Trace settings: categories are switched on up to a level. Every change of
// the settings changes TraceChangeCount(). Tracing is off by default.
VANTREL_API int TraceChangeCount();
VANTREL_API bool TraceEnabled(const char* inCategory, int inLevel, bool inDefault);
VANTREL_API void Trace(const char* inRecord, std::size_t inLength);

VANTREL_API void EnableTrace(const std::string& inCategory, int inMaxLevel);
VANTREL_API void DisableTrace(const std::string& inCategory);
// Receives every record; by default records go to stderr.
using TraceSink = std::function<void(std::string_view inRecord)>;
VANTREL_API void SetTraceSink(TraceSink inSink);
// How many times TraceEnabled has been asked since the process started.
VANTREL_API std::size_t TraceEnabledQueryCount();

} // namespace vantrel::debug
