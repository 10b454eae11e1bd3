#pragma once

// Long work, stopped by Ctrl-C, beside other threads. Signal handlers run
// only on the main thread and only with the GIL held.
//
// Work on Python objects holds the GIL; it runs the handlers often and lets
// the GIL go for a moment every kGilInterval, as the interpreter itself does
// between bytecodes, so that other threads go on too. Work on memory alone
// lets the GIL go; on the main thread it takes it back every kGilInterval to
// run the handlers, and other threads never need it in between.

#include <chrono>

#include "Ref.h"

namespace tavro::python {

inline constexpr auto kGilInterval = std::chrono::milliseconds(50);

// Learns which thread is the main one.
bool AddGil(PyObject* module);

// Work with the GIL held.
class WithGil {
public:
    WithGil() : mDue(std::chrono::steady_clock::now() + kGilInterval) {}

    // Whether to go on: false when a signal handler raised, with the Python error set. Cheap enough to
    // call for every item; signal handlers (Python code) run in it.
    bool Continue() {
        if (++mCalls % 4096 != 0)
            return true;
        return RunSignalHandlers();
    }

private:
    bool RunSignalHandlers();

    unsigned mCalls = 0;
    std::chrono::steady_clock::time_point mDue;
};

// The GIL let go for the life of the object, or until Acquire.
class WithoutGil {
public:
    // `stride`: how many calls of Continue make one look at the clock (1 where each call stands for much
    // work, as a progress report of the library's does).
    explicit WithoutGil(unsigned stride = 1024);
    ~WithoutGil() { Acquire(); }
    WithoutGil(const WithoutGil&) = delete;
    WithoutGil& operator=(const WithoutGil&) = delete;

    void Acquire() {
        if (mState != nullptr)
            PyEval_RestoreThread(std::exchange(mState, nullptr));
    }
    void Release();

    // Whether to go on: false when a signal handler raised (Ctrl-C), with the GIL held again and the
    // Python error set. Cheap enough to call for every item of a batch.
    bool Continue() {
        if (!mMainThread || ++mCalls % mStride != 0)
            return true;
        return RunSignalHandlersWhenDue();
    }

private:
    bool RunSignalHandlersWhenDue();

    PyThreadState* mState = nullptr;
    const bool mMainThread;
    const unsigned mStride;
    unsigned mCalls = 0;
    std::chrono::steady_clock::time_point mDue;
};

} // namespace tavro::python
