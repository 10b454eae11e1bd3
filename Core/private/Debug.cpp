/*
 * Reports failed assertions to a replaceable handler, decides which trace categories are on, and
 * passes trace records to a replaceable sink. Assertion state and trace state have separate
 * mutexes, so neither side waits for the other. The handler and the sink are copied under their
 * lock and run after it is released. TraceChangeCount reads an atomic without the trace lock, so a
 * caller can compare counts before it asks TraceEnabled again.
 */
#include "Core/Debug.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#if VANTREL_TEST_HOOKS
#include "Core/testing/TestHooks.h"
#endif

namespace vantrel::debug {

namespace {

std::mutex gAssertMutex;
AssertHandler gAssertHandler;

void WriteToStderr(const AssertReport& report) {
    std::fprintf(stderr, "%s:%d: %s: assertion '%s' failed: %s", report.mFile, report.mLine, report.mFunction,
                 report.mExpression, report.mMessage);
}

std::mutex gTraceMutex;
bool gTraceOn = false;
// category -> highest level traced, or nothing for a category switched off
std::map<std::string, std::optional<int>, std::less<>> gTraceLevels;
TraceSink gTraceSink;
std::atomic<int> gTraceChangeCount{0};
#if VANTREL_TEST_HOOKS
std::atomic<std::size_t> gTraceQueries{0};
#endif

} // namespace

bool BreakAfterAssertDialog(bool& ioSilence, const char* inExpression, const char* inMessage, const char* inFile,
                            int inLine, const char* inFunction, bool inShowDialog) {
    const AssertReport report{inExpression, inMessage, inFile, inLine, inFunction};
    if (!inShowDialog) {
        WriteToStderr(report);
        return true;
    }
    // The copy keeps the handler alive if another thread replaces it during the call. The handler
    // may also call SetAssertHandler or report another assertion, which would block on the
    // non-recursive mutex if it ran under the lock.
    AssertHandler handler;
    {
        std::lock_guard lock(gAssertMutex);
        handler = gAssertHandler;
    }
    if (!handler) {
        WriteToStderr(report);
        return false;
    }
    bool silence = false;
    const bool breakNow = handler(report, silence);
    // Sites read their flag from many threads; the flag is only ever written
    // here, atomically.
    if (silence)
        std::atomic_ref<bool>(ioSilence).store(true, std::memory_order_relaxed);
    return breakNow;
}

AssertHandler SetAssertHandler(AssertHandler inHandler) {
    std::lock_guard lock(gAssertMutex);
    AssertHandler previous = std::move(gAssertHandler);
    gAssertHandler = std::move(inHandler);
    return previous;
}

bool IsDebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // Linux gives the tracer's process id on this line, 0 when there is none. The prefix takes 10
    // characters and std::stol skips the tab after it. If the file cannot be opened, the answer is
    // false.
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0)
            return std::stol(line.substr(10)) != 0;
    return false;
}

int TraceChangeCount() { return gTraceChangeCount.load(std::memory_order_acquire); }

bool TraceEnabled(const char* inCategory, int inLevel, bool inDefault) {
#if VANTREL_TEST_HOOKS
    gTraceQueries.fetch_add(1, std::memory_order_relaxed);
#endif
    std::lock_guard lock(gTraceMutex);
    if (!gTraceOn)
        return false;
    const auto found = gTraceLevels.find(std::string_view(inCategory));
    if (found == gTraceLevels.end())
        return inDefault;
    // With a highest level of 3, level 3 answers true and level 4 false. An entry without a value
    // answers false at every level.
    return found->second && inLevel <= *found->second;
}

void Trace(const char* inRecord, std::size_t inLength) {
    TraceSink sink;
    {
        std::lock_guard lock(gTraceMutex);
        sink = gTraceSink;
    }
    if (sink)
        sink(std::string_view(inRecord, inLength));
    else
        std::fwrite(inRecord, 1, inLength, stderr);
}

void EnableTrace(const std::string& inCategory, int inMaxLevel) {
    std::lock_guard lock(gTraceMutex);
    gTraceOn = true;
    gTraceLevels.insert_or_assign(inCategory, inMaxLevel);
    gTraceChangeCount.fetch_add(1, std::memory_order_release);
}

void DisableTrace(const std::string& inCategory) {
    std::lock_guard lock(gTraceMutex);
    // gTraceOn stays as it is, but the entry is kept: once another category is enabled, this one
    // answers false instead of inDefault.
    gTraceLevels.insert_or_assign(inCategory, std::nullopt);
    gTraceChangeCount.fetch_add(1, std::memory_order_release);
}

void SetTraceSink(TraceSink inSink) {
    std::lock_guard lock(gTraceMutex);
    gTraceSink = std::move(inSink);
}

#if VANTREL_TEST_HOOKS
std::size_t TraceEnabledQueryCount() { return gTraceQueries.load(std::memory_order_relaxed); }
#endif

} // namespace vantrel::debug
