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

// Reports a violated precondition. With inShowDialog, the report goes to the
// installed handler (by default: one line on stderr, answer false), ioSilence
// is set, atomically, when the handler asks for it, and the handler's answer
// is returned. Without it, the report is only written to stderr, ioSilence is
// left alone and the answer is true: no one was asked, so the caller breaks
// into the debugger if one is attached.
VANTREL_API bool BreakAfterAssertDialog(bool& ioSilence, const char* inExpression, const char* inMessage,
                                        const char* inFile, int inLine, const char* inFunction, bool inShowDialog);
// Installs a handler; an empty one restores the default. Returns the previous.
VANTREL_API AssertHandler SetAssertHandler(AssertHandler inHandler);

VANTREL_API bool IsDebuggerAttached();

// Trace settings. Tracing is off until the first EnableTrace: until then
// every category answers false. From then on a category that EnableTrace
// (traced up to a level) or DisableTrace (not traced) has set answers by its
// setting, and any other category answers its caller's inDefault. Every
// change of the settings changes TraceChangeCount().
VANTREL_API int TraceChangeCount();
VANTREL_API bool TraceEnabled(const char* inCategory, int inLevel, bool inDefault);
VANTREL_API void Trace(const char* inRecord, std::size_t inLength);

VANTREL_API void EnableTrace(const std::string& inCategory, int inMaxLevel);
VANTREL_API void DisableTrace(const std::string& inCategory);
// Receives every record; by default records go to stderr.
using TraceSink = std::function<void(std::string_view inRecord)>;
VANTREL_API void SetTraceSink(TraceSink inSink);

} // namespace vantrel::debug
