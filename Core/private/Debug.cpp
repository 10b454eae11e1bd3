#include "Core/Debug.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace vantrel::debug {

namespace {

std::mutex gAssertMutex;
AssertHandler gAssertHandler;

bool ReportToStderr(const AssertReport& report, bool&) {
    std::fprintf(stderr, "%s:%d: %s: assertion '%s' failed: %s", report.mFile, report.mLine, report.mFunction,
                 report.mExpression, report.mMessage);
    return false;
}

std::mutex gTraceMutex;
std::map<std::string, int> gTraceLevels;  // category -> highest level traced
TraceSink gTraceSink;
std::atomic<int> gTraceChangeCount{0};
std::atomic<std::size_t> gTraceQueries{0};

} // namespace

bool BreakAfterAssertDialog(bool& ioSilence, const char* inExpression, const char* inMessage, const char* inFile,
                            int inLine, const char* inFunction, bool) {
    AssertHandler handler;
    {
        std::lock_guard lock(gAssertMutex);
        handler = gAssertHandler;
    }
    const AssertReport report{inExpression, inMessage, inFile, inLine, inFunction};
    bool silence = false;
    const bool breakNow = handler ? handler(report, silence) : ReportToStderr(report, silence);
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
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0)
            return std::stol(line.substr(10)) != 0;
    return false;
}

int TraceChangeCount() { return gTraceChangeCount.load(std::memory_order_acquire); }

bool TraceEnabled(const char* inCategory, int inLevel, bool) {
    gTraceQueries.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(gTraceMutex);
    const auto found = gTraceLevels.find(inCategory);
    return found != gTraceLevels.end() && inLevel <= found->second;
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
    gTraceLevels[inCategory] = inMaxLevel;
    gTraceChangeCount.fetch_add(1, std::memory_order_release);
}

void DisableTrace(const std::string& inCategory) {
    std::lock_guard lock(gTraceMutex);
    gTraceLevels.erase(inCategory);
    gTraceChangeCount.fetch_add(1, std::memory_order_release);
}

void SetTraceSink(TraceSink inSink) {
    std::lock_guard lock(gTraceMutex);
    gTraceSink = std::move(inSink);
}

std::size_t TraceEnabledQueryCount() { return gTraceQueries.load(std::memory_order_relaxed); }

} // namespace vantrel::debug
